/*
 * Holds one fixed-size record and moves it between a plain struct and an 86-byte stored form. Both
 * times are kept as decimal text, so the numeric setters and getters convert through the byteimage
 * date helpers. CreateData and CopyBuffer are the reading and writing halves and must agree on one
 * order: identifier, scan date, insert date, number. GetData and SetData bypass that form and copy
 * the struct whole.
 */
#include "recorddb/FootDateNumber.h"

#include <time.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "kabrin/Time32.h"
#include "mfc/StringFormat.h"
#include "recorddb/ByteImage.h"
#include "recorddb/Foot.h"

CFootDateNumber::CFootDateNumber(int32_t footDate, int32_t insertDate, const char* id, int32_t footNumber)
    : CLeafByteRecord(kFootDateNumberType, kImageBytes) {
  byteimage::SetDateField(fields_.Date, footDate);
  byteimage::SetDateField(fields_.InsertDate, insertDate);
  byteimage::SetFieldText(fields_.ID, id);
  fields_.FootNumber = footNumber;
}

// The temporary string from GetIDString lives until the delegated constructor returns, so its
// c_str() pointer stays valid while the text is copied.
CFootDateNumber::CFootDateNumber(CFoot& foot)
    : CFootDateNumber(foot.GetDate(), CTime32::GetCurrentTime().GetTime(), foot.GetIDString().c_str(),
                      foot.GetLocalFootNumber()) {}

CFootDateNumber::CFootDateNumber(const unsigned char* stored) : CLeafByteRecord(kFootDateNumberType, kImageBytes) {
  // Inside a constructor this virtual call resolves to this class's CreateData; fields_ has
  // already been zeroed by its member initializer.
  CreateData(stored);
}

CFootDateNumber::CFootDateNumber(const db_FootDate& fields)
    : CLeafByteRecord(kFootDateNumberType, kImageBytes), fields_(fields) {}

void CFootDateNumber::CreateData(const unsigned char* stored) {
  byteimage::Reader r(stored, kStoredBytes);
  r.Chars(fields_.ID);
  r.Chars(fields_.Date);
  r.Chars(fields_.InsertDate);
  fields_.FootNumber = r.I32();
}

void CFootDateNumber::SetInsertDate(int32_t time) { byteimage::SetDateField(fields_.InsertDate, time); }

int32_t CFootDateNumber::GetFootDateVal() const { return byteimage::DateFieldValue(fields_.Date); }
int32_t CFootDateNumber::GetInsertDateVal() const { return byteimage::DateFieldValue(fields_.InsertDate); }
CString CFootDateNumber::GetFootDatestring() const { return byteimage::FieldText(fields_.Date); }
CString CFootDateNumber::GetInsertDatestring() const { return byteimage::FieldText(fields_.InsertDate); }

CString CFootDateNumber::GetIDString() const { return byteimage::FieldText(fields_.ID); }

void CFootDateNumber::SetIDString(const CString& id) { byteimage::SetFieldText(fields_.ID, id.c_str()); }

unsigned char* CFootDateNumber::CopyBuffer(unsigned long& size) {
  size = kStoredBytes;
  unsigned char* out = NewImageArray(size);
  std::memcpy(out, fields_.ID, sizeof fields_.ID);
  // The offsets follow from the field widths: 50 for the identifier, then 16 for each date, which
  // puts the number at 50 + 16 + 16 = 82 and the end at 86.
  byteimage::PutDateText(out + 50, GetFootDatestring());
  byteimage::PutDateText(out + 66, GetInsertDatestring());
  byteimage::PutI32(out + 82, fields_.FootNumber);
  return out;
}


void CFootDateNumber::GetData(void* out) { *static_cast<db_FootDate*>(out) = fields_; }

// The pointer must lead to a complete db_FootDate, because nothing here can check its type or
// size.
void CFootDateNumber::SetData(void* in) { fields_ = *static_cast<const db_FootDate*>(in); }

namespace {

// The C library's 24-character calendar text of a local time.
CString CalendarText(int32_t time) {
  const time_t value = time;
  char text[64] = {};
  if (ctime_r(&value, text) == nullptr) return CString();
  return text;
}

CString Without(CString text, const char* unwanted) {
  // strchr also finds the terminating zero of its search string, so the test for c != 0 keeps a
  // zero character from counting as unwanted.
  text.erase(std::remove_if(text.begin(), text.end(), [&](char c) { return std::strchr(unwanted, c) != nullptr && c != 0; }),
             text.end());
  return text;
}

}  // namespace

CString CFootDateNumber::InfoString() {
  CString text = Without(mfc::FormatString("%s, %ld, %s", GetIDString().c_str(), static_cast<long>(fields_.FootNumber),
                                           CalendarText(GetFootDateVal()).c_str()),
                         "\n\r");
  // ctime_r ends its text with a newline; the first was stripped above, and this one goes in the
  // final pass.
  text += CalendarText(GetInsertDateVal());
  return Without(text, "\n\t");
}
