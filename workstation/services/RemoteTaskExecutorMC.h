#pragma once
// The executor the workstation's dialogs run single requests with: it runs
// its task at once in the constructor, under the wait cursor when asked, and
// keeps the connect code of the run. PingDataService asks the data service
// whether it answers.

#include "mfc/MfcTypes.h"
#include "netclient/RemoteTaskExecutor.h"

class CSocketTask;

class CRemoteTaskExecutorMC : public CRemoteTaskExecutor {
 public:
  // Runs the task (taken over whatever the outcome; deleted with the
  // executor).
  CRemoteTaskExecutorMC(CSocketTask* task, CWnd* wnd, bool waitCursor);
  ~CRemoteTaskExecutorMC() override = default;

  // The connection, the send or the receive failed (a reply the task refused
  // does not count).
  bool HasFailed() const { return errorCode_ != 0; }
  // -1 before the run, then the executor's connect code.
  int GetConnectErrorCode() const { return errorCode_; }

 protected:
  // Keeps a header the task already has; otherwise the standard header.
  bool SetProtocol(CSocketTask* task) override;

 private:
  int errorCode_ = -1;
};

// Pings the data service under the wait cursor. False with " Error
// connecting to Server" when no exchange could be made (the address lookup
// and its retry included); otherwise true with the executor's text: the
// service's answer, or the ping's refusal text ("Server not responding").
bool PingDataService(CString& result, CWnd* wnd);
