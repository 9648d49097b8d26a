/*
 * Turns NC programs held as text lines into numbered PIM programs, with an optional pass from
 * millimetres to inches. MakePIMProgram runs that pass into a temporary container, then has
 * BeginPIMProgram write the head and AppendPIMLines the body. One line counter is handed through
 * both, so the N numbers run on from the preamble into the program. Output is added to the
 * destination without clearing it, and the conversions leave their source as it was, except
 * ConvertBlockToPIM, which replaces its block's lines with the result.
 */
#include "engine/nctext/PimConversion.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "mfc/AsciiText.h"
#include "mfc/StringFormat.h"

namespace {

// Millimetres per inch, as the single-precision constant the programs were
// always converted with (25.399999618530273).
constexpr float kMillimetresPerInch = 25.4f;

// The preamble; the lines at kRemarkedLines take kSimulatorRemark when asked.
constexpr std::string_view kPreamble[] = {
    "G40 G80 G90 ; G44",
    "G53",
    "(ORGX58=0.0,ORGY58=0.0,ORGZ58=0.0)",
    "T3; Orthotic Ball Nose 0.5 inches Dia",
    "M6",
    "G4",
    "G57",
    "G58",
    "G43 G0 Z1.4504 D3",
    "S16000 M3",
    "G4 K100",
    "G51 E.005",
};
constexpr std::size_t kRemarkedLines[] = {7, 8};  // N8 and N9
constexpr std::string_view kSimulatorRemark = " ; causes error in simulator";

// Replaces every occurrence of `from`, scanning left to right without
// overlaps; the replaced text is not searched again.
void ReplaceAll(CString& line, std::string_view from, std::string_view to) {
  std::size_t at = line.find(from);
  if (at == CString::npos) return;
  CString replaced;
  replaced.reserve(line.size() + to.size());
  std::size_t start = 0;
  for (; at != CString::npos; at = line.find(from, start)) {
    replaced.append(line, start, at - start).append(to);
    // The search goes on behind the match, so `from` must not be empty: it would match at the same
    // place forever.
    start = at + from.size();
  }
  replaced.append(line, start, CString::npos);
  line.swap(replaced);
}

void Trim(CString& line) { line = mfc::Trim(line); }

bool Contains(const CString& line, std::string_view text) { return line.find(text) != CString::npos; }

bool IsNumberCharacter(char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-'; }

// Position of the first character that passes the test; npos when none does.
template <class Test>
std::size_t FindFirst(const CString& line, Test test) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (test(line[i])) return i;
  }
  return CString::npos;
}

// Converts the number after the first letter of either case, when one follows.
void ConvertFirstWord(CString& line, char upper) {
  const char lower = mfc::ToLowerAscii(upper);
  // Only the first such letter counts: when no number follows it directly, later ones are not
  // tried.
  const std::size_t letter = FindFirst(line, [&](char c) { return c == upper || c == lower; });
  if (letter == CString::npos) return;
  const std::size_t position = letter + 1;
  // The size check covers a line that ends with the letter.
  if (position < line.size() && IsNumberCharacter(line[position])) ConvertWordToInches(position, line);
}

}  // namespace

std::size_t NumericPrefixLength(std::string_view text) {
  std::size_t n = 0;
  while (n < text.size() && IsNumberCharacter(text[n])) ++n;
  return n;
}

namespace {

// The number that starts the text, in inches as "%3.3f" (std::to_chars rounds
// the exact binary value as printf does and never looks at the locale).
// The value is read as atof reads it and kept in single precision.
std::size_t FormatInches(const char* text, char (&inches)[64]) {
  const float value = static_cast<float>(mfc::ParseLeadingDouble(text));
  // Both values are single precision, so 25.4 divides to exactly 1 and gives "1.000". Even the
  // largest finite float needs fewer than 64 characters here. No NUL is written, so callers must
  // use the returned length.
  const auto result = std::to_chars(inches, inches + sizeof inches,
                                    static_cast<double>(value) / static_cast<double>(kMillimetresPerInch),
                                    std::chars_format::fixed, 3);
  return static_cast<std::size_t>(result.ptr - inches);
}

bool IsInchWordLetter(char c) {
  switch (c) {
    case 'X': case 'Y': case 'Z': case 'I': case 'J': case 'K': case 'R': case 'F':
    case 'x': case 'y': case 'z': case 'i': case 'j': case 'k': case 'r': case 'f':
      return true;
    default:
      return false;
  }
}

}  // namespace

