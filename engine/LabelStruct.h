#pragma once
// The data of one item label: twelve texts filled from an item's foot and
// customer, and the owning list the label commands collect them in.
//
// Texts, by index: 0 item identifier, 1 first name, 2 last name, 3 style,
// 4 covering, 5 density (all set by the caller), then the formatted ones:
// 6 shoe size "%d", 7 thickness "%1.2f" of tenths x 0.1f, 8 gender "F" for a
// non-zero value else "M", 9 created date and 10 ship date "%02d-%02d-%02d"
// of day, month and full year (local time), 11 side "R" for a non-zero value
// else "L". Numbers are formatted without the locale.
//
// The sort key joins the texts in the order 0, 1, 2, 4, 5, 3, 11, 6, 7, 8,
// 9, 10, drops every line feed, blank and tab and upper-cases the rest, so
// records that differ only in blanks or letter case sort as equal.

#include <cstdint>

#include "containers/SmartPtrList.h"
#include "mfc/MfcTypes.h"

struct LABEL_STRUCT {
  enum Field {
    ID = 0,
    FIRST_NAME,
    LAST_NAME,
    STYLE,
    COVERING,
    DENSITY,
    SHOE_SIZE,
    THICKNESS,
    GENDER,
    CREATED_DATE,
    SHIP_DATE,
    SIDE,
    FIELD_COUNT
  };

  LABEL_STRUCT() = default;
  LABEL_STRUCT(const LABEL_STRUCT&) = default;
  LABEL_STRUCT& operator=(const LABEL_STRUCT&) = default;

  void SetShoeSize(short size);
  void SetThickness(short tenthsMM);
  void SetGender(short sex);
  void SetCreatedDate(int32_t time);
  void SetShipDate(int32_t time);
  void SetSide(short side);
  // The sample record of the label previews: "00-0000000", "Dummy",
  // "Label", covering "COVER", density "DENSITY", size 10, "F", "L", 1.60,
  // both dates today; the style stays empty.
  void SetDummy();

  CString GetSortKey() const;
  // True for the same record; otherwise true unless this record's sort key
  // compares greater (bytes, case-sensitive) than the other's.
  bool IsLessOrEqual(const LABEL_STRUCT& other) const;

  // The day-month-year text of a 32-bit time value.
  static CString FormatDate(int32_t time);

  CString texts[FIELD_COUNT];
};

// An owning list of label records (block size 10 in its original form; the
// list underneath allocates per node).
class CSmartLabelStructList : public CSmartPtrList<LABEL_STRUCT> {
 public:
  explicit CSmartLabelStructList(bool owning = true) : CSmartPtrList<LABEL_STRUCT>(owning) {}

  // Appends a record whose identifier is the format applied to the number
  // and whose created date is the time value -1. The format must hold
  // exactly one integer conversion (d, i, u, x or X, with flags, width and
  // the length modifiers l or ll) besides any "%%"; any other format appends
  // nothing and answers false.
  bool AddFormatted(const char* format, long number);
};
