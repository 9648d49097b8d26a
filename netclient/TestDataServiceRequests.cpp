// The test data service's answers: searches, fetches and writes on its
// client database.

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "mfc/AsciiText.h"
#include "mfc/StringFormat.h"
#include "netclient/TestDataService.h"
#include "recorddb/BufferReport.h"
#include "recorddb/ByteImage.h"
#include "recorddb/ClientDatabase.h"
#include "recorddb/ClientSearches.h"
#include "recorddb/Customer.h"
#include "recorddb/Foot.h"
#include "recorddb/FootDateNumber.h"
#include "recorddb/SmartByteRecordList.h"

namespace corvane_test {

namespace {

// The reason travels in the header text, so BuildReply keeps only its first 50 bytes.
Bytes Refuse(const std::string& reason) { return BuildReply(kReplyRefused, reason, {}); }

Bytes TextPayload(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Keeps zero bytes inside the text, but the searches receive it through c_str() and so see it only
// up to the first zero.
std::string PayloadString(const Bytes& payload) { return std::string(payload.begin(), payload.end()); }

// The size is read after the call that makes the bytes has set it.
void AppendArray(Bytes& out, unsigned char* bytes, const unsigned long& size) {
  // Takes ownership of a new[] array and appends nothing for null. The order in which arguments
  // are evaluated is not fixed, so a size passed by value could be copied while it is still 0.
  std::unique_ptr<unsigned char[]> owned(bytes);
  if (owned != nullptr) out.insert(out.end(), owned.get(), owned.get() + size);
}

// "last, first": the last name before the first comma, the first name after
// it, blanks trimmed; without a comma all of it is the last name.
std::unique_ptr<CAllCustomerByNameSearch> NameSearch(const std::string& text) {
  const std::size_t comma = text.find(',');
  const std::string last = mfc::Trim(text.substr(0, comma));
  // The missing comma needs its own case: npos + 1 wraps to 0, and the whole text would become the
  // first name as well. "Doe, John" splits at 3 into "Doe" and "John".
  const std::string first = comma == std::string::npos ? std::string() : mfc::Trim(text.substr(comma + 1));
  return std::make_unique<CAllCustomerByNameSearch>(last.c_str(), first.c_str());
}

int32_t InsertDateOf(CClientDatabase& db, const CString& id, int32_t footNumber) {
  CUniqueFootByNumIdSearch byNumber(id.c_str(), footNumber);
  std::unique_ptr<CFootDateNumber> date(db.RetrieveExactFootDateNumber(byNumber));
  // A foot without a stored insertion date is still reported, with the date 0.
  return date == nullptr ? 0 : date->GetInsertDateVal();
}

void AppendReport(Bytes& out, CCustomer& customer, CFoot& foot, int32_t insertDate, bool extended) {
  // The braces zero every field, so whatever is not set below goes out as zero.
  db_ClientFootInfo info{};
  byteimage::SetFieldText(info.first, customer.GetFirstName().c_str());
  byteimage::SetFieldText(info.last, customer.GetLastName().c_str());
  byteimage::SetFieldText(info.id, customer.GetIDString().c_str());
  byteimage::SetFieldText(info.covering, customer.GetCovering().c_str());
  byteimage::SetFieldText(info.density, customer.GetDensity().c_str());
  info.shoeSize = foot.GetFootSize();
  info.foot = foot.GetWhichFoot();
  info.sex = foot.GetSex();
  info.date = foot.GetDate();
  info.insertDate = insertDate;
  info.fabInfo = foot.GetFabInfo();
  info.footNumber = foot.GetLocalFootNumber();
  std::string comment = foot.GetCommentString();
  // 65,535 is the most the 16-bit length can hold. Without the cut a comment of 70,000 bytes would
  // be announced as 4,464.
  comment.resize(std::min<std::size_t>(comment.size(), 0xFFFF));
  info.commentLength = static_cast<uint16_t>(comment.size());
  // The report is given a pointer into the local string, so the string must not be resized after
  // this and has to live until the bytes are taken at the end.
  info.comment = comment.empty() ? nullptr : comment.data();
  std::unique_ptr<CBufferReport> report;
  if (extended) {
    auto ex = std::make_unique<CClientFootReportEx>(info);
    ex->SetStyle(customer.GetStyle().c_str());
    ex->SetThickness(foot.GetThickness());
    ex->SetScanSite(foot.GetScanSiteName().c_str());
    report = std::move(ex);
  } else {
    report = std::make_unique<CClientFootReport>(info);
  }
  AppendArray(out, report->GetBuffer(), static_cast<unsigned long>(report->GetBufferSize()));
}

// Collects reports up to the limit; answers the reply.
class ReportCollector {
 public:
  ReportCollector(bool extended, std::size_t limit) : extended_(extended), limit_(limit) {}
  // False once the limit is reached.
  bool Add(CCustomer& customer, CFoot& foot, int32_t insertDate) {
    // The limit is tested when a further report arrives, not when the last one fits. With limit 2,
    // two reports answer code 64 and only a third sets cut_ and makes it 65.
    if (count_ == limit_) {
      cut_ = true;
      return false;
    }
    AppendReport(payload_, customer, foot, insertDate, extended_);
    ++count_;
    return true;
  }
  Bytes Reply() const { return BuildReply(cut_ ? kReplyBufferAtMax : kReplyOK, "", payload_); }

 private:
  bool extended_;
  std::size_t limit_;
  std::size_t count_ = 0;
  bool cut_ = false;
  Bytes payload_;
};

// Finds the customers first, then reads the feet of each by identifier. A customer without feet
// adds nothing to the reply.
Bytes ReportsOfCustomers(CClientDatabase& db, CSearchType& search, bool extended, std::size_t limit) {
  CSmartByteRecordList customers;
  search.PerformSearch(db, customers);
  ReportCollector reports(extended, limit);
  for (POSITION pos = customers.GetHeadPosition(); pos != nullptr;) {
    // The cast is unchecked, so the search passed in must be one that yields customers. GetNext
    // also moves pos on, which is why the loop header has no step.
    auto* customer = static_cast<CCustomer*>(customers.GetNext(pos));
    const CString id = customer->GetIDString();
    CAllFeetByIdSearch byId(id.c_str());
    CSmartByteRecordList feet;
    db.RetrieveMatchingFeetWithComponents(byId, feet);
    for (POSITION f = feet.GetHeadPosition(); f != nullptr;) {
      auto* foot = static_cast<CFoot*>(feet.GetNext(f));
      // Returning here leaves both loops at once, so no more feet are read after the limit is hit.
      if (!reports.Add(*customer, *foot, InsertDateOf(db, id, foot->GetLocalFootNumber()))) return reports.Reply();
    }
  }
  return reports.Reply();
}

// Reports of the feet stored from..to (to < 0: no end).
Bytes ReportsByInsertion(CClientDatabase& db, long from, long to, bool extended, std::size_t limit) {
  CFootDateSearch byTime(from, true);
  CSmartByteRecordList dates;
  // Tasks 35 and 86 pass -1. A second number of FF FF FF FF in task 55 or 89 is also read as -1
  // and leaves the end open in the same way.
  if (to < 0) {
    db.RetrieveMatchingInsertions(byTime, dates);
  } else {
    db.RetrieveSpanMatchingInsertions(byTime, to, dates);
  }
  // Several feet often belong to one customer, so each customer found is kept for the length of
  // the call and read only once.
  std::map<CString, std::unique_ptr<CCustomer>> customers;
  ReportCollector reports(extended, limit);
  for (POSITION pos = dates.GetHeadPosition(); pos != nullptr;) {
    auto* date = static_cast<CFootDateNumber*>(dates.GetNext(pos));
    const CString id = date->GetIDString();
    // The reference points into the map, so the reset below fills the entry itself. An entry that
    // stays null is looked up again for the next foot with that identifier.
    auto& customer = customers[id];
    if (customer == nullptr) {
      CCustomerByIdSearch byId(id.c_str());
      customer.reset(db.RetrieveExactCustomer(byId));
    }
    CUniqueFootByNumIdSearch byNumber(id.c_str(), date->GetFootNumber());
    std::unique_ptr<CFoot> foot(db.RetrieveExactFoot(byNumber));
    // An insertion whose customer or foot cannot be retrieved is passed over and does not count
    // towards the limit.
    if (customer == nullptr || foot == nullptr) continue;
    if (!reports.Add(*customer, *foot, date->GetInsertDateVal())) break;
  }
  return reports.Reply();
}

Bytes CustomerImages(CClientDatabase& db, CSearchType& search, std::size_t limit) {
  CSmartByteRecordList customers;
  search.PerformSearch(db, customers);
  Bytes payload;
  std::size_t count = 0;
  // The count rises only after an image has been appended. With five matches and limit 3 the loop
  // ends at 3, and 3 < 5 gives code 65; with exactly three matches it gives 64.
  for (POSITION pos = customers.GetHeadPosition(); pos != nullptr && count < limit; ++count) {
    unsigned long size = 0;
    AppendArray(payload, customers.GetNext(pos)->CopyBuffer(size), size);
    payload.push_back(0);
  }
  return BuildReply(count < static_cast<std::size_t>(customers.GetCount()) ? kReplyBufferAtMax : kReplyOK, "",
                    payload);
}

Bytes CustomerWithFeet(CClientDatabase& db, const std::string& id) {
  CCustomerByIdSearch byId(id.c_str());
  std::unique_ptr<CCustomer> customer(db.RetrieveExactCustomer(byId));
  if (customer == nullptr) return BuildReply(kReplyOK, "", {});
  CAllFeetByIdSearch feetOf(customer->GetIDString().c_str());
  CSmartByteRecordList feet;
  db.RetrieveMatchingFeetWithComponents(feetOf, feet);
  // RemoveHead takes the foot out of the list, so it has a single owner at a time: the customer
  // once InsertComponent accepts it, otherwise this loop, which deletes it.
  while (!feet.IsEmpty()) {
    auto* foot = static_cast<CFoot*>(feet.RemoveHead());
    foot->SetRemoteFootNumber(foot->GetLocalFootNumber());
    if (!customer->InsertComponent(foot)) delete foot;
  }
  Bytes payload;
  unsigned long size = 0;
  // Taken only after all feet are attached and numbered, because the buffer is built from the tree
  // as it stands at that moment.
  AppendArray(payload, customer->GetCompleteBuffer(size), size);
  return BuildReply(kReplyOK, "", payload);
}

bool CustomerExists(CClientDatabase& db, const CString& id) {
  CCustomerByIdSearch byId(id.c_str());
  return std::unique_ptr<CCustomer>(db.RetrieveExactCustomer(byId)) != nullptr;
}

// The kinds differ in what happens to a customer. kAdd always inserts, kAddOrOverwrite overwrites
// one that exists, and both update kinds always overwrite. kAddFeet leaves an existing customer
// untouched and inserts an absent one. For feet, only kUpdate overwrites, and kUpdateCustomers
// refuses them.
enum class WriteKind { kAdd, kAddOrOverwrite, kUpdate, kUpdateCustomers, kAddFeet };

// Stores what the records say in one transaction; a refusal undoes it all.
Bytes Write(CClientDatabase& db, const Bytes& payload, WriteKind kind) {
  if (payload.empty()) return Refuse("no records");
  CSmartByteRecordList records(payload.data(), static_cast<unsigned long>(payload.size()));
  // The whole payload is parsed before the transaction starts, so unreadable records are refused
  // without touching the database.
  if (records.WasError() || records.IsEmpty()) return Refuse("records unreadable");

  // Every return below that comes before Commit abandons the work, so all stores have to happen
  // while this object is alive and ahead of the commit.
  CClientDatabase::CWriteTransaction transaction(db);
  if (transaction.Status() != 0) return Refuse("database busy");
  int stored = 0;
  Bytes footNumbers;
  // Returns an empty string on success and otherwise the reason for the refusal. It also adds to
  // stored and footNumbers, for feet inside a customer and for feet sent alone.
  const auto storeFoot = [&](CFoot& foot) -> std::string {
    if (!CustomerExists(db, foot.GetIDString())) return "no customer " + foot.GetIDString();
    // In an update the foot number decides: 12 must name an existing foot and overwrites it, while
    // 0 or less falls through to InsertFoot and adds a new one.
    if (kind == WriteKind::kUpdate && foot.GetLocalFootNumber() > 0) {
      CUniqueFootByNumIdSearch byNumber(foot.GetIDString().c_str(), foot.GetLocalFootNumber());
      std::unique_ptr<CFoot> current(db.RetrieveExactFoot(byNumber));
      if (current == nullptr) return "no foot " + foot.GetIDString();
      if (db.OverWriteFoot(foot) != 0) return "foot not stored";
    } else if (kind == WriteKind::kUpdateCustomers) {
      // This also refuses a customer that carries feet, and the change already made to that
      // customer is undone with the rest.
      return "not a customer";
    } else if (db.InsertFoot(foot) != 0) {
      return "foot not stored";
    }
    unsigned char number[4];
    // Read after the store, so the reply gives the number the foot holds once it is in the
    // database. Each foot adds four bytes, in the order stored.
    byteimage::PutI32(number, foot.GetLocalFootNumber());
    footNumbers.insert(footNumbers.end(), number, number + 4);
    ++stored;
    return "";
  };

  for (POSITION pos = records.GetHeadPosition(); pos != nullptr;) {
    CByteRecord* record = records.GetNext(pos);
    std::string failure;
    if (record->GetTypeId() == kCustomerType) {
      auto& customer = static_cast<CCustomer&>(*record);
      // Looked up before the customer is written, since afterwards the answer would no longer show
      // whether it was there already.
      const bool exists = CustomerExists(db, customer.GetIDString());
      short code = 0;
      if (kind == WriteKind::kAddFeet) {
        code = exists ? 0 : db.InsertCustomer(customer);
      } else if (kind == WriteKind::kUpdate || kind == WriteKind::kUpdateCustomers ||
                 (kind == WriteKind::kAddOrOverwrite && exists)) {
        code = db.SetCurrentOverwriteCustomer(customer);
      } else {
        code = db.InsertCustomer(customer);
      }
      if (code != 0) return Refuse(mfc::FormatString("customer %s not stored (%d)", customer.GetIDString().c_str(), code));
      if (kind != WriteKind::kAddFeet) ++stored;
      CSmartByteRecordList* feet = customer.GetComponentList();
      // The customer is stored ahead of its feet because storeFoot refuses a foot whose customer
      // is not in the database. The first failure ends the loop.
      for (POSITION f = feet->GetHeadPosition(); f != nullptr && failure.empty();) {
        failure = storeFoot(static_cast<CFoot&>(*feet->GetNext(f)));
      }
    } else if (record->GetTypeId() == kFootType) {
      failure = storeFoot(static_cast<CFoot&>(*record));
    } else {
      failure = "not a customer or foot";
    }
    if (!failure.empty()) return Refuse(failure);
  }
  if (transaction.Commit() != 0) return Refuse("not committed");
  if (kind == WriteKind::kAddFeet) return BuildReply(kReplyOK, "Feet stored", footNumbers);
  // Customers and feet are counted together: adding one customer with two feet answers "3
  // record(s) stored".
  return BuildReply(kReplyOK, "", TextPayload(mfc::FormatString("%d record(s) stored", stored)));
}

Bytes DeleteFoot(CClientDatabase& db, const Bytes& payload) {
  // Four bytes of number and at least one of identifier.
  if (payload.size() < 5) return Refuse("no foot named");
  const int32_t number = byteimage::GetI32(payload.data());
  std::string id(payload.begin() + 4, payload.end());
  // Accepts a padded identifier: "A12" followed by zeros or blanks becomes "A12". Without a zero
  // byte, find returns npos and the whole text is kept.
  id = mfc::TrimRight(id.substr(0, id.find('\0')));
  CUniqueFootByNumIdSearch byNumber(id.c_str(), number);
  if (db.DeleteFoot(byNumber) != 0) return Refuse("no such foot");
  return BuildReply(kReplyOK, "", TextPayload("Foot deleted"));
}

long NumberAt(const Bytes& payload, std::size_t offset) {
  // A payload that is too short reads as 0 rather than failing. Task 55 with only four bytes
  // therefore gets the end 0, which is not the open end that a negative number means.
  return payload.size() >= offset + 4 ? byteimage::GetI32(payload.data() + offset) : 0;
}

}  // namespace

Bytes TestDataService::Answer(uint16_t taskCode, const Bytes& payload) {
  std::size_t limit;
  {
    std::lock_guard<std::mutex> hold(lock_);
    // Copied once, so a change of the limit during a long search applies from the next request on.
    // The database itself is used without the lock.
    limit = resultLimit_;
  }
  CClientDatabase& db = *database_;
  const std::string text = PayloadString(payload);
  switch (taskCode) {
    case 51: {
      CAllCustomerByIdSearch search(text.c_str());
      return CustomerImages(db, search, limit);
    }
    case 50:
      // The temporary search lives until the end of the full expression, so it is still valid
      // while CustomerImages runs.
      return CustomerImages(db, *NameSearch(text), limit);
    case 60: {
      CAllCustomerByPhoneSearch search(text.c_str());
      return CustomerImages(db, search, limit);
    }
    case 38:
      return CustomerWithFeet(db, text);
    case 39:
    case 85: {
      CAllCustomerByIdSearch search(text.c_str());
      // Codes that share a search differ only in the report format, and comparing the task code
      // again picks the extended one.
      return ReportsOfCustomers(db, search, taskCode == 85, limit);
    }
    case 37:
    case 40:
    case 87:
      return ReportsOfCustomers(db, *NameSearch(text), taskCode == 87, limit);
    case 35:
    case 86:
      return ReportsByInsertion(db, NumberAt(payload, 0), -1, taskCode == 86, limit);
    case 55:
    case 89:
      return ReportsByInsertion(db, NumberAt(payload, 0), NumberAt(payload, 4), taskCode == 89, limit);
    case 34:
    case 100:
      return Write(db, payload, WriteKind::kAdd);
    case 64:
      return Write(db, payload, WriteKind::kAddOrOverwrite);
    case 33:
    case 101:
      return Write(db, payload, WriteKind::kUpdate);
    case 54:
      return Write(db, payload, WriteKind::kUpdateCustomers);
    case 52:
      return Write(db, payload, WriteKind::kAddFeet);
    case 53:
      return DeleteFoot(db, payload);
    case 240:
      // The ping is answered with its own code 240, not with kReplyOK as the other successful
      // tasks are.
      return BuildReply(taskCode, "", TextPayload("Data service ready"));
    default:
      // Codes such as 22 or 57 end here unless a script has caught them earlier in Converse.
      return Refuse(mfc::FormatString("task %u not served", static_cast<unsigned>(taskCode)));
  }
}

}  // namespace corvane_test
