// Line numbers across programs (see ProgramRenumbering.h).

#include "engine/jobs/ProgramRenumbering.h"

#include <charconv>
#include <string>

#include "engine/nctext/BlockTextArray.h"

namespace {

// Gives program lines new numbers, either by stripping the old number and trimming the text or by
// replacing only the digits. Both appending functions take the counter by reference and leave it
// at the next free number, so calls can be chained across programs.
bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// "N<line>" into text (cleared first).
void StartNumbered(std::string& text, GCodeLineNumber line) {
  char digits[16];
  // to_chars writes no terminating null; result.ptr marks the end of the digits.
  const auto result = std::to_chars(digits, digits + sizeof digits, line);
  text.assign(1, 'N');
  text.append(digits, result.ptr);
}

}  // namespace

bool StripLineNumber(std::string_view& line) {
  if (line.empty() || line[0] != 'N') return false;
  // The number ends at the first blank or the first "G", whichever comes
  // first: "N7G0 X1.0" keeps its "G0".
  std::size_t start = std::string_view::npos;
  for (std::size_t i = 1; i < line.size(); ++i) {
    if (IsWhiteSpace(line[i]) || line[i] == 'G') {
      start = i;
      break;
    }
  }
  // A bare "N12" has nothing after its number: it becomes empty and still counts as stripped.
  if (start == std::string_view::npos) {
    line = std::string_view();
    return true;
  }
  std::size_t first = start;
  while (first < line.size() && IsWhiteSpace(line[first])) ++first;
  std::size_t last = line.size();
  while (last > first && IsWhiteSpace(line[last - 1])) --last;
  line = line.substr(first, last - first);
  return true;
}

bool StripLineNumber(CString& line) {
  std::string_view text(line);
  if (!StripLineNumber(text)) return false;
  // The view points into the line's own text, so a new string is built from it before the line is
  // replaced.
  line = CString(text);
  return true;
}

// With the counter at 41, "N0 G1 X2" is appended as "N41 G1 X2" and the counter becomes 42.
void AppendRenumbered(CBlockTextArray& destination, const CBlockTextArray& source, GCodeLineNumber& line) {
  std::string text;
  const int count = source.GetSize();
  for (int i = 0; i < count; ++i) {
    std::string_view rest(source.GetAt(i));
    StripLineNumber(rest);
    StartNumbered(text, line);
    text.push_back(' ');
    text.append(rest);
    destination.Append(std::string_view(text));
    ++line;
  }
}

void AppendNumberedOn(CBlockTextArray& destination, const CBlockTextArray& source, GCodeLineNumber& line) {
  std::string text;
  const int count = source.GetSize();
  // The counter advances in the loop header so that the continue below cannot skip it; the sheet
  // job reserves one number for each line of a block.
  for (int i = 0; i < count; ++i, ++line) {
    std::string_view rest(source.GetAt(i));
    if (rest.empty() || rest[0] != 'N') {
      destination.Append(rest);
      continue;
    }
    // Stops at the first non-digit, so the spacing survives: at 41, "N0G0" becomes "N41G0".
    std::size_t digitsEnd = 1;
    while (digitsEnd < rest.size() && rest[digitsEnd] >= '0' && rest[digitsEnd] <= '9') ++digitsEnd;
    StartNumbered(text, line);
    text.append(rest.substr(digitsEnd));
    destination.Append(std::string_view(text));
  }
}
