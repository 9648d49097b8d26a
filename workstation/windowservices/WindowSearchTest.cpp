/*
 * Runs client and channel in one process and checks ids, finding, raising, leftover sockets and
 * separate data roots. This works because the client waits in an event loop, in which the channel
 * can answer. Message names carry the process id, so test programs running at the same time use
 * different names.
 */
#include "workstation/windowservices/WindowSearch.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStringList>
#include <string>

#include "kabrin/PathMap.h"
#include "testsupport/TempDataRoot.h"
#include "testsupport/WidgetImages.h"

namespace {

// A message name of this test process only (test programs run side by side).
UINT OwnMessage(const char* what) {
  return RegisterWindowMessage((std::string("ZV_TEST_REG_WM_SHOW_") + what + std::to_string(getpid())).c_str());
}

TEST(WindowSearch, RegisteredMessagesAreStableIdsInTheRegisteredRange) {
  const UINT show = RegisterWindowMessage("ZORUVAVU_REG_WM_SHOW");
  EXPECT_EQ(show, RegisterWindowMessage("ZORUVAVU_REG_WM_SHOW"));
  EXPECT_GE(show, 0xC000u);
  EXPECT_LE(show, 0xFFFFu);
  EXPECT_NE(show, RegisterWindowMessage("ZORUVAVU_REG_WM_HIDE"));
}

TEST(WindowSearch, FindsTheRunningWindowAndBringsItToTheFront) {
  const UINT message = OwnMessage("front");
  QWidget window;
  window.resize(200, 100);
  testsupport::ShowAndExpose(window);
  // Starts minimised so that the restoring done by BringToFront can be seen.
  window.showMinimized();
  ASSERT_TRUE(window.isMinimized());

  // Nobody listens yet.
  EXPECT_EQ(CWndSearcher(nullptr, message).Find(), nullptr);

  CActivationChannel channel(&window, message);
  ASSERT_TRUE(channel.Listen());
  // A second channel of the same message does not take the name over.
  CActivationChannel second(&window, message);
  // The first channel answers the question that Listen asks, so the second gives up before it
  // touches the socket.
  EXPECT_FALSE(second.Listen());

  std::unique_ptr<CRunningWindow> found = CWndSearcher(nullptr, message).Find();
  ASSERT_NE(found, nullptr);
  EXPECT_TRUE(window.isMinimized());  // finding alone changes nothing
  EXPECT_TRUE(found->BringToFront());
  // Can be checked at once: the channel restores the window in the same handler that sends the
  // reply, before control gets back to the waiting client.
  EXPECT_FALSE(window.isMinimized());
  EXPECT_TRUE(window.isVisible());
}

TEST(WindowSearch, TheChannelAnswersOnlyItsOwnMessage) {
  const UINT message = OwnMessage("own");
  QWidget window;
  CActivationChannel channel(&window, message);
  ASSERT_TRUE(channel.Listen());

  QLocalSocket socket;
  socket.connectToServer(ActivationChannelName(message));
  ASSERT_TRUE(socket.waitForConnected(1000));
  // Flipping the lowest bit gives a different id that is still in the registered range, so its
  // upper two bytes are 0 in the request below.
  const UINT other = message ^ 1;
  const char request[5] = {static_cast<char>(other & 0xFF), static_cast<char>((other >> 8) & 0xFF), 0, 0, 1};
  socket.write(request, 5);
  socket.flush();
  QByteArray reply;
  QElapsedTimer timer;
  timer.start();
  // The channel lives on this thread, so events have to run for it to answer; a blocking read
  // would hold it up.
  while (reply.size() < 4 && timer.elapsed() < 2000) {
    testsupport::RunEventsFor(10);
    reply += socket.readAll();
  }
  // A refusal is four zero bytes, which differs from no reply at all.
  EXPECT_EQ(reply, QByteArray(4, '\0'));
}

// Qt's messages while it lives.
class CaughtQtMessages {
 public:
  // The message handler is a plain function, so it reaches the list through a static pointer. Only
  // one object of this class may live at a time.
  CaughtQtMessages() {
    caught_ = &texts_;
    previous_ = qInstallMessageHandler(&Catch);
  }
  ~CaughtQtMessages() {
    // The handler goes first, so none of Qt's messages is sent to a list about to be destroyed.
    qInstallMessageHandler(previous_);
    caught_ = nullptr;
  }
  CaughtQtMessages(const CaughtQtMessages&) = delete;
  CaughtQtMessages& operator=(const CaughtQtMessages&) = delete;
  std::string Text() const { return texts_.join(QLatin1Char('\n')).toStdString(); }

