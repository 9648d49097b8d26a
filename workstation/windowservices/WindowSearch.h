#pragma once
// Finding the running workstation from a second start.
//
// The running workstation listens on its activation channel: a local socket
// of the user (owner access only) below the data root
// (<root>/run/activation-<message id in hex>), so programs on different data
// roots never meet. A data root whose path is too long for a socket address
// gets a socket in the system's temporary folder named after the user, a
// hash of the root and the message.
// A client sends the message's id and a command; the channel answers with
// the id when its window answers that message (the main window answers its
// show message with the message's own id), and on the show command brings
// the window to the front, restoring it when minimised (a window not shown
// yet is left alone).
//
//   request: u32 message id, u8 command (0 ask, 1 show), little-endian
//   reply:   u32 the id when the window answers the message, else 0
//
// CWndSearcher is the client: Find answers the running window (as a handle
// that can bring it to the front), or none when no channel answers.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

#include "mfcgui/Gdi.h"

class QLocalServer;

// The id of a registered window message: the same name gives the same id in
// every process of the user (0xC000 to 0xFFFF).
UINT RegisterWindowMessage(const char* name);

// The local socket of a registered message's channel for this user and the
// current data root: a path, or a name in the temporary folder.
QString ActivationChannelName(UINT message);

class CActivationChannel {
 public:
  // The window the channel speaks for and the message it answers.
  CActivationChannel(QWidget* window, UINT message);
  ~CActivationChannel();
  CActivationChannel(const CActivationChannel&) = delete;
  CActivationChannel& operator=(const CActivationChannel&) = delete;

  // Starts listening; false when another live channel of the message
  // already listens or no socket could be made. A socket left behind by a
  // process that ended is replaced.
  bool Listen();
  bool IsListening() const;

 private:
  void Serve();

  QPointer<QWidget> window_;
  UINT message_;
  std::unique_ptr<QLocalServer> server_;
};

// A running window found through its channel.
class CRunningWindow {
 public:
  explicit CRunningWindow(UINT message) : message_(message) {}
  // Asks it to come to the front (restored when minimised); true when it
  // answered.
  bool BringToFront() const;

 private:
  UINT message_;
};

class CWndSearcher {
 public:
  // The start window is not needed: the channel is found by the message.
  CWndSearcher(QWidget* start, UINT message);
  // The window that answers the message with its own id; none when there is
  // none (no channel, or no answer within the time-out).
  std::unique_ptr<CRunningWindow> Find() const;

  static constexpr int kTimeoutMs = 2000;

 private:
  UINT message_;
};
