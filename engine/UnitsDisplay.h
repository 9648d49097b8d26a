#pragma once
// The units display: the one-line description of a tile's foot, "id  first
// last  date side size  length unit", in millimetres (CMetricUnitsDisplay)
// or inches (CEnglishUnitsDisplay). Lengths come in tenths of a millimetre;
// the date is the foot's 32-bit time shown as the C library's ctime text in
// local time. Numbers are formatted without the process locale.
//
// The process-wide instance is metric; nothing in the system makes the inch
// display the instance, and the instance lives until the process ends.

#include <cstdint>

#include "mfc/MfcTypes.h"

class CCustomer;
class CFoot;

class CUnitsDisplay {
 public:
  virtual ~CUnitsDisplay() = default;

  // The line for the foot's identifier, the customer's first and last name
  // and the foot's date, side and size, with the tile's size.
  virtual CString FormatItemLine(CCustomer& customer, CFoot& foot, long width, long length);
  // The line itself; the width is not shown. Side 0 is the left foot.
  virtual CString FormatLine(const char* id, const char* firstName, const char* lastName, int32_t date, short side,
                             short size, long width, long length) = 0;
  // Answers an empty text in both displays; nothing calls it.
  virtual CString FormatPair(long first, long second);

  // The process-wide display, made on first use.
  static CUnitsDisplay* GetReference();
  // Replaces the process-wide display by a new metric one.
  static void CreateInstance();

 protected:
  CUnitsDisplay() = default;
  CUnitsDisplay(const CUnitsDisplay&) = default;
  CUnitsDisplay& operator=(const CUnitsDisplay&) = default;

  // The fields before the length: "id  first last  date side size"; the date
  // text without its line feed.
  static CString FormatFields(const char* id, const char* firstName, const char* lastName, int32_t date, short side,
                              short size);
};

class CMetricUnitsDisplay : public CUnitsDisplay {
 public:
  // ...  "254.3 mm" for 2543 tenths.
  CString FormatLine(const char* id, const char* firstName, const char* lastName, int32_t date, short side,
                     short size, long width, long length) override;
};

class CEnglishUnitsDisplay : public CUnitsDisplay {
 public:
  // ...  "10.01 inches" for 2543 tenths.
  CString FormatLine(const char* id, const char* firstName, const char* lastName, int32_t date, short side,
                     short size, long width, long length) override;
};
