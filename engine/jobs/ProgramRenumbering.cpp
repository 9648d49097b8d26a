// Joining two programs into one (see ProgramRenumbering.h).

#include "engine/jobs/ProgramRenumbering.h"

#include "engine/jobs/JobTexts.h"
#include "engine/nctext/BlockTextArray.h"
#include "mfc/StringFormat.h"

namespace {

bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

bool StripLineNumber(CString& line) {
  if (line.empty() || line[0] != 'N') return false;
  // The number ends at the first blank or the first "G", whichever comes
  // first: "N7G0 X1.0" keeps its "G0".
  std::size_t start = CString::npos;
  for (std::size_t i = 1; i < line.size(); ++i) {
    if (IsWhiteSpace(line[i]) || line[i] == 'G') {
      start = i;
      break;
    }
  }
  if (start == CString::npos) {
    line.clear();
    return true;
  }
  std::size_t first = start;
  while (first < line.size() && IsWhiteSpace(line[first])) ++first;
  std::size_t last = line.size();
  while (last > first && IsWhiteSpace(line[last - 1])) --last;
  line = line.substr(first, last - first);
  return true;
}

void AppendRenumbered(CBlockTextArray& destination, const CBlockTextArray& source, GCodeLineNumber& line) {
  const int count = source.GetSize();
  for (int i = 0; i < count; ++i) {
    CString text = source.GetAt(i);
    StripLineNumber(text);
    destination.Append(mfc::FormatString(jobtext::kRenumberedLine, static_cast<unsigned long>(line), text.c_str()));
    ++line;
  }
}
