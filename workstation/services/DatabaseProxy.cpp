/*
 * Holds the parts shared by the stores: handing out the result lists and turning chosen remote
 * foot numbers into feet or batch items. The two lookups fetch a customer through the virtual
 * RetrieveCustomerWithFeet, then take the wanted feet out of its component list. The fetched
 * customer is temporary and is deleted after use.
 */
#include "workstation/services/DatabaseProxy.h"

#include "engine/FootCustomerStruct.h"
#include "recorddb/ByteRecord.h"
#include "recorddb/Customer.h"
#include "recorddb/Foot.h"

// The qualified name states which Reset runs: the parts of a derived class are already gone here.
CDatabaseProxy::~CDatabaseProxy() { CDatabaseProxy::Reset(); }

void CDatabaseProxy::Reset() {
  reports_.reset();
  records_.reset();
  errorText_.clear();
  atMax_ = false;
}

CSmartBufferReportList* CDatabaseProxy::TakeReportList(bool release) {
  return release ? reports_.release() : reports_.get();
}

CSmartByteRecordList* CDatabaseProxy::TakeRecordList(bool release) {
  return release ? records_.release() : records_.get();
}

CFoot* CDatabaseProxy::TakeFootByRemoteNumber(CSmartByteRecordList& feet, long number) {
  for (POSITION pos = feet.GetHeadPosition(); pos != nullptr;) {
    // GetNext moves pos on, so the position of the current record is kept for RemoveAt.
    const POSITION at = pos;
    CByteRecord* record = feet.GetNext(pos);
    if (record == nullptr || record->GetTypeId() != kFootType) continue;
    auto* foot = static_cast<CFoot*>(record);
    if (foot->GetRemoteFootNumber() == number) {
      feet.RemoveAt(at);
      return foot;
    }
  }
  return nullptr;
}

void CDatabaseProxy::BuildFootCustomerList(const CSmartStringToPtrMap<CLongArray>& selection,
                                           CSmartFootCustomerStructList& out, CWnd* wnd) {
  CString id;
  for (POSITION pos = selection.GetStart(); pos != nullptr;) {
    const CLongArray* numbers = selection.GetNext(pos, id);
    if (numbers == nullptr) continue;
    std::unique_ptr<CCustomer> customer(RetrieveCustomerWithFeet(id, wnd));
    if (customer == nullptr) continue;
    // Each item gets a customer of its own, made from the fetched record's
    // own fields (its feet stay with the fetched record).
    db_Client fields{};
    customer->GetData(&fields);
    for (const int32_t number : *numbers) {
      // A foot leaves the list once taken, so numbers 3, 7, 3 with a single foot 3 yield one item
      // for 3.
      CFoot* foot = TakeFootByRemoteNumber(*customer->GetComponentList(), number);
      if (foot == nullptr) continue;
      out.AddAtTail(new CFootCustomerStruct(new CCustomer(fields), foot));
    }
  }
}

CFoot* CDatabaseProxy::FindFootByRemoteNumber(const CString& id, long number, CWnd* wnd) {
  std::unique_ptr<CCustomer> customer(RetrieveCustomerWithFeet(id, wnd));
  if (customer == nullptr) return nullptr;
  // The foot must leave the list before the customer is deleted on return, since the caller keeps
  // it.
  return TakeFootByRemoteNumber(*customer->GetComponentList(), number);
}

void CDatabaseProxy::BuildReports(CSmartByteRecordList*) {}
