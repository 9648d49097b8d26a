// The site prefix table's entries and their texts; reading and writing
// files and the listed setting are SitePrefixTable.cpp.

#include "engine/SitePrefixTable.h"

#include <algorithm>
#include <climits>

#include "mfc/AsciiText.h"
#include "mfc/StringFormat.h"

namespace {

// Turns null into an empty text, so the functions below that take a const char* accept null.
CString Text(const char* text) { return text == nullptr ? CString() : CString(text); }

// The type index a stored text reads as (atoi, without its overflow).
int TypeOf(const CString& text) {
  const long long value = mfc::ParseLeadingInteger(text.c_str());
  // Clamped before narrowing: 3000000000 reads as INT_MAX, which has no type name, instead of
  // turning into some unrelated index.
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

}  // namespace

CString GetSitePrefix(const char* recordId) {
  const CString id = Text(recordId);
  // "01ABCDEF" gives "ABCD" and "01A" gives "A"; the length test also keeps substr from starting
  // past the end, which would throw.
  if (id.size() < 3) return CString();
  return id.substr(2, 4);
}

// Empty parts are kept: "AB," gives "AB" and "", and "a,,b" gives three parts.
void SplitAtCommas(const CString& text, CStringArray& parts) {
  if (text.find(',') == CString::npos) return;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    if (comma == CString::npos) {
      parts.push_back(text.substr(start));
      return;
    }
    parts.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
}

void SplitTextLines(const CString& text, CStringArray& lines) {
  std::size_t start = 0;
  // Stopping at the size means a final LF adds no empty line: "a\r\n\nb\n" gives "a", "" and "b".
  // A CR is dropped only directly before an LF, so one at the end of an unended last line stays.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    const bool ended = end != CString::npos;
    if (!ended) end = text.size();
    std::size_t stop = end;
    if (ended && stop > start && text[stop - 1] == '\r') --stop;
    lines.push_back(text.substr(start, stop - start));
    start = end + 1;
  }
}

bool ReadTextLines(CStringArray& lines, std::FILE* file) {
  CString text;
  char chunk[1 << 14];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
  // Splitting waits for the whole text, so a CR LF across two chunks stays together and a read
  // error leaves lines untouched.
  if (std::ferror(file)) return false;
  SplitTextLines(text, lines);
  return true;
}

// The file must be open in binary mode; a text mode that expands LF would write a second CR.
bool WriteTextLines(const CStringArray& lines, std::FILE* file) {
  for (const CString& line : lines) {
    if (std::fwrite(line.data(), 1, line.size(), file) != line.size()) return false;
    if (std::fwrite("\r\n", 1, 2, file) != 2) return false;
  }
  return true;
}

// ---- the entries ----------------------------------------------------------------

CSitePrefixTable::CSitePrefixTable(const CStringArray& lines) { AddEntries(lines); }

CString CSitePrefixTable::GetTypeName(int index) {
  switch (index) {
    case 0:
      return "RXM WIDE";
    case 1:
      return "RXM EXTRA WIDE";
    default:
      return CString();
  }
}

// Upper-cases but does not trim, so " AB" is not found.
int CSitePrefixTable::LookupType(const char* prefix) const {
  const auto it = m_entries.find(mfc::MakeUpper(Text(prefix)));
  if (it == m_entries.end()) return -1;
  return TypeOf(it->second);
}

CString CSitePrefixTable::GetTypeNameForPrefix(const char* prefix) const {
  // Negative covers both a missing prefix and a stored negative index.
  const int type = LookupType(prefix);
  return type < 0 ? CString() : GetTypeName(type);
}

void CSitePrefixTable::SetPrefix(const char* prefix, int type) {
  const CString key = mfc::Trim(Text(prefix));
  if (key.empty()) return;
  // The case is kept, while LookupType searches in upper case: a caller must pass "AB", not "ab",
  // for the entry to be found.
  m_entries[key] = mfc::FormatString("%d", type);
}

void CSitePrefixTable::RemoveEntry(const char* text) {
  CStringArray parts;
  SplitAtCommas(Text(text), parts);
  // Works for "AB, RXM WIDE" and "AB, 1" alike, since only the part before the comma counts. The
  // key must match in case.
  if (!parts.empty()) m_entries.erase(mfc::Trim(parts.front()));
}

void CSitePrefixTable::ListEntries(CStringArray& out) const {
  // An index without a name still yields "AB, ", whose comma lets RemoveEntry accept the line.
  for (const auto& [prefix, type] : m_entries) out.push_back(prefix + ", " + GetTypeName(TypeOf(type)));
}

void CSitePrefixTable::ListRawEntries(CStringArray& out) const {
  // The stored text goes out unconverted, so a value that is no known index survives loading and
  // saving.
  for (const auto& [prefix, type] : m_entries) out.push_back(prefix + ", " + type);
}

void CSitePrefixTable::AddEntries(const CStringArray& lines) {
  for (const CString& line : lines) AddEntryFromLine(line.c_str());
}

// " ab , 1 , x" stores "1" under "AB". The type text is not checked here; it is interpreted only
// when read.
void CSitePrefixTable::AddEntryFromLine(const char* line) {
  CStringArray parts;
  SplitAtCommas(Text(line), parts);
  if (parts.size() < 2) return;
  const CString prefix = mfc::MakeUpper(mfc::Trim(parts[0]));
  if (prefix.empty()) return;
  m_entries[prefix] = mfc::Trim(parts[1]);
}
