#pragma once
// The results of the record search: the customers and foot reports a store
// answered, joined for showing (each customer with its reports), the
// customers brought up to date from their reports, their order by a sort
// key and the removal of results. The record search page shows what this
// answers; nothing here knows a window.
//
// Joining: customers (records of the customer type) in the order of their
// text "id  last, first", ASCII case ignored, equal texts in list order. A
// report goes to the first customer in that order whose id is the report's
// id; a report without one is not shown (it stays in the list). Each
// joined report updates its customer: the shoe size becomes the report's
// size when the customer's is 0 or larger; the style becomes an extended
// report's style; the density becomes the report's density. A customer with
// reports is then shown as "id  last, first  style density".
//
// Ownership: the results own both lists (none until a store's lists are
// taken). The joined customers and reports point into them and stay valid
// until the next Clear or the removal of that record.

#include <cstddef>
#include <memory>
#include <vector>

#include "mfc/MfcTypes.h"
#include "recorddb/BufferReportList.h"
#include "recorddb/SmartByteRecordList.h"

class CClientFootReport;
class CCustomer;
class CDatabaseProxy;

class CRecordSearchResults {
 public:
  // Sort keys.
  static constexpr int kSortById = 0;
  static constexpr int kSortByLastName = 1;
  static constexpr int kSortByStyle = 3;
  static constexpr int kSortByDensity = 4;
  static constexpr int kSortBySize = 5;

  // A report shown under its customer: "date side size sex".
  struct ShownReport {
    CClientFootReport* report = nullptr;
    CString text;
  };
  // A customer shown with its reports, in report list order.
  struct ShownCustomer {
    CCustomer* customer = nullptr;
    CString text;
    std::vector<ShownReport> reports;
  };

  CRecordSearchResults() = default;
  CRecordSearchResults(const CRecordSearchResults&) = delete;
  CRecordSearchResults& operator=(const CRecordSearchResults&) = delete;
  ~CRecordSearchResults();

  // Takes the store's lists over: the first time as they are, later their
  // records appended to the lists held.
  void TakeFrom(CDatabaseProxy& proxy);
  // Deletes both lists.
  void Clear();
  CSmartByteRecordList* GetRecords() const { return records_.get(); }
  CSmartBufferReportList* GetReports() const { return reports_.get(); }

  // The customers joined with their reports (see the file comment); updates
  // the customers from their reports.
  std::vector<ShownCustomer> Join();

  // Deletes the report from the report list.
  void RemoveReport(CClientFootReport* report);
  // Takes the customer out of the record list, deleting it when the list
  // owns its records.
  void RemoveCustomer(CCustomer* customer);

  // True when a comes before b by the key: id, last name, style and density
  // by text with ASCII case ignored, size by shoe size; an unknown key is
  // the id.
  static bool CustomerBefore(const CCustomer& a, const CCustomer& b, int key);
  // The positions of the customers (none null) in the order of the key;
  // customers that compare equal keep their order.
  static std::vector<std::size_t> SortOrder(const std::vector<const CCustomer*>& customers, int key);

  // "id  last, first".
  static CString CustomerText(const CCustomer& customer);
  // "id  last, first  style density".
  static CString CustomerTextWithStyle(const CCustomer& customer);
  // The date as the C library's ctime text without its line end, "R" for a
  // side other than 0 else "L", the size, "F" for a sex above 0 else "M".
  static CString ReportText(const CClientFootReport& report);

 private:
  std::unique_ptr<CSmartByteRecordList> records_;
  std::unique_ptr<CSmartBufferReportList> reports_;
};
