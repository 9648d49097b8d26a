// Foot-report searches: request payloads, the decoding of the report list
// and the customers made from it.

#include "netclient/FootReportTasks.h"

#include <cstring>
#include <map>

#include "mfc/AsciiText.h"
#include "mfc/StringFormat.h"
#include "netclient/ReplyTexts.h"
#include "recorddb/ByteImage.h"
#include "recorddb/Customer.h"

namespace {

// A new array of the given 32-bit numbers, little-endian.
unsigned char* NumberPayload(std::initializer_list<long> numbers, unsigned long& length) {
  // Four bytes per number, so a single value gives 4 and a from-to pair gives 8. The caller owns
  // the array.
  length = static_cast<unsigned long>(4 * numbers.size());
  auto* bytes = new unsigned char[length];
  unsigned char* at = bytes;
  for (long n : numbers) {
    byteimage::PutI32(at, static_cast<int32_t>(n));
    at += 4;
  }
  return bytes;
}

// True when the reports cover the payload byte for byte.
bool CoversPayload(CSmartBufferReportList& reports, unsigned long length) {
  // Adds up the sizes of the decoded reports. If 100 bytes hold a report of 60 and one that could
  // not be decoded, the sum is 60 and the payload is refused; an empty payload without reports
  // passes as 0 equals 0.
  unsigned long covered = 0;
  for (POSITION pos = reports.HeadPosition(); pos != nullptr;) {
    covered += static_cast<unsigned long>(reports.RetrieveNext(pos)->GetBufferSize());
  }
  return covered == length;
}

}  // namespace

CFootReportTask::CFootReportTask(unsigned short code) : CSocketTask(code, true) {}

CFootReportTask::~CFootReportTask() {
  // Lists handed over stay with their new owners.
  if (!ownsReportList_) (void)reports_.release();
  if (!OwnsList()) (void)customers_.release();
}

// The pointer stays in reports_ and only the flag changes, so GetReportList still works while the
// destructor leaves the list to its new owner.
CSmartBufferReportList* CFootReportTask::StealReportList() {
  ownsReportList_ = false;
  return reports_.get();
}

CSmartByteRecordList* CFootReportTask::StealRecordList() {
  SetOwnsList(false);
  return customers_.get();
}

// The new reports are decoded and checked before any member changes, so a refused reply leaves the
// previous lists in place.
bool CFootReportTask::CreateReceivedList(unsigned char* buffer, unsigned long length) {
  const ReplyCheck check = ParseReply(buffer, length);
  if (check == ReplyCheck::Unusable) return false;
  if (check == ReplyCheck::Refused) {
    SetInfoString(corvane::kTextNoResults);
    return false;
  }

  unsigned char* data = Header()->GetPayload();
  const unsigned long size = Header()->GetPayloadLength();
  auto reports = std::make_unique<CSmartBufferReportList>(data, size);
  if (!CoversPayload(*reports, size)) return false;

  // A list already handed over must be released first, or the assignment would delete it under its
  // new owner.
  if (!ownsReportList_) (void)reports_.release();
  reports_ = std::move(reports);
  ownsReportList_ = true;
  if (!OwnsList()) (void)customers_.release();
  // Without reports this stores null, so GetRecordList answers null after an empty but successful
  // search.
  customers_.reset(CreateCustomerList(*reports_));
  SetOwnsList(true);
  SetInfoString(mfc::FormatString(corvane::kTextRecordsReceived, reports_->Count()));
  return true;
}

// The returned list holds the customers; the map merely points at them to find one again by
// identifier.
CSmartByteRecordList* CFootReportTask::CreateCustomerList(CSmartBufferReportList& reports) {
  if (reports.IsEmpty()) return nullptr;
  auto* customers = new CSmartByteRecordList();
  // Every identifier, the empty one too, names one customer.
  std::map<CString, CCustomer*> byId;
  for (POSITION pos = reports.HeadPosition(); pos != nullptr;) {
    // Only client-foot reports name a customer.
    auto* report = dynamic_cast<CClientFootReport*>(reports.RetrieveNext(pos));
    if (report == nullptr) continue;
    const CString date = mfc::FormatString("%ld", static_cast<long>(report->GetInsertDate()));
    // Trimming comes before the lookup, so "DOE01" and "DOE01  " are one customer.
    const CString id = mfc::TrimRight(report->GetIDString());

    if (auto known = byId.find(id); known != byId.end()) {
      // The times are compared as text, which orders numbers of equal length correctly:
      // "1700000200" replaces "1700000100".
      if (date > known->second->GetAddress()) known->second->SetAddress(date.c_str());
      continue;
    }
    // Zeroed first, so the fields not set below are empty.
    db_Client fields{};
    byteimage::SetFieldText(fields.FirstName, report->GetFirst().c_str());
    byteimage::SetFieldText(fields.LastName, report->GetLast().c_str());
    byteimage::SetFieldText(fields.ID, id.c_str());
    auto* customer = new CCustomer(fields);
    customer->SetAddress(date.c_str());
    byId.emplace(id, customer);
    customers->AddTail(customer);
  }
  return customers;
}

unsigned char* CFootReportByTimeTask::GetSearchBuffer(unsigned long& length) {
  return NumberPayload({time_}, length);
}

unsigned char* CFootReportByBracketedTimeTask::GetSearchBuffer(unsigned long& length) {
  // The order is part of the request: from in the first four bytes, to in the next four.
  return NumberPayload({from_, to_}, length);
}

unsigned char* CFootReportByFabInfoTask::GetSearchBuffer(unsigned long& length) {
  return NumberPayload({value_}, length);
}

unsigned char* CFootReportByIDTask::GetSearchBuffer(unsigned long& length) {
  return corvane::NewTextPayload(id_, length);
}

unsigned char* CFootReportByNameTask::GetSearchBuffer(unsigned long& length) {
  return corvane::NewTextPayload(name_, length);
}

unsigned char* CFootStatusHistoryTask::GetSearchBuffer(unsigned long& length) {
  length = kTextBytes + 4;
  auto* bytes = new unsigned char[length];
  std::memset(bytes, ' ', kTextBytes);
  // Longer text is cut at 50 bytes and shorter text keeps the blanks behind it: "A12" gives 3
  // characters, 47 blanks and the 4-byte value, 54 bytes in all.
  std::memcpy(bytes, text_.c_str(), std::min<size_t>(std::strlen(text_.c_str()), kTextBytes));
  byteimage::PutI32(bytes + kTextBytes, static_cast<int32_t>(value_));
  return bytes;
}