void ConvertWordToInches(std::size_t position, CString& line) {
  const char* text = line.c_str() + position;
  const std::size_t n = NumericPrefixLength(text);
  char inches[64];
  // The number is formatted before the replace, because text points into the line and replacing
  // may move its buffer. With position 1, "X25.4 Y1" becomes "X1.000 Y1".
  const std::size_t length = FormatInches(text, inches);
  line.replace(position, n, inches, length);
}

void ConvertAllWordsToInches(CString& line) {
  CString converted;
  converted.reserve(line.size() + 16);
  const std::size_t size = line.size();
  std::size_t i = 0;
  while (i < size) {
    const char c = line[i];
    if (c == ';') break;  // the rest of the line is a comment
    if (c == '(') {
      // Comments are copied unchanged, and one that is never closed runs to the end of the line.
      // So "X25.4 (X9) Y50.8" becomes "X1.000 (X9) Y2.000".
      const std::size_t close = line.find(')', i);
      const std::size_t end = close == CString::npos ? size : close + 1;
      converted.append(line, i, end - i);
      i = end;
      continue;
    }
    converted.push_back(c);
    ++i;
    if (IsInchWordLetter(c) && i < size && IsNumberCharacter(line[i])) {
      char inches[64];
      converted.append(inches, FormatInches(line.c_str() + i, inches));
      // Steps over the old number in the source line, since its inch value has already been
      // written.
      i += NumericPrefixLength(std::string_view(line).substr(i));
    }
  }
  // Characters are left only when the loop stopped at a semicolon; they are kept as they are.
  if (i < size) converted.append(line, i, CString::npos);
  line.swap(converted);
}

bool DeleteNCComment(CString& line) {
  const std::size_t open = line.find('(');
  if (open == CString::npos) return false;
  std::size_t close = line.find(')');
  if (close == CString::npos) close = line.size();
  // The test keeps the unsigned count from wrapping. Without a closing bracket the count reaches
  // past the end, and erase stops at the end of the line.
  if (close >= open) line.erase(open, close - open + 1);
  Trim(line);
  return true;
}

void ConvertNCComment(CString& line, std::string_view marker) {
  // A comment is kept when the marker stands anywhere in the line, not just inside the brackets.
  if (!Contains(line, marker)) DeleteNCComment(line);
}

// Takes the line by value, so removing the comment for the test leaves the caller's line whole.
bool HasG20OutsideComment(CString line) {
  DeleteNCComment(line);
  return Contains(line, "G20");
}

bool HasG21OutsideComment(CString line) {
  DeleteNCComment(line);
  return Contains(line, "G21");
}

void RemoveUnitAndModalCodes(CString& line, bool preamble) {
  // With a preamble the unit codes are dropped; without one they are rewritten, G20 to G70 and G21
  // to G71.
  ReplaceAll(line, "G20", preamble ? "" : "G70");
  ReplaceAll(line, "G21", preamble ? "" : "G71");
  for (std::string_view code : {"G50", "G49", "M48", "G90", "G80", "G40"}) ReplaceAll(line, code, "");
  Trim(line);
}

CString NumberPIMLine(CString& line, int number) {
  ReplaceAll(line, "G1", "G01");
  char head[16] = {'N'};
  // The limit leaves a byte for the blank. N, an int of up to 11 characters and the blank need 13
  // of the 16 bytes, so the number always fits.
  char* end = std::to_chars(head + 1, head + sizeof head - 1, number).ptr;
  *end++ = ' ';
  CString numbered(head, static_cast<std::size_t>(end - head));
  // The line "G1 X2" with number 5 gives "N5 G01 X2". The G01 is also written into the caller's
  // line.
  numbered += line;
  return numbered;
}

void AddFagorPreamble(CBlockTextArray& destination, int& counter, bool simulatorRemarks) {
  for (std::size_t i = 0; i < std::size(kPreamble); ++i) {
    CString line(kPreamble[i]);
    if (simulatorRemarks && std::find(std::begin(kRemarkedLines), std::end(kRemarkedLines), i) != std::end(kRemarkedLines)) {
      line += kSimulatorRemark;
    }
    // These lines do not pass through RemoveUnitAndModalCodes, so the first keeps its G40, G80 and
    // G90. Twelve numbers are used, which moves a counter of 1 to 13.
    destination.Append(NumberPIMLine(line, counter++));
  }
  destination.Append("; end fagor preamble");
}

bool ConvertNCToInches(const CBlockTextArray& source, CBlockTextArray& destination, CString& errors, bool stopAtInch,
                       InchWords words) {
  return ConvertNCToInches(source, 0, source.GetSize(), destination, errors, stopAtInch, words);
}