 private:
  static void Catch(QtMsgType, const QMessageLogContext&, const QString& text) {
    if (caught_ != nullptr) caught_->append(text);
  }
  static inline QStringList* caught_ = nullptr;
  QStringList texts_;
  QtMessageHandler previous_ = nullptr;
};

// Every first start asks before it listens: no channel, or a socket nobody
// serves, is answered at once and without a word.
TEST(WindowSearch, ASocketLeftBehindIsReplacedAndAMissingOneAnswersAtOnceAndQuietly) {
  CaughtQtMessages messages;
  const UINT message = OwnMessage("stale");
  const QString path = ActivationChannelName(message);
  // The channel has not made its folder yet, and the file below needs one.
  ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
  {
    // An ordinary file at the socket's path acts as the leftover: nothing serves it, so connecting
    // fails.
    QFile stale(path);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  }
  QWidget window;
  CActivationChannel channel(&window, message);
  EXPECT_TRUE(channel.Listen());
  EXPECT_TRUE(channel.IsListening());
  EXPECT_NE(CWndSearcher(nullptr, message).Find(), nullptr);

  QElapsedTimer timer;
  timer.start();
  EXPECT_EQ(CWndSearcher(nullptr, OwnMessage("nobody")).Find(), nullptr);
  // Staying under half the time-out shows that the failed connection ended the wait, not the
  // timer.
  EXPECT_LT(timer.elapsed(), CWndSearcher::kTimeoutMs / 2);
  EXPECT_EQ(messages.Text(), "");
}

TEST(WindowSearch, ChannelsLiveBelowTheirDataRootAndNeverMeet) {
  const UINT message = OwnMessage("roots");
  QWidget window;
  testsupport::TempDataRoot first;
  // No fill character is needed here, since ids from 0xC000 up have four hex digits.
  EXPECT_EQ(ActivationChannelName(message),
            QString::fromStdString(first.Path()) + QStringLiteral("/run/activation-%1").arg(message, 4, 16));
  CActivationChannel channel(&window, message);
  ASSERT_TRUE(channel.Listen());
  EXPECT_NE(CWndSearcher(nullptr, message).Find(), nullptr);
  {
    testsupport::TempDataRoot second;
    // The name is worked out from the current root on each call, so the first channel is out of
    // reach while the second root is set.
    EXPECT_EQ(CWndSearcher(nullptr, message).Find(), nullptr);
    CActivationChannel other(&window, message);
    EXPECT_TRUE(other.Listen());
  }

  // A root too long for a socket address: a hashed name in the temporary folder, one per root.
  const std::string deep = first.Path() + "/" + std::string(60, 'd') + "/" + std::string(60, 'e');
  // The two added folders alone make 122 characters, over the 107 a socket address holds. Only
  // names are computed here, so the folders need not exist.
  setenv(kabrin::kDataRootVariable, deep.c_str(), 1);
  const QString name = ActivationChannelName(message);
  EXPECT_FALSE(name.contains(QLatin1Char('/')));
  setenv(kabrin::kDataRootVariable, (deep + "x").c_str(), 1);
  // One more character in the root changes its hash and with it the name.
  EXPECT_NE(ActivationChannelName(message), name);
  // Puts the first root back before the channel and the temporary root are destroyed.
  setenv(kabrin::kDataRootVariable, first.Path().c_str(), 1);
}

}  // namespace
