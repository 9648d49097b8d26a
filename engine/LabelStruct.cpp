/*
 * Turns the values of an item into the texts of its label and builds the key by which labels are
 * ordered. The setters keep only formatted text, so ordering compares characters and not values:
 * size "10" comes before "9", and dates compare by day first. The list part creates records from a
 * number and an identifier format.
 */
#include "engine/LabelStruct.h"

#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "kabrin/Time32.h"
#include "mfc/AsciiText.h"
#include "mfc/StringFormat.h"

void LABEL_STRUCT::SetShoeSize(short size) { texts[SHOE_SIZE] = mfc::FormatString("%d", size); }

void LABEL_STRUCT::SetThickness(short tenthsMM) {
  const float millimetres = static_cast<float>(tenthsMM) * 0.1f;
  texts[THICKNESS] = mfc::FormatString("%1.2f", static_cast<double>(millimetres));
}

void LABEL_STRUCT::SetGender(short sex) { texts[GENDER] = CString(1, sex != 0 ? 'F' : 'M'); }

void LABEL_STRUCT::SetCreatedDate(int32_t time) { texts[CREATED_DATE] = FormatDate(time); }

void LABEL_STRUCT::SetShipDate(int32_t time) { texts[SHIP_DATE] = FormatDate(time); }

void LABEL_STRUCT::SetSide(short side) { texts[SIDE] = CString(1, side != 0 ? 'R' : 'L'); }

CString LABEL_STRUCT::FormatDate(int32_t time) {
  const CTime32 when(time);
  // Two digits are a minimum width, so the year appears in full: "07-03-2009".
  return mfc::FormatString("%02d-%02d-%02d", when.GetDay(), when.GetMonth(), when.GetYear());
}

void LABEL_STRUCT::SetDummy() {
  texts[ID] = "00-0000000";
  texts[FIRST_NAME] = "Dummy";
  texts[LAST_NAME] = "Label";
  texts[COVERING] = "COVER";
  texts[DENSITY] = "DENSITY";
  SetShoeSize(10);
  // Any non-zero value gives "F", so 2 does as well.
  SetGender(2);
  SetSide(0);
  SetThickness(16);
  // One clock reading serves both dates, so they cannot fall on different days around midnight.
  const int32_t now = CTime32::GetCurrentTime().GetTime();
  SetShipDate(now);
  SetCreatedDate(now);
  texts[CREATED_DATE] = texts[SHIP_DATE];
}

CString LABEL_STRUCT::GetSortKey() const {
  // This order differs from the enum's: style follows density, and side precedes shoe size.
  static constexpr Field kOrder[] = {ID,   FIRST_NAME, LAST_NAME, COVERING,     DENSITY,   STYLE,
                                     SIDE, SHOE_SIZE,  THICKNESS, GENDER, CREATED_DATE, SHIP_DATE};
  CString key;
  for (Field field : kOrder) {
    for (char c : texts[field]) {
      if (c == '\n' || c == ' ' || c == '\t') continue;
      key.push_back(mfc::ToUpperAscii(c));
    }
  }
  return key;
}

bool LABEL_STRUCT::IsLessOrEqual(const LABEL_STRUCT& other) const {
  // Comparing a record with itself needs no keys. Different records with equal keys answer true in
  // both directions.
  if (this == &other) return true;
  return !(GetSortKey().compare(other.GetSortKey()) > 0);
}


bool CSmartLabelStructList::AddFormatted(const char* format, long number) {
  // The format is checked before a record is made, so a refused one leaves the list unchanged.
  const std::optional<std::string> id = mfc::FormatInteger(format, number);
  if (!id) return false;
  auto record = std::make_unique<LABEL_STRUCT>();
  record->texts[LABEL_STRUCT::ID] = *id;
  record->SetCreatedDate(-1);
  // Releasing the pointer hands the record to the list, which owns its records by default.
  AddAtTail(record.release());
  return true;
}
