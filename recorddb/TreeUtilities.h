#pragma once
// Times to and from the 16-character key fields of the foot-date index: the
// decimal seconds since 1970, right-aligned in spaces, no zero byte.

#include "mfc/MfcTypes.h"

class CTreeUtilities {
 public:
  // The first length characters as text, leading white space skipped, read
  // as a decimal number; 0 when there is none.
  long BufferToTime(const char* text, int length);
  // The same for a zero-ended text.
  long BytesToTime(unsigned char* text);
  // 16 spaces with the text at the right end (its first 16 characters when longer).
  void DateStringToBuffer(unsigned char* field, const char* text);
  // 16 spaces with the decimal time at the right end; always true.
  bool PrepFootDateSearch(unsigned char* field, long time);
  // The time three hours on, as "%a %b %d %H:%M:%S %Y"; the argument stays.
  CString AdjustedImportedTime(long& time);
  void AdjustTimeForImport(long& time);
  void AdjustTimeForExport(long& time);
};
