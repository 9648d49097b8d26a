#pragma once
// The record search against the remote data service: each search is one
// report task run to its end on the caller's thread (codes 85 by identifier,
// 87 by name, 86 by time); the fetch of a customer with its feet is task 38.
// A failed run leaves the lists as they were and keeps the executor's text
// as the error text; a search that succeeds replaces both lists.

#include "workstation/services/DatabaseProxy.h"

class CFootReportTask;

class CRemoteDatabaseProxy : public CDatabaseProxy {
 public:
  CRemoteDatabaseProxy() = default;
  ~CRemoteDatabaseProxy() override = default;

  bool SearchById(const CString& id) override;
  bool SearchByName(const CString& name) override;
  bool SearchByTime(long time) override;
  // None when the run fails or the reply does not hold exactly one customer.
  CCustomer* RetrieveCustomerWithFeet(const CString& id, CWnd* wnd) override;

 private:
  bool RunSearch(CFootReportTask* task);
};
