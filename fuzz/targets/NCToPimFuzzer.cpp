// Feeds arbitrary programs to the NC to PIM conversion under options the
// first input byte chooses (its low five bits: inches first, every word or
// the first of each, preamble, a program for an empty text, simulator
// remarks; so both the workstation's and the viewer's options occur). The
// program is appended after what the target holds: the header naming the
// number, with the preamble its twelve numbered lines and the closing
// comment, then one numbered line per program line, the numbers running on
// without a gap. No line is empty after its number, none grows beyond the
// width of the inch numbers and the "G01" it may gain, and a program left
// in inches names the line that selects them.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "GCodeFuzzing.h"
#include "engine/nctext/PimConversion.h"

namespace {

using gcodefuzz::Require;

// "N<number> " at the start of the line; the length of that head, or 0.
size_t NumberHead(const std::string& line, int number) {
  const std::string head = "N" + std::to_string(number) + " ";
  return line.compare(0, head.size(), head) == 0 ? head.size() : 0;
}

// Each source character becomes at most an inch number's 43 characters,
// and every "G1" "G01".
constexpr size_t kMostPerCharacter = 2 * 43;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  PimOptions options;
  options.toInches = (data[0] & 1) != 0;
  options.inchWords = (data[0] & 2) != 0 ? InchWords::AllOutsideComments : InchWords::FirstOfEach;
  options.preamble = (data[0] & 4) != 0;
  options.programForEmptySource = (data[0] & 8) != 0;
  options.simulatorRemarks = (data[0] & 16) != 0;
  const char* number = (data[0] & 32) != 0 ? "000001" : "123456";
  const std::vector<std::string> lines = gcodefuzz::SplitLines(data + 1, size - 1);
  CBlockTextArray source;
  gcodefuzz::FillBlock(source, lines);

  CBlockTextArray program;
  program.Append("kept");
  CString errors;
  const bool fromMillimetres = MakePIMProgram(source, program, number, errors, options);
  Require(program.GetSize() >= 1 && std::strcmp(program.GetAt(0), "kept") == 0);
  if (!fromMillimetres) {
    Require(options.toInches);
    const std::string prefix = "G20 found line ";
    Require(errors.compare(0, prefix.size(), prefix) == 0);
    Require(std::stoi(errors.substr(prefix.size())) < source.GetSize());
  }
  if (source.GetSize() == 0 && !options.programForEmptySource) {
    Require(program.GetSize() == 1 && fromMillimetres);
    return 0;
  }

  Require(program.GetSize() >= 2 && std::string(program.GetAt(1)) == std::string("% ") + number + ",MX,");
  int next = 1;
  int at = 2;
  if (options.preamble) {
    for (; next <= 12; ++next, ++at) {
      Require(at < program.GetSize() && NumberHead(program.GetAt(at), next) != 0);
    }
    Require(at < program.GetSize() && std::strcmp(program.GetAt(at), "; end fagor preamble") == 0);
    ++at;
  }
  size_t longest = 0;
  for (int i = 0; i < source.GetSize(); ++i) longest = std::max(longest, std::strlen(source.GetAt(i)));
  Require(program.GetSize() - at <= source.GetSize());
  for (; at < program.GetSize(); ++at, ++next) {
    const std::string line = program.GetAt(at);
    const size_t head = NumberHead(line, next);
    Require(head != 0 && line.size() > head);
    Require(line.size() - head <= kMostPerCharacter * longest);
  }
  return 0;
}
