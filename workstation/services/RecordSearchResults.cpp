// The record search's results: taking a store's lists, joining customers
// with their reports, sorting and removing.

#include "workstation/services/RecordSearchResults.h"

#include <algorithm>
#include <ctime>
#include <numeric>
#include <string>
#include <unordered_map>

#include "mfc/AsciiText.h"
#include "mfc/StringFormat.h"
#include "recorddb/BufferReport.h"
#include "recorddb/Customer.h"
#include "workstation/services/DatabaseProxy.h"

namespace {

// A strict "less than", as the standard sorts require: texts that differ just in ASCII case
// compare false both ways and so count as equal.
bool TextBefore(const CString& a, const CString& b) { return mfc::CompareNoCase(a.c_str(), b.c_str()) < 0; }

// The report's date as the C library's ctime text, without its line feed.
CString DateText(int32_t date) {
  const time_t value = date;
  char text[64] = {};
  if (ctime_r(&value, text) == nullptr) return CString();
  CString result = text;
  while (!result.empty() && (result.back() == '\n' || result.back() == '\r')) result.pop_back();
  return result;
}

// What a report tells of its customer: the smallest size, the style and the
// density.
void UpdateFromReport(CCustomer& customer, const CClientFootReport& report) {
  // Size 0 stands for "not set yet", so the first report fills it and later ones can lower it: 0
  // with reports 9 and 7 becomes 9, then 7.
  if (customer.GetShoeSize() == 0 || customer.GetShoeSize() > report.GetSize()) customer.SetShoeSize(report.GetSize());
  if (const auto* extended = dynamic_cast<const CClientFootReportEx*>(&report)) {
    customer.SetStyle(extended->GetStyle().c_str());
  }
  // Overwritten by each report, so the last joined one decides the density; the same holds for the
  // style among extended reports.
  customer.SetDensity(report.GetDensity().c_str());
}

}  // namespace

CRecordSearchResults::~CRecordSearchResults() { Clear(); }

void CRecordSearchResults::TakeFrom(CDatabaseProxy& proxy) {
  std::unique_ptr<CSmartByteRecordList> records(proxy.TakeRecordList(true));
  if (records_ == nullptr) {
    records_ = std::move(records);
  } else if (records != nullptr) {
    while (!records->IsEmpty()) records_->AddTail(records->RemoveHead());
  }
  std::unique_ptr<CSmartBufferReportList> reports(proxy.TakeReportList(true));
  if (reports_ == nullptr) {
    reports_ = std::move(reports);
  } else if (reports != nullptr) {
    // Unlike the records, the reports are not unlinked here: for a moment both lists hold them.
    // The source list must therefore lose its delete flag before it is destroyed, or the reports
    // just appended would go with it.
    for (POSITION pos = reports->HeadPosition(); pos != nullptr;) reports_->AddAtTail(reports->RetrieveNext(pos));
    reports->SetDelete(false);
  }
}

void CRecordSearchResults::Clear() {
  reports_.reset();
  records_.reset();
}

