// Feeds arbitrary text to the reader of the site prefix text file. Every
// entry read has a trimmed, upper-cased prefix without a comma; the file the
// table would write reads back to the same entries; every display line
// removes its own entry.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/SitePrefixTable.h"
#include "mfc/AsciiText.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

CStringArray RawEntries(const CSitePrefixTable& table) {
  CStringArray entries;
  table.ListRawEntries(entries);
  return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CString text(reinterpret_cast<const char*>(data), size);
  CStringArray lines;
  SplitTextLines(text, lines);
  Check(lines.size() <= static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  CSitePrefixTable table(lines);

  const CStringArray entries = RawEntries(table);
  Check(static_cast<int>(entries.size()) == table.GetCount());
  CString written;
  for (const CString& entry : entries) {
    const std::size_t comma = entry.find(", ");
    Check(comma != CString::npos && comma > 0);
    const CString prefix = entry.substr(0, comma);
    Check(prefix == mfc::MakeUpper(mfc::Trim(prefix)) && prefix.find(',') == CString::npos);
    written += entry + "\r\n";
  }
  CStringArray back;
  SplitTextLines(written, back);
  Check(RawEntries(CSitePrefixTable(back)) == entries);

  CStringArray display;
  table.ListEntries(display);
  for (const CString& line : display) table.RemoveEntry(line.c_str());
  Check(table.GetCount() == 0);
  return 0;
}