bool ConvertNCToInches(const CBlockTextArray& source, int first, int end, CBlockTextArray& destination, CString& errors,
                       bool stopAtInch, InchWords words) {
  bool result = true;
  for (int i = first; i < end; ++i) {
    CString line = source.GetAt(i);
    // Comments go first, so that the unit tests and the number conversion work on what is left.
    ConvertNCComment(line);
    if (HasG20OutsideComment(line)) {
      result = false;
      // The index counts from 0 in the source. When the loop goes on, a later G20 replaces this
      // message, so the last one found is reported.
      errors = mfc::FormatString("G20 found line %d", i);
      // The destination keeps the lines converted before this one.
      if (stopAtInch) return false;
    } else if (HasG21OutsideComment(line)) {
      // The numbers become inches, so the unit code must change from millimetres with them.
      ReplaceAll(line, "G21", "G20");
    }
    if (words == InchWords::AllOutsideComments) {
      ConvertAllWordsToInches(line);
    } else {
      // Converts at most one word per letter, so a second X in the line keeps its value.
      for (char letter : {'X', 'Y', 'Z', 'F'}) ConvertFirstWord(line, letter);
    }
    destination.Append(line);
  }
  return result;
}

void ConvertNCToPIM(const CBlockTextArray& source, CBlockTextArray& destination, const char* number, bool preamble,
                    bool simulatorRemarks) {
  int counter = BeginPIMProgram(destination, number, preamble, simulatorRemarks);
  AppendPIMLines(source, 0, source.GetSize(), destination, counter, preamble);
}

int BeginPIMProgram(CBlockTextArray& destination, const char* number, bool preamble, bool simulatorRemarks) {
  // The doubled percent sign prints one: number "000001" gives "% 000001,MX,". This line takes no
  // N number.
  destination.Append(mfc::FormatString("%% %s,MX,", number == nullptr ? "" : number));
  int counter = 1;
  if (preamble) AddFagorPreamble(destination, counter, simulatorRemarks);
  // The next free line number: 13 after the preamble, 1 without it.
  return counter;
}

void AppendPIMLines(const CBlockTextArray& source, int first, int end, CBlockTextArray& destination, int& counter,
                    bool preamble) {
  for (int i = first; i < end; ++i) {
    CString line = mfc::Trim(source.GetAt(i));
    // Lines with two asterisks keep their comment, turned into semicolon form: "(** TOOL **)"
    // becomes ";** TOOL **". Other lines lose theirs.
    if (Contains(line, "**")) {
      if (Contains(line, "(")) {
        ReplaceAll(line, ")", "");
        ReplaceAll(line, "(", ";");
      }
    } else {
      DeleteNCComment(line);
    }
    // A line that held only a comment ends here and uses up no number, so the numbering has no
    // gaps.
    if (line.empty()) continue;
    if (line.front() == 'N') {
      // Drops the line's own N word: everything before the first blank, or
      // before the first G when the code follows the number directly.
      const std::size_t cut = FindFirst(line, [](char c) {
        return c == 'G' || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
      });
      // The line was nothing but an N word, so it is emptied and dropped by the check below.
      if (cut == CString::npos) {
        line.clear();
      } else {
        line.erase(0, cut);
        Trim(line);
      }
    }
    RemoveUnitAndModalCodes(line, preamble);
    // Tested again, because a line such as "N5 G90" has nothing left by now.
    if (line.empty()) continue;
    // With the counter at 5, "N10 G1 X1 (cut)" loses its comment and its N10 and is added as "N5
    // G01 X1".
    destination.Append(NumberPIMLine(line, counter++));
  }
}

bool MakePIMProgram(const CBlockTextArray& source, CBlockTextArray& destination, const char* number, CString& errors,
                    const PimOptions& options) {
  // Counts as success, although not even the head line is written.
  if (source.GetSize() == 0 && !options.programForEmptySource) return true;
  if (!options.toInches) {
    ConvertNCToPIM(source, destination, number, options.preamble, options.simulatorRemarks);
    return true;
  }
  // Kept apart from the destination, so that a stop at G20 leaves no half-converted program there.
  CBlockTextArray inches;
  if (ConvertNCToInches(source, inches, errors, true, options.inchWords)) {
    ConvertNCToPIM(inches, destination, number, options.preamble, options.simulatorRemarks);
    return true;
  }
  // A source with G20 is still turned into a program, with its numbers unchanged; the false result
  // and errors tell the caller.
  ConvertNCToPIM(source, destination, number, options.preamble, options.simulatorRemarks);
  return false;
}

void ConvertBlockToPIM(CBlockTextArray& block, const char* number, CString& errors) {
  if (block.GetSize() == 0) return;
  // The program is built aside because the block is its source; only then is the block rewound and
  // its memory filled again.
  CBlockTextArray program;
  MakePIMProgram(block, program, number, errors);
  block.Rewind();
  block.AppendAll(program);
}