std::vector<CRecordSearchResults::ShownCustomer> CRecordSearchResults::Join() {
  std::vector<ShownCustomer> shown;
  if (records_ == nullptr) return shown;
  shown.reserve(static_cast<std::size_t>(records_->GetCount()));
  for (POSITION pos = records_->GetHeadPosition(); pos != nullptr;) {
    CByteRecord* record = records_->GetNext(pos);
    // The list may mix record types, such as feet beside customers; the type id check is what
    // makes the static_cast below valid.
    if (record == nullptr || record->GetTypeId() != kCustomerType) continue;
    auto* customer = static_cast<CCustomer*>(record);
    shown.push_back({customer, CustomerText(*customer), {}});
  }
  // Sorting comes before the id map is built, because the map stores positions in this vector, and
  // "first customer of an id" means first in this order.
  std::stable_sort(shown.begin(), shown.end(),
                   [](const ShownCustomer& a, const ShownCustomer& b) { return TextBefore(a.text, b.text); });
  if (reports_ == nullptr) return shown;

  std::unordered_map<std::string, std::size_t> firstOfId;
  // emplace leaves an existing key alone, so with twins at positions 1 and 2 the id keeps 1. The
  // lookup is exact: "a1" and "A1" are different ids here, although the sort treats them as equal.
  for (std::size_t i = 0; i < shown.size(); ++i) firstOfId.emplace(shown[i].customer->GetIDString(), i);
  for (POSITION pos = reports_->HeadPosition(); pos != nullptr;) {
    // Reports of another kind, such as a foot status, give null and are passed over.
    auto* report = dynamic_cast<CClientFootReport*>(reports_->RetrieveNext(pos));
    if (report == nullptr) continue;
    const auto found = firstOfId.find(report->GetIDString());
    if (found == firstOfId.end()) continue;  // no customer: not shown
    ShownCustomer& owner = shown[found->second];
    owner.reports.push_back({report, ReportText(*report)});
    UpdateFromReport(*owner.customer, *report);
  }
  // Each customer's text once, after its last report.
  for (ShownCustomer& customer : shown) {
    // The longer text is set after sorting and does not move the customer: the order stays that of
    // "id  last, first".
    if (!customer.reports.empty()) customer.text = CustomerTextWithStyle(*customer.customer);
  }
  return shown;
}

void CRecordSearchResults::RemoveReport(CClientFootReport* report) {
  if (report != nullptr && reports_ != nullptr) reports_->Delete(report);
}

void CRecordSearchResults::RemoveCustomer(CCustomer* customer) {
  if (customer == nullptr || records_ == nullptr) return;
  // A customer that is not in the list is left alone, neither unlinked nor deleted.
  if (POSITION pos = records_->Find(customer)) {
    records_->RemoveAt(pos);
    // RemoveAt just unlinks the record, so the delete has to follow here, and it depends on the
    // list's own flag.
    if (records_->GetDelete()) delete customer;
  }
}

bool CRecordSearchResults::CustomerBefore(const CCustomer& a, const CCustomer& b, int key) {
  switch (key) {
    case kSortByLastName:
      return TextBefore(a.GetLastName(), b.GetLastName());
    case kSortByStyle:
      return TextBefore(a.GetStyle(), b.GetStyle());
    case kSortByDensity:
      return TextBefore(a.GetDensity(), b.GetDensity());
    case kSortBySize:
      return a.GetShoeSize() < b.GetShoeSize();
    case kSortById:
    default:
      return TextBefore(a.GetIDString(), b.GetIDString());
  }
}

std::vector<std::size_t> CRecordSearchResults::SortOrder(const std::vector<const CCustomer*>& customers, int key) {
  // Positions are sorted in place of the customers, which stay where they are. Entry k of the
  // result tells which customer comes k-th: sizes 9, 7, 8 by kSortBySize give {1, 2, 0}.
  std::vector<std::size_t> order(customers.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&customers, key](std::size_t a, std::size_t b) {
    return CustomerBefore(*customers[a], *customers[b], key);
  });
  return order;
}

CString CRecordSearchResults::CustomerText(const CCustomer& customer) {
  return mfc::FormatString("%s  %s, %s", customer.GetIDString().c_str(), customer.GetLastName().c_str(),
                           customer.GetFirstName().c_str());
}

CString CRecordSearchResults::CustomerTextWithStyle(const CCustomer& customer) {
  return mfc::FormatString("%s  %s, %s  %s %s", customer.GetIDString().c_str(), customer.GetLastName().c_str(),
                           customer.GetFirstName().c_str(), customer.GetStyle().c_str(),
                           customer.GetDensity().c_str());
}

CString CRecordSearchResults::ReportText(const CClientFootReport& report) {
  // The temporary strings behind the c_str() calls live until the whole return expression ends, so
  // they outlast the formatting. Foot 1, size 10 and sex 1 end the text with "R 10 F".
  return mfc::FormatString("%s %s %d %c", DateText(report.GetDate()).c_str(), report.GetFoot() != 0 ? "R" : "L",
                           static_cast<int>(report.GetSize()), report.GetSex() > 0 ? 'F' : 'M');
}
