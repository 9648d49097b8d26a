#pragma once
// The site prefix table: which scanning sites need insoles with wide or
// extra-wide boundaries. A site prefix is the part of a record identifier
// that names the scanning site (GetSitePrefix); the table maps it to a site
// type, and the type to an orthotic type of the scale-factor table.
//
// Site types: 0 "RXM WIDE", 1 "RXM EXTRA WIDE", 2 "" (no special boundary);
// any other index also has the empty name.
//
// Keys are trimmed and upper-cased by the readers (SetPrefix trims and
// leaves the case to its caller); values are the type index as decimal text.
// An empty prefix is never stored and never found.
//
// Storage, one entry text per entry: the prefix, ", " and the type index
// ("AB, 1"):
//  - the listed setting "SITE_PREFIX_LIST" (260-byte items) in the settings
//    file "VazirIvi" of a configuration folder, in the table's order;
//  - a text file ("siteprefixes.txt"), one entry a line, sorted in ascending
//    byte order, lines ended with CR LF. Only a regular file of at most 1 MB
//    is read (kabrin/SettingsTextFile.h); anything else loads nothing.
// Reading either splits a line at its commas: prefix before the first,
// type text between the first and a second; a line without a comma is
// ignored and a later line for the same prefix replaces an earlier one.

#include <cstdio>
#include <map>

#include "mfc/MfcTypes.h"

class CScaleFactorTable;

// A string array with a virtual destructor; the file writer collects its
// lines in one.
class CStringArrayEx : public CStringArray {
 public:
  using CStringArray::CStringArray;
  virtual ~CStringArrayEx() = default;
};

class CSitePrefixTable {
 public:
  static constexpr const char* kSettingName = "SITE_PREFIX_LIST";
  static constexpr int kEntryWidth = 260;

  // The process-wide table, empty until something fills it.
  static CSitePrefixTable& GetReference();

  CSitePrefixTable() = default;
  // A table filled from entry lines.
  explicit CSitePrefixTable(const CStringArray& lines);

  int GetCount() const { return static_cast<int>(m_entries.size()); }
  static int GetTypeCount() { return 3; }
  static CString GetTypeName(int index);

  // The type index of the upper-cased prefix; -1 when it has none.
  int LookupType(const char* prefix) const;
  // The type name of the prefix; empty when it has none.
  CString GetTypeNameForPrefix(const char* prefix) const;
  // Stores the trimmed prefix with the type, replacing an existing entry.
  void SetPrefix(const char* prefix, int type);
  // Removes the prefix before the first comma of a display line or entry
  // text; a text without a comma removes nothing.
  void RemoveEntry(const char* text);
  void RemoveAll() { m_entries.clear(); }

  // One display line per entry: the prefix, ", ", the type name.
  void ListEntries(CStringArray& out) const;
  // One entry text per entry: the prefix, ", ", the stored index text.
  void ListRawEntries(CStringArray& out) const;
  void AddEntries(const CStringArray& lines);
  void AddEntryFromLine(const char* line);

  // Empties the table, then reads the file; false (table empty) when it
  // cannot be opened or read, else true, also without a usable line. A file
  // refused for what it is (not a regular file, larger than 1 MB) leaves a
  // sentence saying so in problem, when given; otherwise problem is empty.
  bool LoadFromFile(const char* path, CString* problem = nullptr);
  // False for an empty table and when the file cannot be written.
  bool SaveToFile(const char* path) const;
  // Empties the table, then reads the listed setting of the folder's
  // configuration database; true when it held at least one item.
  bool LoadFromDatabase(const char* folder);
  // True when the listed setting was stored.
  bool SaveToDatabase(const char* folder) const;

  // The orthotic type a foot of this record gets: -1 unless the sex code is
  // 0 and the record's site has a wide or extra-wide type that the table
  // of scale factors knows.
  short GetOrthoTypeForRecord(short sexCode, const char* recordId) const;
  short GetOrthoTypeForRecord(short sexCode, const char* recordId, const CScaleFactorTable& scaleFactors) const;

 private:
  std::map<CString, CString> m_entries;  // prefix -> type index text, in byte order
};

// The site prefix of a record identifier: the characters from the third on,
// at most 4; empty when the identifier is shorter than 3 characters.
CString GetSitePrefix(const char* recordId);

// Nothing for an empty text or a text without a comma; otherwise the text
// before the first comma, each text between two commas and the text after
// the last, untrimmed.
void SplitAtCommas(const CString& text, CStringArray& parts);

// Appends every line of the text without its end (LF or CR LF; the last line
// may have none).
void SplitTextLines(const CString& text, CStringArray& lines);
// The same for an open file; false when the file could not be read.
bool ReadTextLines(CStringArray& lines, std::FILE* file);
// Writes every string followed by CR LF; false when a write failed.
bool WriteTextLines(const CStringArray& lines, std::FILE* file);
