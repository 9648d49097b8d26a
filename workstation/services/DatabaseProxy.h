#pragma once
// The store the record search works against: the local client database
// (CLocalDatabaseProxy) or the remote data service (CRemoteDatabaseProxy).
// Both answer a search with the same two lists, the customers found and one
// foot report per foot, and both fetch a customer with its feet and turn a
// selection of feet into batch items.
//
// Ownership: the proxy owns its two lists until a Take with release hands a
// list to the caller, or the next Reset (or a replacing search) deletes it.
// Records and items handed out by pointer belong to the caller.

#include <cstdint>
#include <memory>

#include "containers/SmartStringToPtrMap.h"
#include "engine/FootCustomerStruct.h"
#include "engine/nctext/SmartMapStringToLongArray.h"  // CLongArray
#include "mfc/MfcTypes.h"
#include "recorddb/BufferReportList.h"
#include "recorddb/SmartByteRecordList.h"

class CClientDatabase;
class CCustomer;
class CFoot;
class CWnd;

class CDatabaseProxy {
 public:
  CDatabaseProxy() = default;
  CDatabaseProxy(const CDatabaseProxy&) = delete;
  CDatabaseProxy& operator=(const CDatabaseProxy&) = delete;

  // Deletes both lists, empties the error text, clears the at-max flag.
  virtual void Reset();
  virtual ~CDatabaseProxy();
  // The local database behind the proxy; none for the remote store.
  virtual CClientDatabase* GetLocalDatabase() { return nullptr; }
  // True when the search ran; the results are then in the two lists.
  virtual bool SearchById(const CString& id) = 0;
  // The text is "last, first" (or a last name alone).
  virtual bool SearchByName(const CString& name) = 0;
  virtual bool SearchByTime(long time) = 0;
  // A new customer whose component list holds its feet, each foot's remote
  // number set; none when the store has no such customer.
  virtual CCustomer* RetrieveCustomerWithFeet(const CString& id, CWnd* wnd) = 0;
  // For every customer of the selection (id -> remote foot numbers) appends
  // one new item per number that names one of its feet, in the array's
  // order, each with a copy of the customer of its own. Numbers without a
  // foot, and customers the store lacks, add nothing.
  virtual void BuildFootCustomerList(const CSmartStringToPtrMap<CLongArray>& selection,
                                     CSmartFootCustomerStructList& out, CWnd* wnd);
  // The customer's foot with that remote number (new, the caller owns it);
  // none when the customer or the foot is missing.
  virtual CFoot* FindFootByRemoteNumber(const CString& id, long number, CWnd* wnd);
  // Takes records over as the result of an import (the local proxy makes
  // their reports); the base does nothing.
  virtual void BuildReports(CSmartByteRecordList* records);

  bool IsAtMax() const { return atMax_; }
  CString GetErrorText() const { return errorText_; }
  // The lists of the last search; with release the caller owns the list and
  // the proxy forgets it. None when there is no list.
  CSmartBufferReportList* TakeReportList(bool release);
  CSmartByteRecordList* TakeRecordList(bool release);

  // Takes the first foot of the list whose remote number is number out of
  // the list and answers it (the caller owns it); none when no foot has it.
  static CFoot* TakeFootByRemoteNumber(CSmartByteRecordList& feet, long number);

 protected:
  std::unique_ptr<CSmartBufferReportList> reports_;
  std::unique_ptr<CSmartByteRecordList> records_;
  CString errorText_;
  bool atMax_ = false;
};
