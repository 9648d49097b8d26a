// The writer of hand-made G-code test programs: header, move and numbered
// lines, and the file.

#include "engine/GCodeTestProgram.h"

#include <utility>

#include "mfc/StringFormat.h"

namespace gcodetest {

CString HeaderWords(GCodeTestUnits units, int index) {
  switch (index) {
    case 0:
      return units == GCodeTestUnits::kInches ? "G20 G40 G49" : "G21 G40 G49";
    case 1:
      return "G50 G80";
    case 2:
      return "G90 G94";
    default:
      return CString();
  }
}

CString HeaderLine(GCodeTestUnits units, int index) {
  return mfc::FormatString("N%d ", index) + HeaderWords(units, index);
}

CString JoinedHeaderWords(GCodeTestUnits units) {
  CString joined;
  for (int i = 0; i < kHeaderLines; ++i) joined += HeaderWords(units, i);
  return joined;
}

// Each axis word brings its own leading blank, which is why two blanks follow G0 or G1: X 10, Y 5
// and feed 1000 give "G1  X10.000 Y5.000  F1000.000".
std::optional<CString> MoveText(const GCodeTestMove& move) {
  CString axes;
  for (const auto& [value, letter] : {std::pair{move.x, 'X'}, std::pair{move.y, 'Y'}, std::pair{move.z, 'Z'}}) {
    // Tests whether a value is present, not its size, so an axis given as 0 still gets its word.
    if (value) axes += mfc::FormatString(" %c%3.3f", letter, *value);
  }
  if (axes.empty()) {
    if (move.rapid || !move.feed) return std::nullopt;
    return mfc::FormatString("F%3.3f", *move.feed);
  }
  if (move.rapid) return "G0 " + axes;
  if (!move.feed) return "G1 " + axes;
  return "G1 " + axes + mfc::FormatString("  F%3.3f", *move.feed);
}

CString ProgramLine(int number, const CString& text) { return mfc::FormatString("N%d  ", number) + text; }

bool WriteProgram(std::FILE* file, const std::vector<CString>& lines) {
  bool written = true;
  for (const CString& line : lines) {
    const CString ended = line + "\r\n";
    // The write stands left of && so that later lines are still attempted after one has failed.
    written = std::fwrite(ended.data(), 1, ended.size(), file) == ended.size() && written;
  }
  // A short program may still sit in the stream's buffer, where fwrite counts it as written; a
  // full disk then shows only at the flush.
  return std::fflush(file) == 0 && written;
}

}  // namespace gcodetest
