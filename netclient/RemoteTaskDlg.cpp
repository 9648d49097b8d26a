// The hidden modal runner of one task.

#include "netclient/RemoteTaskDlg.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>

#include "netclient/ProtocolHeader.h"
#include "netclient/ReplyTexts.h"
#include "netclient/WinSocket.h"

namespace {

// Runs one task's exchange from a poll loop. OnInitDialog arms the start timer, and PumpEvents
// fires it; OnTimer then has DoTransaction build the request, connect and adopt the socket. Later
// turns pass events to that socket, which reports back through NotifySocketSuccess or
// NotifySocketDelete. Both call EndDialog, which ends the loop in DoModal.
constexpr const char* kTextSocketSystemError = "Socket System error";

}  // namespace

CRemoteTaskDlg::CRemoteTaskDlg(CSocketTask* task, CWnd*, bool capture) : task_(task), capture_(capture) {}

CRemoteTaskDlg::~CRemoteTaskDlg() { capturing_ = false; }

int CRemoteTaskDlg::DoModal() {
  OnInitDialog();
  while (!ended_) PumpEvents(-1);
  return modalResult_;
}

void CRemoteTaskDlg::OnInitDialog() {
  ended_ = false;
  modalResult_ = 0;
  capturing_ = capture_;
  timerDue_ = Clock::now() + std::chrono::milliseconds(kStartDelayMs);
}

void CRemoteTaskDlg::OnTimer(unsigned id) {
  if (id != kStartTimer || !timerDue_) return;
  // Disarmed before the transaction, so a later turn cannot start the exchange again.
  timerDue_.reset();
  if (task_ == nullptr) {
    connectCode_ = -1;
    resultText_ = kTextSocketSystemError;
    EndDialog(IDCANCEL);
    return;
  }
  SetReceiveSize(task_->DefaultReceiveSize());
  connectCode_ = DoTransaction(task_.get());
  if (connectCode_ != 0) {
    resultText_ = RetrieveErrorString(connectCode_);
    EndDialog(IDCANCEL);
  }
}

void CRemoteTaskDlg::PumpEvents(int maxWaitMs) {
  if (ended_) return;
  const auto now = Clock::now();
  const auto idleLimit = std::chrono::milliseconds(CWinSocket::GetDefaultTimeouts().receiveMs);
  long long wait = maxWaitMs;
  // A negative wait means no limit, so the first limit replaces it and later ones can only lower
  // it: -1 becomes 100, then 40 if a deadline is 40 ms away.
  const auto shorten = [&wait](long long ms) { wait = wait < 0 ? ms : std::min(wait, ms); };
  // Rounded up, so that poll does not return just before the timer is due and spin on waits of 0.
  if (timerDue_) shorten(std::max<long long>(0, std::chrono::ceil<std::chrono::milliseconds>(*timerDue_ - now).count()));
  CClientSocket* socket = GetSocket();
  if (socket != nullptr) {
    shorten(idleLimit.count());
    const auto untilDeadline = std::chrono::ceil<std::chrono::milliseconds>(exchangeDeadline_ - now);
    shorten(std::max<long long>(0, untilDeadline.count()));
  }

  // Without a socket poll watches nothing and only sleeps until the timer.
  pollfd waiting{socket != nullptr ? socket->GetHandle() : -1, socket != nullptr ? socket->GetWantedEvents() : short{0}, 0};
  const int ready = poll(&waiting, socket != nullptr ? 1 : 0, static_cast<int>(std::min<long long>(wait, 1 << 30)));
  // A failure of poll itself is handed to the socket as an error event; an interrupted wait counts
  // as a turn without events.
  if (ready < 0 && errno != EINTR) waiting.revents = POLLERR;

  // A socket adopted in OnTimer was not part of this poll, so the turn ends here instead of
  // judging it by these events.
  if (timerDue_ && Clock::now() >= *timerDue_) {
    OnTimer(kStartTimer);
    return;
  }
  socket = GetSocket();
  if (socket == nullptr) return;
  if (waiting.revents != 0) {
    // After false the socket is not touched again in this turn.
    if (!socket->HandleEvents(waiting.revents)) return;
  } else if (!socket->CheckIdle(Clock::now(), idleLimit)) {
    return;
  }
  // A peer that is never silent for long still ends at the deadline.
  socket->CheckDeadline(Clock::now(), exchangeDeadline_);
}

int CRemoteTaskDlg::DoTransaction(CSocketTask* task) {
  auto socket = std::make_unique<CClientSocket>(*this);
  if (!socket->Create()) return -1;
  // The same request bytes as the blocking executor: a task without its own
  // framing gets the standard header.
  if (!task->HasProtocol()) task->SetProtocol(new CStandardHeader());
  unsigned long length = 0;
  std::unique_ptr<unsigned char[]> request(task->GetSendBuffer(length));
  // The request is made before connecting, so one that cannot be framed ends with -3 and no
  // connection.
  if (request == nullptr || length == 0 || !socket->SetSendBuffer(request.get(), length)) return -3;

  const SocketTimeouts timeouts = CWinSocket::GetDefaultTimeouts();
  if (!socket->Connect(task->GetServerAddress().c_str(), task->GetServerPortNumber(), timeouts.connectMs)) {
    if (!task->GetServerUpdate()) return -2;
    // Address and port are asked for again because the update may have changed them.
    if (!socket->Connect(task->GetServerAddress().c_str(), task->GetServerPortNumber(), timeouts.connectMs)) return -2;
  }
  // Counted from the connection, so the start delay and connect attempts do not use up the
  // exchange's time.
  exchangeDeadline_ = Clock::now() + std::chrono::milliseconds(timeouts.ExchangeMs());
  AdoptSocket(std::move(socket));
  return 0;
}

void CRemoteTaskDlg::NotifySocketDelete() {
  resultText_ = kTextSocketSystemError;
  EndDialog(IDCANCEL);
}

void CRemoteTaskDlg::NotifySocketSuccess(unsigned char* buffer, int length) {
  // The text is read only after this call, since parsing the reply is what sets it.
  const bool accepted = task_ != nullptr && task_->CreateReceivedList(buffer, static_cast<unsigned long>(length));
  resultText_ = task_ != nullptr ? corvane::ShownText(task_->GetInfoString()) : CString();
  if (accepted) {
    EndDialog(IDOK);
    return;
  }
  if (resultText_.empty()) resultText_ = corvane::kTextInterrupted;
  EndDialog(IDCANCEL);
}

void CRemoteTaskDlg::EndDialog(int result) {
  ended_ = true;
  modalResult_ = result;
  timerDue_.reset();
}
