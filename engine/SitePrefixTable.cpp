/*
 * Moves the prefix table between memory, a text file and the configuration database, and turns a
 * record identifier into an orthotic type. Both loaders empty the table first and feed entry lines
 * to AddEntries, so a failed load leaves no old entries; both savers write the lines of
 * ListRawEntries. The orthotic lookup uses whatever the table holds at that moment, so a load has
 * to come before it.
 */
#include "engine/SitePrefixTable.h"

#include <algorithm>
#include <cstdio>

#include "configdb/ConfigDatabase.h"
#include "configdb/ListedSettings.h"
#include "kabrin/FileHelpers.h"
#include "kabrin/PathMap.h"
#include "kabrin/SettingsTextFile.h"
#include "morvell/ScaleFactorTable.h"

namespace {

CString Text(const char* text) { return text == nullptr ? CString() : CString(text); }

}  // namespace

// ---- the table ------------------------------------------------------------------

CSitePrefixTable& CSitePrefixTable::GetReference() {
  // Built on the first call and shared from then on, so loading into it changes the entries for
  // every user.
  static CSitePrefixTable table;
  return table;
}

bool CSitePrefixTable::LoadFromFile(const char* path, CString* problem) {
  RemoveAll();
  if (problem != nullptr) problem->clear();
  CString text;
  switch (kabrin::ReadSettingsTextFile(Text(path), text)) {
    case kabrin::SettingsTextRead::kRead:
      break;
    case kabrin::SettingsTextRead::kNotRegular:
      if (problem != nullptr) *problem = Text(path) + " is not a regular file.";
      return false;
    case kabrin::SettingsTextRead::kTooLarge:
      if (problem != nullptr) *problem = Text(path) + " is larger than 1 MB.";
      return false;
    // Other failures, such as a file that cannot be opened, return with problem left empty.
    default:
      return false;
  }
  CStringArray lines;
  SplitTextLines(text, lines);
  AddEntries(lines);
  return true;
}

bool CSitePrefixTable::SaveToFile(const char* path) const {
  // Returns before fopen, whose "wb" would truncate an existing file.
  if (m_entries.empty()) return false;
  CStringArrayEx lines;
  ListRawEntries(lines);
  // Sorting whole lines can differ from the map's key order: "AB" precedes "AB!", but "AB!, 1"
  // precedes "AB, 1" because "!" is below the comma.
  std::sort(lines.begin(), lines.end());
  std::FILE* file = std::fopen(kabrin::MapPath(Text(path)).c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = WriteTextLines(lines, file);
  // Closed even after a failed write, and the result counts because buffered bytes may only reach
  // the disk here.
  const bool closed = std::fclose(file) == 0;
  return written && closed;
}

bool CSitePrefixTable::LoadFromDatabase(const char* folder) {
  RemoveAll();
  CString directory = Text(folder);
  EnsureBackslash(directory);
  CStringArray items;
  CListedSettings record(kSettingName, items, kEntryWidth);
  CConfigDatabase db(directory.c_str());
  // An empty list counts as a failure, while items without a comma still give true with no entries
  // added.
  if (db.RetrieveRecord(record) != 0 || items.empty()) return false;
  AddEntries(items);
  return true;
}

// Unlike SaveToFile, an empty table is passed on for storing as well.
bool CSitePrefixTable::SaveToDatabase(const char* folder) const {
  CStringArray items;
  ListRawEntries(items);
  CString directory = Text(folder);
  EnsureBackslash(directory);
  CListedSettings record(kSettingName, items, kEntryWidth);
  CConfigDatabase db(directory.c_str());
  return db.InsertRecord(record) == 0;
}

short CSitePrefixTable::GetOrthoTypeForRecord(short sexCode, const char* recordId) const {
  return GetOrthoTypeForRecord(sexCode, recordId, CScaleFactorTable::GetRef());
}

// With sex code 0 and "AB" stored as type 1, "01AB" leads to "RXM EXTRA WIDE" and the extra-wide
// pair. Type 2 and unknown indexes have an empty name and end at -1.
short CSitePrefixTable::GetOrthoTypeForRecord(short sexCode, const char* recordId,
                                              const CScaleFactorTable& scaleFactors) const {
  if (sexCode != 0) return -1;
  const int type = LookupType(GetSitePrefix(recordId).c_str());
  if (type < 0) return -1;
  const CString name = GetTypeName(type);
  if (name.find("WIDE") == CString::npos) return -1;
  // Both names contain "WIDE", so only "EXTRA" separates them; without this test extra-wide sites
  // would get the wide pair.
  if (name.find("EXTRA") != CString::npos) {
    return scaleFactors.GetOrthoTypeIndex("RXM_EXTRA_WIDE_TOP", "RXM_EXTRA_WIDE_BOTTOM", true);
  }
  return scaleFactors.GetOrthoTypeIndex("RXM_WIDE_TOP", "RXM_WIDE_BOTTOM", true);
}
