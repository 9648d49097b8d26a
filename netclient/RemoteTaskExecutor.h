#pragma once
// Runs one task to completion on the caller's thread: attach the standard
// header, connect to the task's server, send, receive, let the task parse
// the reply. When the connection cannot be made (-2) the task is asked once
// for a server update and the exchange is tried exactly once more.
//
// DoTask answers 1 (success) or 2 (failure); GetErrorCode gives the connect
// code of the last run and GetResultString its text: the task's info text
// (as a message shows it, corvane::ShownText: a reply's text can be long),
// the connect code's text, or "Server response was interrupted" for a
// refused reply that set no text.
//
// The executor owns the task from DoTask on and deletes it with itself;
// callers take the task's results (its Steal operations) before that.

#include <memory>

#include "mfc/MfcTypes.h"
#include "netclient/SocketTask.h"

// The window a caller runs a task for; unused here.
class CWnd;

class CRemoteTaskExecutor {
 public:
  static constexpr int kSucceeded = 1;
  static constexpr int kFailed = 2;

  CRemoteTaskExecutor() = default;
  virtual ~CRemoteTaskExecutor();
  CRemoteTaskExecutor(const CRemoteTaskExecutor&) = delete;
  CRemoteTaskExecutor& operator=(const CRemoteTaskExecutor&) = delete;

  // Takes the task over whatever the outcome; a null task fails at once
  // ("Unspecified error").
  int DoTask(CSocketTask* task, CWnd* wnd);
  CString GetResultString() const { return resultText_; }
  int GetErrorCode() const { return connectCode_; }
  CString GetWinsockDescription() const;

 protected:
  // Attaches a new standard header to the task; false stops the run.
  virtual bool SetProtocol(CSocketTask* task);

 private:
  int DoWinSocket(CSocketTask* task);

  std::unique_ptr<CSocketTask> task_;
  CString resultText_;
  int connectCode_ = 0;
};
