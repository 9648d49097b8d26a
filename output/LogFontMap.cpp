// The named font table.

#include "output/LogFontMap.h"

#include <cstring>

namespace {

// Keeps logical fonts by name and fills the table from a constant array. FillDefaults turns each
// array row into a LOGFONT of its own and passes it to Add, which hands ownership to the map; the
// constructor and Reset both fill the table this way. Methods call one another while holding the
// lock, so it has to be re-entrant.
struct FixedFont {
  const char* name;
  const char* face;
  int32_t height;
  int32_t weight;
  uint8_t outPrecision;
  uint8_t quality;
  uint8_t pitchAndFamily;
};

constexpr uint8_t kStroke = 3, kString = 1;
constexpr FixedFont kFixedFonts[] = {
    {"Code39HalfInch", "Code39HalfInch", -24, 500, kStroke, PROOF_QUALITY, VARIABLE_PITCH},
    {"SmallArial", "Arial", -10, 500, kStroke, PROOF_QUALITY, VARIABLE_PITCH},
    {"SmallArialBold", "Arial", -10, 600, kStroke, PROOF_QUALITY, VARIABLE_PITCH},
    {"SmallerArialBold", "Arial", -9, 600, kStroke, PROOF_QUALITY, VARIABLE_PITCH},
    {"BoldArial", "Arial", -12, 600, kStroke, PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS},
    {"Arial", "Arial", -12, 500, kStroke, PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS},
    {"MS Sans Serif", "MS Sans Serif", -11, 500, kString, PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS},
    {"Big MS Sans Serif", "MS Sans Serif", -11, 600, kString, PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS},
    {"Tahoma", "Tahoma", -16, 400, kString, PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS},
    {"Lucida Console", "Lucida Console", -16, 0, kString, PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS},
};

// Fields not set here, such as the width and the character set, stay zero.
std::unique_ptr<LOGFONT> MakeFixedFont(const FixedFont& fixed) {
  auto logFont = std::make_unique<LOGFONT>();
  logFont->lfHeight = fixed.height;
  logFont->lfWeight = fixed.weight;
  logFont->lfOutPrecision = fixed.outPrecision;
  logFont->lfQuality = fixed.quality;
  logFont->lfPitchAndFamily = fixed.pitchAndFamily;
  SetFaceName(*logFont, fixed.face);
  return logFont;
}

}  // namespace

CLogFontMap& CLogFontMap::GetReference() {
  static CLogFontMap table;
  return table;
}

CLogFontMap::CLogFontMap() { FillDefaults(); }

LOGFONT* CLogFontMap::Lookup(const char* name) {
  CSingleLock lock(m_lock);
  return m_fonts.Find(name);
}

bool CLogFontMap::Add(const char* name, std::unique_ptr<LOGFONT>&& logFont) {
  CSingleLock lock(m_lock);
  // The checks come before release, so a refused font stays with the caller; the null test has to
  // precede strlen.
  if (name == nullptr || !logFont || std::strlen(name) < 2) return false;
  m_fonts.Insert(name, logFont.release());
  return true;
}

bool CLogFontMap::Add(std::unique_ptr<LOGFONT>&& logFont) {
  CSingleLock lock(m_lock);
  if (!logFont) return false;
  // The name is a copy, so it stays valid when the font itself is handed on. A face of one
  // character passes here but is refused by the other Add.
  const CString face = GetFaceName(*logFont);
  if (face.empty()) return false;
  return Add(face.c_str(), std::move(logFont));
}

// On a table already in use this replaces entries with the fixed names and leaves others alone.
void CLogFontMap::FillDefaults() {
  CSingleLock lock(m_lock);
  for (const FixedFont& fixed : kFixedFonts) {
    // Entries named after their face go in under the face.
    if (std::strcmp(fixed.name, fixed.face) == 0) {
      Add(MakeFixedFont(fixed));
    } else {
      Add(fixed.name, MakeFixedFont(fixed));
    }
  }
}

void CLogFontMap::Reset() {
  CSingleLock lock(m_lock);
  // Emptying and refilling happen under one hold of the lock, so no other thread's Lookup finds
  // the table empty in between.
  m_fonts.Flush();
  FillDefaults();
}

void CLogFontMap::GetNames(CStringArray& names) {
  CSingleLock lock(m_lock);
  CString name;
  for (POSITION pos = m_fonts.GetStart(); pos != nullptr;) {
    // GetNext moves pos on, which is why the loop header has no step.
    if (m_fonts.GetNext(pos, name) != nullptr) names.push_back(name);
  }
}
