#pragma once
// The named fonts of labels and reports: a process-wide table from a short
// name ("BoldArial", "Code39HalfInch"...) to a logical font, from which the
// drawing code creates the font it draws with. Filled with ten fixed entries
// on first use:
//
//   name                face            height weight out q  pitch+family
//   "Code39HalfInch"    Code39HalfInch  -24    500    3   2  2
//   "SmallArial"        Arial           -10    500    3   2  2
//   "SmallArialBold"    Arial           -10    600    3   2  2
//   "SmallerArialBold"  Arial            -9    600    3   2  2
//   "BoldArial"         Arial           -12    600    3   2  0x22
//   "Arial"             Arial           -12    500    3   2  0x22
//   "MS Sans Serif"     MS Sans Serif   -11    500    1   2  0x22
//   "Big MS Sans Serif" MS Sans Serif   -11    600    1   2  0x22
//   "Tahoma"            Tahoma          -16    400    1   2  0x22
//   "Lucida Console"    Lucida Console  -16      0    1   2  0x22
//
// Heights are logical units of the context that draws (labels draw under
// MM_LOENGLISH, so -24 is 0.24 inch). Names are case-sensitive. The table
// owns its logical fonts; a replaced or removed entry is freed. Every
// operation holds the table's lock (re-entrant, so Reset refills under it).
// A pointer Lookup hands out stays the table's and stays valid while the
// entry is not replaced or removed, which the program never does.

#include <memory>

#include "containers/SmartStringToPtrMap.h"
#include "mfc/CriticalSection.h"
#include "mfc/MfcTypes.h"
#include "mfcgui/LogFont.h"

class CLogFontMap {
 public:
  // The process-wide table, filled with the fixed entries on first use.
  static CLogFontMap& GetReference();

  // A table filled with the fixed entries.
  CLogFontMap();
  virtual ~CLogFontMap() = default;
  CLogFontMap(const CLogFontMap&) = delete;
  CLogFontMap& operator=(const CLogFontMap&) = delete;

  // The entry of the name; null for a null, empty or unknown name.
  LOGFONT* Lookup(const char* name);
  // Stores the font under the name when both are given and the name has at
  // least two characters, replacing (and freeing) an entry of that name.
  // The table takes the font over only when it stores it: logFont is moved
  // from then, and otherwise still holds the caller's font.
  bool Add(const char* name, std::unique_ptr<LOGFONT>&& logFont);
  // The same under the font's own face name, when that is not empty.
  bool Add(std::unique_ptr<LOGFONT>&& logFont);
  // Adds the ten fixed entries, in the order of the table above.
  void FillDefaults();
  // Removes every entry, then adds the fixed entries again.
  void Reset();
  // Appends the name of every entry that has a font, in the table's order
  // (ascending bytes of the names).
  void GetNames(CStringArray& names);

 private:
  CCriticalSection m_lock;
  CSmartStringToPtrMap<LOGFONT> m_fonts{10, true};
};
