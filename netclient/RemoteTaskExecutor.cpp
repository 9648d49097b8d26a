// The executor of one task.

#include "netclient/RemoteTaskExecutor.h"

#include "netclient/ReplyTexts.h"
#include "netclient/WinSocket.h"

namespace {

// The connect code of a run without a task: none of the transport's codes.
constexpr int kNoTask = -5;

}  // namespace

CRemoteTaskExecutor::~CRemoteTaskExecutor() = default;

CString CRemoteTaskExecutor::GetWinsockDescription() const { return CWinSocket::GetWinsockDescription(); }

bool CRemoteTaskExecutor::SetProtocol(CSocketTask* task) {
  task->SetProtocol(new CStandardHeader());
  return true;
}

int CRemoteTaskExecutor::DoTask(CSocketTask* task, CWnd*) {
  task_.reset(task);
  resultText_.clear();
  if (task == nullptr) {
    connectCode_ = kNoTask;
    resultText_ = CSocketTask::RetrieveErrorString(kNoTask);
    return kFailed;
  }
  if (!SetProtocol(task)) return kFailed;
  return DoWinSocket(task);
}

int CRemoteTaskExecutor::DoWinSocket(CSocketTask* task) {
  CClientWinSocket socket(task);
  connectCode_ = socket.Connect(task->GetServerAddress().c_str(), task->GetServerPortNumber());
  if (connectCode_ == -2) {
    if (!task->GetServerUpdate()) {
      resultText_ = corvane::kTextConnectFailed;
      return kFailed;
    }
    connectCode_ = socket.Connect(task->GetServerAddress().c_str(), task->GetServerPortNumber());
  }
  if (connectCode_ != 0) {
    resultText_ = CSocketTask::RetrieveErrorString(connectCode_);
    return kFailed;
  }
  const bool accepted = socket.CreateReceivedList();
  resultText_ = corvane::ShownText(task->GetInfoString());
  if (accepted) return kSucceeded;
  if (resultText_.empty()) resultText_ = corvane::kTextInterrupted;
  return kFailed;
}
