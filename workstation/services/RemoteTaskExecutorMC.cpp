/*
 * Runs a single request inside its constructor and keeps the resulting connect code for the
 * callers to ask.
 */
#include "workstation/services/RemoteTaskExecutorMC.h"

#include "netclient/StatusTasks.h"
#include "workstation/services/WaitCursor.h"
#include "workstation/services/WorkstationTexts.h"

// DoTask runs here, not in the base constructor, so that virtual calls reach the SetProtocol
// below.
CRemoteTaskExecutorMC::CRemoteTaskExecutorMC(CSocketTask* task, CWnd* wnd, bool waitCursor) {
  if (waitCursor) {
    CWaitCursor busy;
    DoTask(task, wnd);
  } else {
    DoTask(task, wnd);
  }
  errorCode_ = GetErrorCode();
}

bool CRemoteTaskExecutorMC::SetProtocol(CSocketTask* task) {
  if (task->HasProtocol()) return true;
  return CRemoteTaskExecutor::SetProtocol(task);
}

bool PingDataService(CString& result, CWnd* wnd) {
  const CRemoteTaskExecutorMC executor(new CPingTask(), wnd, true);
  if (executor.HasFailed()) {
    result = workstation::kTextErrorConnecting;
    return false;
  }
  result = executor.GetResultString();
  return true;
}
