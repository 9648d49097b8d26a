/*
 * Builds the key bytes for lookups of customers, feet and foot-date records, and runs those
 * lookups. The constructors cut or pad their text into the key area of CKeyAreaSearch and name the
 * index the bytes belong to. A plain search hands itself to the database, which fills the caller's
 * list. The foot-date searches take two stages: they collect foot-date records in a list of their
 * own, and BuildCustomerRecordList then turns these into customers, building an ID search or a
 * foot-number search per record as needed.
 */
#include "recorddb/ClientSearches.h"

#include <algorithm>

#include "mfc/ByteOrder.h"
#include "recorddb/ClientDatabase.h"
#include "recorddb/ClientRecordFiles.h"
#include "recorddb/Customer.h"
#include "recorddb/Foot.h"
#include "recorddb/FootDateNumber.h"
#include "recorddb/SmartByteRecordList.h"
#include "recorddb/ByteRecordContainers.h"
#include "recorddb/TreeUtilities.h"

namespace {

constexpr int kIdWidth = 50;
constexpr unsigned char kBlank = ' ';

// Copies at most width characters of text to key; the copied length.
short CopyCut(unsigned char* key, const char* text, int width) {
  if (text == nullptr) return 0;
  // Text beyond width is cut and no terminating zero is written: an 18-character phone with width
  // 15 copies 15 bytes.
  const std::size_t length = strnlen(text, static_cast<std::size_t>(width));
  std::memcpy(key, text, length);
  return static_cast<short>(length);
}

void PadId(unsigned char* key, const char* id) {
  // The blanks must go in first, because CopyCut pads nothing: "A12" becomes three characters and
  // 47 blanks.
  std::memset(key, kBlank, kIdWidth);
  CopyCut(key, id, kIdWidth);
}

void PutFootNumber(unsigned char* key, long number) {
  byteimage::PutI32(key, static_cast<std::int32_t>(number));
}

}  // namespace

short CSearchType::PerformSearch(CClientDatabase& db, CSmartByteRecordList& out) {
  return db.RetrieveMatchingCustomers(*this, out);
}

CCustomerByIdSearch::CCustomerByIdSearch(const char* id) : CKeyAreaSearch(1, 0) { PadId(key_, id); }

CAllCustomerByIdSearch::CAllCustomerByIdSearch(const char* idPrefix)
    : CKeyAreaSearch(1, 0), length_(CopyCut(key_, idPrefix, kIdWidth)) {}

CAllCustomerByPhoneSearch::CAllCustomerByPhoneSearch(const char* phone)
    : CKeyAreaSearch(3, 0), length_(CopyCut(key_, phone, 15)) {}

CAllCustomerByNameSearch::CAllCustomerByNameSearch(const char* last, const char* first)
    : CKeyAreaSearch(2, 0), length_(0) {
  // Without a first name the last name stays unpadded, so that its length makes the key a prefix.
  if (first == nullptr || first[0] == 0) {
    length_ = CopyCut(key_, last, 31);
    return;
  }
  // The blanks keep the first name at offset 31 whatever the last name's length: "Heron" and "Ka"
  // give 5 + 26 + 2 = 33 key bytes.
  std::memset(key_, kBlank, 31);
  CopyCut(key_, last, 31);
  length_ = static_cast<short>(31 + CopyCut(key_ + 31, first, 31));
}

CAllFeetByIdSearch::CAllFeetByIdSearch(const char* id) : CKeyAreaSearch(1, 0) { PadId(key_, id); }

CUniqueFootByNumIdSearch::CUniqueFootByNumIdSearch(const char* id, long footNumber) : CKeyAreaSearch(2, 0) {
  PutFootNumber(key_, footNumber);
  PadId(key_ + 4, id);
}

CString CUniqueFootByNumIdSearch::GetIDString() const {
  CString id(reinterpret_cast<const char*>(key_ + 4), kIdWidth);
  const std::size_t end = id.find_last_not_of(' ');
  // A key with nothing but blanks has no last character to find, and gives an empty ID.
  id.resize(end == CString::npos ? 0 : end + 1);
  return id;
}

long CUniqueFootByNumIdSearch::GetFootNumber() const { return KeyFootNumber(key_); }

CFootDateSearch::CFootDateSearch(long time, bool withFeet)
    : CKeyAreaSearch(2, 0), keyLength_(16), withFeet_(withFeet) {
  CTreeUtilities().PrepFootDateSearch(key_, time);
}

CFootDateSearch::CFootDateSearch(const unsigned char* key, short length)
    : CKeyAreaSearch(3, 0), keyLength_(54), withFeet_(false) {
  // A short key is filled up with blanks and a long one cut to 54 bytes; a null key leaves blanks
  // only.
  std::memset(key_, kBlank, 54);
  if (key != nullptr && length > 0) std::memcpy(key_, key, static_cast<std::size_t>(std::min<short>(length, 54)));
}

short CFootDateSearch::PerformSearch(CClientDatabase& db, CSmartByteRecordList& out) {
  CSmartByteRecordList footDates;
  const short code = db.RetrieveMatchingInsertions(*this, footDates);
  // On a nonzero code out is left as it was.
  if (code == 0) BuildCustomerRecordList(db, footDates, out);
  return code;
}

CFootDateSpanSearch::CFootDateSpanSearch(long start, long end) : CFootDateSearch(start, false), end_(end) {}

short CFootDateSpanSearch::PerformSearch(CClientDatabase& db, CSmartByteRecordList& out) {
  CSmartByteRecordList footDates;
  const short code = db.RetrieveSpanMatchingInsertions(*this, end_, footDates);
  if (code == 0) BuildCustomerRecordList(db, footDates, out);
  return code;
}

void CFootDateSearch::BuildCustomerRecordList(CClientDatabase& db, CSmartByteRecordList& footDates,
                                              CSmartByteRecordList& out) {
  if (footDates.IsEmpty()) return;
  CSmartIDToRecordMap customers(footDates.GetCount(), false);
  for (POSITION pos = footDates.GetHeadPosition(); pos != nullptr;) {
    CByteRecord* record = footDates.GetNext(pos);
    // The cast below is unchecked, so records of another type must be passed over first.
    if (record->GetTypeId() != kFootDateNumberType) continue;
    auto* footDate = static_cast<CFootDateNumber*>(record);
    const CString id = footDate->GetIDString();

    CParentByteRecord* known = id.empty() ? nullptr : customers.Find(id.c_str());
    CCustomer* customer = static_cast<CCustomer*>(known);
    // The first record of an ID fetches the customer and puts it in both the map and out; later
    // records with that ID then update the same object.
    if (customer == nullptr) {
      CCustomerByIdSearch byId(id.c_str());
      customer = db.RetrieveExactCustomer(byId);
      if (customer == nullptr) continue;
      customers.Insert(id.c_str(), customer);
      out.AddTail(customer);
      if (!withFeet_) customer->SetAddress(footDate->GetInsertDatestring().c_str());
    } else if (!withFeet_ && footDate->GetInsertDatestring() > customer->GetAddress()) {
      customer->SetAddress(footDate->GetInsertDatestring().c_str());
    }

    if (withFeet_) {
      CUniqueFootByNumIdSearch byNumber(id.c_str(), footDate->GetFootNumber());
      CFoot* foot = db.RetrieveExactFoot(byNumber);
      // A foot the customer turns down still belongs to this method, so it is deleted here.
      if (foot != nullptr && !customer->InsertComponent(foot)) delete foot;
    }
  }
  customers.Flush();  // the map does not own the customers
}
