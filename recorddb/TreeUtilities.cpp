/*
 * Converts times between numbers and 16-character fields of decimal text. Both readers end in
 * ParseTime and both field writers in RightAligned, while the import and export functions shift by
 * the same constant in opposite directions.
 */
#include "recorddb/TreeUtilities.h"

#include <cstring>
#include <string>

#include "kabrin/Time32.h"
#include "mfc/StringFormat.h"

namespace {

constexpr size_t kField = 16;
constexpr long kImportShift = 10800;  // three hours

// Cuts the text down to a sign and its digits before parsing, so "\t 987 rest" is read as "987". A
// result of 0 means either a real zero or no number.
long ParseTime(std::string text) {
  const size_t start = text.find_first_not_of(" \t\r\n\v\f");
  if (start == std::string::npos) return 0;
  text.erase(0, start + (text[start] == '+' ? 1 : 0));
  size_t end = (text[0] == '-' || text[0] == '+') ? 1 : 0;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  text.resize(end);
  const auto value = mfc::ParseInteger(text);
  return value ? static_cast<long>(*value) : 0;
}

void RightAligned(unsigned char* field, const std::string& text) {
  std::memset(field, ' ', kField);
  // A longer text keeps its first 16 characters, and a shorter one leaves the spaces before it.
  const size_t n = std::min(text.size(), kField);
  std::memcpy(field + kField - n, text.data(), n);
}

}  // namespace

long CTreeUtilities::BufferToTime(const char* text, int length) {
  if (text == nullptr || length <= 0) return 0;
  // The fields carry no zero byte, so the scan is bounded by length.
  return ParseTime(std::string(text, strnlen(text, static_cast<size_t>(length))));
}

long CTreeUtilities::BytesToTime(unsigned char* text) {
  return text == nullptr ? 0 : ParseTime(reinterpret_cast<const char*>(text));
}

void CTreeUtilities::DateStringToBuffer(unsigned char* field, const char* text) {
  RightAligned(field, text == nullptr ? std::string() : std::string(text).substr(0, kField));
}

bool CTreeUtilities::PrepFootDateSearch(unsigned char* field, long time) {
  RightAligned(field, mfc::FormatString("%ld", time));
  return true;
}

CString CTreeUtilities::AdjustedImportedTime(long& time) {
  return CTime32(static_cast<int32_t>(time + kImportShift)).Format("%a %b %d %H:%M:%S %Y");
}

void CTreeUtilities::AdjustTimeForImport(long& time) {
  time = CTime32(static_cast<int32_t>(time + kImportShift)).GetTime();
}

void CTreeUtilities::AdjustTimeForExport(long& time) { time -= kImportShift; }
