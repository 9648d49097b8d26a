#pragma once
// The event-driven way to run one task: a hidden modal "dialog" without a
// window. It starts the exchange from a timer 100 ms after it opens, lets
// its socket (ClientSocket.h) send the request and read the reply as the
// connection allows, and ends when the socket reports how the exchange
// ended. Request bytes, reply parsing and connect codes are those of the
// blocking executor; a failed connect asks the task for a server update and
// tries exactly once more.
//
// DoModal runs the dialog's own event loop on poll and answers IDOK (the
// task accepted the reply) or IDCANCEL. A program with an event loop of its
// own calls OnInitDialog, then PumpEvents whenever the socket (GetSocket()
// and its handle) or the timer wants attention, until IsEnded.
//
// GetResultString: the task's info text (corvane::ShownText); the connect
// code's text; "Socket System error" when the exchange broke, went silent
// for longer than the receive time-out of new sockets
// (CWinSocket::GetDefaultTimeouts), or lasted longer from the connection
// than those time-outs allow an exchange (SocketTimeouts::ExchangeMs);
// "Server response was interrupted" for a refused reply that set no text.
//
// Ownership: the dialog owns its task (SetTask deletes the one before, the
// destructor the last); the caller takes the task's results (GetTask, its
// Steal operations) before the dialog goes.

#include <chrono>
#include <memory>
#include <optional>

#include "mfc/MfcTypes.h"
#include "netclient/ClientSocket.h"
#include "netclient/SocketTask.h"

// The window a caller runs a task for; unused here.
class CWnd;

class CRemoteTaskDlg : public CSocketParent {
 public:
  static constexpr unsigned IDD = 228;
  static constexpr unsigned kStartTimer = 228;
  static constexpr int kStartDelayMs = 100;
  static constexpr int IDOK = 1;
  static constexpr int IDCANCEL = 2;

  CRemoteTaskDlg(CSocketTask* task, CWnd* parent, bool capture);
  // Releases the mouse capture and deletes the task.
  ~CRemoteTaskDlg() override;

  int DoModal();
  // Opening: the dialog stays hidden, captures the mouse when asked to, and
  // starts the timer.
  void OnInitDialog();
  void OnTimer(unsigned id);
  // Waits at most maxWaitMs (-1: as long as needed) for the timer or the
  // socket, then handles what happened.
  void PumpEvents(int maxWaitMs);
  bool IsEnded() const { return ended_; }
  int GetModalResult() const { return modalResult_; }
  bool IsCapturing() const { return capturing_; }

  // Makes the socket, copies the task's request into it and connects; a
  // connect code (0: the exchange goes on through the socket's events).
  int DoTransaction(CSocketTask* task);

  void NotifySocketDelete() override;
  void NotifySocketSuccess(unsigned char* buffer, int length) override;

  void SetTask(CSocketTask* task) { task_.reset(task); }
  CSocketTask* GetTask() const { return task_.get(); }
  CString GetResultString() const { return resultText_; }
  int GetErrorCode() const { return connectCode_; }

 private:
  using Clock = std::chrono::steady_clock;

  void EndDialog(int result);

  std::unique_ptr<CSocketTask> task_;
  bool capture_;
  bool capturing_ = false;
  CString resultText_;
  int connectCode_ = 0;
  std::optional<Clock::time_point> timerDue_;
  Clock::time_point exchangeDeadline_;
  bool ended_ = false;
  int modalResult_ = 0;
};
