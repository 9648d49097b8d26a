/*
 * Keeps remembered message answers as a list of short texts in the configuration database. Each
 * operation works on the whole list: it is read into memory, searched or changed there, and a
 * change is stored by writing all entries back. Parsing sits apart from the database access, so
 * lookup and update share one idea of what a valid entry is.
 */
#include "engine/DoNotShowList.h"

#include "configdb/ConfigDatabase.h"
#include "configdb/ListedSettings.h"
#include "isam/Isam.h"
#include "mfc/StringFormat.h"

namespace donotshow {

// "12,1" gives {12, 1}, "12," gives {12, 0} and "12" gives nothing.
std::vector<long long> ParseEntry(const CString& entry) {
  std::vector<long long> numbers;
  if (entry.find(',') == CString::npos) return numbers;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = entry.find(',', start);
    const CString piece = entry.substr(start, comma == CString::npos ? CString::npos : comma - start);
    numbers.push_back(mfc::ParseLeadingInteger(piece.c_str()));
    // Must come before start moves on: npos + 1 wraps to 0 and the loop would begin again without
    // end.
    if (comma == CString::npos) break;
    start = comma + 1;
  }
  return numbers;
}

// Comparing as long long keeps ids above the int range matching the text that %u wrote for them.
int FindEntry(const CStringArray& entries, unsigned messageId) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::vector<long long> numbers = ParseEntry(entries[i]);
    if (numbers.size() == 2 && numbers[0] == static_cast<long long>(messageId)) return static_cast<int>(i);
  }
  return -1;
}

namespace {

short Read(CConfigDatabase& db, CStringArray& entries) {
  entries.clear();
  CListedSettings record(kSettingName, entries, kEntryWidth);
  return db.RetrieveRecord(record);
}

bool Write(CConfigDatabase& db, CStringArray& entries) {
  CListedSettings record(kSettingName, entries, kEntryWidth);
  return db.InsertRecord(record) == 0;
}

}  // namespace

int GetAnswer(CConfigDatabase& db, unsigned messageId, int none) {
  CStringArray entries;
  if (Read(db, entries) != 0) return none;
  const int found = FindEntry(entries, messageId);
  if (found < 0) return none;
  // Index 1 exists because FindEntry accepts only entries of exactly two numbers.
  return static_cast<int>(ParseEntry(entries[static_cast<std::size_t>(found)])[1]);
}

bool SetAnswer(CConfigDatabase& db, unsigned messageId, int answer) {
  CStringArray entries;
  const short code = Read(db, entries);
  // A missing record counts as an empty list, so the first answer can be stored; other codes stop
  // before the write.
  if (code != 0 && code != isam::kNoRecord) return false;
  if (code != 0) entries.clear();
  const int found = FindEntry(entries, messageId);
  if (found >= 0) entries.erase(entries.begin() + found);
  entries.push_back(mfc::FormatString("%u,%d", messageId, answer));
  return Write(db, entries);
}

bool Clear(CConfigDatabase& db) {
  CStringArray entries;
  return Write(db, entries);
}

}  // namespace donotshow
