#pragma once
// The record search against the local client database. A search finds the
// customers, fetches each one's feet, makes one foot report per foot (the
// foot's remote number set to its local number) and lets the feet go, so the
// results have the shape a remote search gives: customers without feet and
// their reports. The local store reports no errors: searches answer true.

#include <memory>

#include "workstation/services/DatabaseProxy.h"

class CSearchType;

class CLocalDatabaseProxy : public CDatabaseProxy {
 public:
  // Takes the database over (closed with the proxy).
  explicit CLocalDatabaseProxy(CClientDatabase* database);
  ~CLocalDatabaseProxy() override;

  CClientDatabase* GetLocalDatabase() override { return database_.get(); }
  // Customers whose identifier starts with the text.
  bool SearchById(const CString& id) override;
  // "last, first": split at the first comma, both parts trimmed; without a
  // comma the whole text is the last name (a prefix).
  bool SearchByName(const CString& name) override;
  // Customers with feet inserted at or after the time.
  bool SearchByTime(long time) override;
  CCustomer* RetrieveCustomerWithFeet(const CString& id, CWnd* wnd) override;
  // Takes the records (none: an empty list) and makes the reports of the
  // feet they carry.
  void BuildReports(CSmartByteRecordList* records) override;

 private:
  bool RunSearch(CSearchType& search);
  // One report per foot of every customer of the record list; with
  // fetchFeet the feet come from the database first. The feet are freed.
  void MakeReports(bool fetchFeet);

  std::unique_ptr<CClientDatabase> database_;
};
