#pragma once
// The writer of hand-made G-code test programs: a technician's short program
// of rapid and feed moves to typed positions under a units header, for
// example to test a machine. The window that gathers the values keeps the
// lines; this file makes their text and writes them.
//
// Lines: three header lines "N0 ", "N1 ", "N2 " followed by the units'
// words ("G21 G40 G49" or, in inches, "G20 G40 G49"; "G50 G80"; "G90 G94"),
// then program lines "N<n>  <text>" (two blanks), n the number of lines
// before it; nothing here renumbers a line.
//
// A move's text: "G0 " (rapid) or "G1 " (feed move) followed by the axis
// words " X%3.3f", " Y%3.3f", " Z%3.3f" of the axes given, so a blank stands
// twice after G0 or G1; a feed move with a feed adds "  F%3.3f". Without an
// axis, a feed move with a feed is the feed alone, "F%3.3f"; anything else
// makes no line. Numbers are written without the locale.
//
// Files: every line followed by CR LF, written explicitly; the writer
// answers whether every byte reached the file (a full disk answers false).

#include <cstdio>
#include <optional>
#include <vector>

#include "mfc/MfcTypes.h"

enum class GCodeTestUnits { kMillimetres, kInches };

// The values of one move as the technician gave them: an axis or feed left
// empty is none.
struct GCodeTestMove {
  std::optional<double> x;
  std::optional<double> y;
  std::optional<double> z;
  std::optional<double> feed;  // a rapid move takes none
  bool rapid = false;          // "G0" instead of "G1"
};

namespace gcodetest {

// The lines before the program.
inline constexpr int kHeaderLines = 3;

// The words of header line 0, 1 or 2 for the units (empty for another index).
CString HeaderWords(GCodeTestUnits units, int index);
// "N<index> " followed by the words of that header line.
CString HeaderLine(GCodeTestUnits units, int index);
// The three header lines' words joined with nothing between them.
CString JoinedHeaderWords(GCodeTestUnits units);

// The text of the move without a line number; none when it makes no line
// (no axis, and a rapid move or no feed).
std::optional<CString> MoveText(const GCodeTestMove& move);
// The program line numbered n: "N<n>  " followed by the text.
CString ProgramLine(int number, const CString& text);

// Writes the lines in their order, each followed by CR LF, and flushes the
// stream; false when a write or the flush fails (the file is then
// incomplete). Closing the file is the caller's.
bool WriteProgram(std::FILE* file, const std::vector<CString>& lines);

}  // namespace gcodetest
