/*
 * Runs each request as one task on a local executor that deletes the task when it goes out of
 * scope. Whatever should outlive the call, be it lists, texts or a customer, is therefore taken
 * out before the function returns.
 */
#include "workstation/services/RemoteDatabaseProxy.h"

#include "netclient/CustomerTasks.h"
#include "netclient/FootReportTasks.h"
#include "netclient/RemoteTaskExecutor.h"
#include "recorddb/ByteRecord.h"
#include "recorddb/Customer.h"

bool CRemoteDatabaseProxy::SearchById(const CString& id) { return RunSearch(new CFootReportByIDTask(id, true)); }

bool CRemoteDatabaseProxy::SearchByName(const CString& name) {
  return RunSearch(new CFootReportByNameTask(name, ""));
}

bool CRemoteDatabaseProxy::SearchByTime(long time) { return RunSearch(new CFootReportByTimeTask(time, true)); }

bool CRemoteDatabaseProxy::RunSearch(CFootReportTask* task) {
  CRemoteTaskExecutor executor;  // deletes the task when it goes
  const bool succeeded = executor.DoTask(task, nullptr) != CRemoteTaskExecutor::kFailed;
  // Text and limit flag are taken on failure as well, while executor and task still exist.
  errorText_ = executor.GetResultString();
  atMax_ = task->ReturnBufferAtMax();
  if (succeeded) {
    // Stealing detaches the lists from the task, and reset deletes those of the previous search.
    reports_.reset(task->StealReportList());
    records_.reset(task->StealRecordList());
  }
  return succeeded;
}

CCustomer* CRemoteDatabaseProxy::RetrieveCustomerWithFeet(const CString& id, CWnd* wnd) {
  auto* task = new CCustomerByIdWithFeetTask(id);
  CRemoteTaskExecutor executor;  // deletes the task and what is left in its list
  if (executor.DoTask(task, wnd) == CRemoteTaskExecutor::kFailed) return nullptr;
  CSmartByteRecordList* records = task->GetRecordList();
  if (records == nullptr || records->GetCount() != 1) return nullptr;
  if (records->GetHead() == nullptr || records->GetHead()->GetTypeId() != kCustomerType) return nullptr;
  // RemoveHead unlinks the customer, so it survives the task and the caller must delete it.
  return static_cast<CCustomer*>(records->RemoveHead());
}
