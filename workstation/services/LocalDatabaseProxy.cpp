/*
 * Searches a client database for customers and turns their feet into reports. The searches by
 * identifier, name and time build a search object for RunSearch, which fills a new record list and
 * has MakeReports fetch the feet; BuildReports reaches MakeReports with records that already carry
 * theirs. Both paths call Reset first and then set records_ and reports_, which MakeReports reads
 * and appends to. RetrieveCustomerWithFeet leaves those two lists alone and returns its customer
 * directly.
 */
#include "workstation/services/LocalDatabaseProxy.h"

#include "engine/FootCustomerStruct.h"
#include "mfc/AsciiText.h"
#include "recorddb/BufferReport.h"
#include "recorddb/ClientDatabase.h"
#include "recorddb/ClientSearches.h"
#include "recorddb/Customer.h"
#include "recorddb/Foot.h"

namespace {

// Sets the remote number of every foot of the list to its local number: the
// local store knows its feet by their local numbers.
void NumberFeetLocally(CSmartByteRecordList& list) {
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
    CByteRecord* component = list.GetNext(pos);
    // The cast below is unchecked, so the type test has to come first.
    if (component == nullptr || component->GetTypeId() != kFootType) continue;
    auto* foot = static_cast<CFoot*>(component);
    foot->SetRemoteFootNumber(foot->GetLocalFootNumber());
  }
}

}  // namespace

CLocalDatabaseProxy::CLocalDatabaseProxy(CClientDatabase* database) : database_(database) {}

CLocalDatabaseProxy::~CLocalDatabaseProxy() = default;

bool CLocalDatabaseProxy::SearchById(const CString& id) {
  CAllCustomerByIdSearch search(id.c_str());
  return RunSearch(search);
}

bool CLocalDatabaseProxy::SearchByName(const CString& name) {
  const std::size_t comma = name.find(',');
  const CString last = mfc::Trim(name.substr(0, comma));
  // "Doe , John" has its comma at 4 and gives "Doe" and "John". Without the npos test, npos + 1
  // would wrap to 0 and the whole text would become the first name too.
  const CString first = comma == CString::npos ? CString() : mfc::Trim(name.substr(comma + 1));
  CAllCustomerByNameSearch search(last.c_str(), first.c_str());
  return RunSearch(search);
}

bool CLocalDatabaseProxy::SearchByTime(long time) {
  CFootDateSearch search(time, false);
  return RunSearch(search);
}

bool CLocalDatabaseProxy::RunSearch(CSearchType& search) {
  Reset();
  records_ = std::make_unique<CSmartByteRecordList>();
  reports_ = std::make_unique<CSmartBufferReportList>();
  // Both lists exist by now, so without a database the result is empty lists, not null ones.
  if (database_ == nullptr) return true;
  search.PerformSearch(*database_, *records_);
  if (!records_->IsEmpty()) MakeReports(true);
  return true;
}

void CLocalDatabaseProxy::BuildReports(CSmartByteRecordList* records) {
  Reset();
  records_.reset(records != nullptr ? records : new CSmartByteRecordList());
  reports_ = std::make_unique<CSmartBufferReportList>();
  if (!records_->IsEmpty()) MakeReports(false);
}

void CLocalDatabaseProxy::MakeReports(bool fetchFeet) {
  for (POSITION pos = records_->GetHeadPosition(); pos != nullptr;) {
    CByteRecord* record = records_->GetNext(pos);
    if (record == nullptr || record->GetTypeId() != kCustomerType) continue;
    auto* customer = static_cast<CCustomer*>(record);
    // A reference to the customer's own list: emptying it below is what leaves the customer in
    // records_ without feet.
    CSmartByteRecordList& feet = *customer->GetComponentList();
    if (fetchFeet && database_ != nullptr) {
      CAllFeetByIdSearch byCustomer(customer->GetIDString().c_str());
      database_->RetrieveMatchingFeet(byCustomer, feet);
    }
    NumberFeetLocally(feet);
    // Each foot goes into a temporary item with a copy of its customer; the
    // item frees both once the report is made.
    while (!feet.IsEmpty()) {
      CByteRecord* component = feet.RemoveHead();
      if (component == nullptr || component->GetTypeId() != kFootType) {
        delete component;
        continue;
      }
      // The original customer stays in records_, so the item, which frees its customer, must get a
      // copy.
      const CFootCustomerStruct item(new CCustomer(*customer), static_cast<CFoot*>(component));
      if (std::unique_ptr<CClientFootReportEx> report = item.CreateFootReport()) reports_->AddAtTail(report.release());
    }
  }
}

CCustomer* CLocalDatabaseProxy::RetrieveCustomerWithFeet(const CString& id, CWnd*) {
  if (database_ == nullptr) return nullptr;
  CCustomerByIdSearch exact(id.c_str());
  CCustomer* customer = database_->RetrieveExactCustomer(exact);
  if (customer == nullptr) return nullptr;
  CSmartByteRecordList& feet = *customer->GetComponentList();
  CAllFeetByIdSearch byCustomer(customer->GetIDString().c_str());
  // Unlike the feet in MakeReports, these come with their components and stay with the customer.
  database_->RetrieveMatchingFeetWithComponents(byCustomer, feet);
  NumberFeetLocally(feet);
  return customer;
}
