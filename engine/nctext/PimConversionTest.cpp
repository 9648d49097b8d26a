/*
 * Checks the conversion of millimetre G-code into PIM programs, from the single-line helpers up to
 * a whole sheet program saved to disk and compared byte for byte. Source lines enter a text block
 * through Fill or Append, pass through the conversion and come back through Read as a vector, so
 * one comparison covers the text, the order and the number of lines. Expected programs with a
 * preamble are put together by WithPreamble, and their body lines are numbered from N13. The
 * locale test changes state of the whole process and sets it back to "C" before it checks its
 * results.
 */
#include "engine/nctext/PimConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/nctext/TestTextLines.h"

namespace {

using testlines::Fill;
using testlines::Lines;
using testlines::Read;

// An entry's index equals its N number: entry 0 is the header, entry 8 is N8 and entry 13 the
// closing comment. Tests overwrite entries 0, 8 and 9 by index, so a line inserted further up
// would shift what they replace.
const Lines kPreamble = {
    "% 000001,MX,",
    "N1 G40 G80 G90 ; G44",
    "N2 G53",
    "N3 (ORGX58=0.0,ORGY58=0.0,ORGZ58=0.0)",
    "N4 T3; Orthotic Ball Nose 0.5 inches Dia",
    "N5 M6",
    "N6 G4",
    "N7 G57",
    "N8 G58 ; causes error in simulator",
    "N9 G43 G0 Z1.4504 D3 ; causes error in simulator",
    "N10 S16000 M3",
    "N11 G4 K100",
    "N12 G51 E.005",
    "; end fagor preamble",
};

// The result is a copy, so a test may overwrite single entries of it. kSheetProgramPIM is
// initialised through this function at start-up, which needs kPreamble defined above it: objects
// at namespace scope in one file are initialised in the order of their definitions. An empty body
// gives the preamble alone, the expectation for a dropped line.
Lines WithPreamble(const Lines& body) {
  Lines all = kPreamble;
  all.insert(all.end(), body.begin(), body.end());
  return all;
}

// A small sheet program as the line writer produces it: header, pull-out,
// preparatory moves, a feed pass, the trim marker and a trim move.
const Lines kSheetProgram = {
    "N1 (MM units, feedrate override off, feedrate mode per min, motion from origin)",
    "N2 G21 G40 G49",
    "N3 G50 G80",
    "N4 G90 G94",
    "N5 G00 Z35.56000  (pull out to max z)",
    "N6 G00 X0.0 Y10.00000 Z35.56000 (move to X=0, Y=offset, Z=max)",
    "N7 G00 X163.50000 Y4.50000 Z35.56000  (go to preparatory position just below cnc max z)",
    "N8 G00 X163.50000 Y4.50000 Z30.50000  (go to preparatory position at z sheet top)",
    "N9 G1 X163.50000 Y4.50000 Z12.70000  F1000.00",
    "N10 G1 X165.50000 Y4.50000 Z12.95400",
    "N11 G1 X167.50000 Y-2.54000 Z0.12700",
    "N12 G0 X167.50000 Y-2.54000 Z35.56000",
    "N13 (** starting trim pass run **)",
    "N14 (move to trim pass min y, slow feed)",
    "N15 G1 Y4.50000 Z0.12700  F400.00",
    "N16 G1 X10.00000 Y20.00000 Z0.12700",
    "N17 G00 Z35.56000  (pull out to max z)",
};

// The PIM program of kSheetProgram, worked out by hand.
const Lines kSheetProgramPIM = WithPreamble({
    "N13 G94",
    "N14 G00 Z1.400",
    "N15 G00 X0.000 Y0.394 Z1.400",
    "N16 G00 X6.437 Y0.177 Z1.400",
    "N17 G00 X6.437 Y0.177 Z1.201",
    "N18 G01 X6.437 Y0.177 Z0.500  F39.370",
    "N19 G01 X6.516 Y0.177 Z0.510",
    "N20 G01 X6.594 Y-0.100 Z0.005",
    "N21 G0 X6.594 Y-0.100 Z1.400",
    "N22 ;** starting trim pass run **",
    "N23 G01 Y0.177 Z0.005  F15.748",
    "N24 G01 X0.394 Y0.787 Z0.005",
    "N25 G00 Z1.400",
});

// The last line gets its CR LF too, so a saved file must end with a line break to match.
std::string Joined(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Binary mode keeps the CR LF pairs as they are on disk; text mode on Windows would turn them into
// LF and the comparison with Joined would fail. A file that can't be opened gives an empty string,
// which then fails that comparison.
std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The sheet program converted in place and saved as the PIM saver does.
std::string ConvertAndSave(const std::filesystem::path& path) {
  CBlockTextArray block(1280000, 1300);
  Fill(block, kSheetProgram);
  CString errors;
  ConvertBlockToPIM(block, "000001", errors);
  // The program selects millimetres with G21, so no "G20 found" text may appear. The checks here
  // are EXPECT and not ASSERT because a fatal assertion can't be used in a function that returns a
  // value.
  EXPECT_EQ(errors, "");
  std::filesystem::create_directories(path.parent_path());
  EXPECT_TRUE(block.SaveToFile(path.string().c_str()));
  return ReadBytes(path);
}

// Without the environment variable the samples go below the system's temporary folder. The files
// are left there after the run, and the two tests that save use different file names, so neither
// overwrites the other's result.
std::filesystem::path SamplesFolder() {
  const char* root = std::getenv("ZV_TEST_BUILD_DIR");
  return (root ? std::filesystem::path(root) : std::filesystem::temp_directory_path()) / "samples" / "pim";
}

// The default word choice is used here, so a second X stays in millimetres. The stop flag is set
// and the result must still be true for the G21 line: the G20 that the conversion writes itself
// doesn't count as a program already in inches. As an example of the rounding, -.5 / 25.4 is
// -0.0197 and is written as -0.020.
TEST(PimConversion, InchConversionOfSingleLines) {
  struct Case {
    const char* nc;
    const char* inches;
  } cases[] = {
      {"N5 G00 Z35.56000  (pull out to max z)", "N5 G00 Z1.400"},
      {"G1 X254.00000 Y-25.40000 Z3.00000  F1270.00", "G1 X10.000 Y-1.000 Z0.118  F50.000"},
      {"x12.7", "x0.500"},
      {"XABC Y25.4", "XABC Y1.000"},                    // no number after X: the search goes on with Y
      {"G1 X25.4 X25.4", "G1 X1.000 X25.4"},            // only the first X word
      {"N2 G21 G40 G49", "N2 G20 G40 G49"},              // millimetres become inches
      {"N1 (G20 in a comment)", "N1"},                   // the comment goes, and with it the G20
      {"N9 (** keep X25.4 **)", "N9 (** keep X1.000 **)"},  // marked comments stay, and are searched too
      {"N3 G1 X-.5", "N3 G1 X-0.020"},
      {"Z", "Z"},
  };
  // Both blocks are new for each case, because the conversion appends and would otherwise add to
  // the previous case's lines.
  for (const Case& c : cases) {
    CBlockTextArray source, destination;
    source.Append(c.nc);
    CString errors;
    EXPECT_TRUE(ConvertNCToInches(source, destination, errors, true)) << c.nc;
    EXPECT_EQ(Read(destination), Lines{c.inches}) << c.nc;
    EXPECT_EQ(errors, "");
  }
}

// Calls the line conversion directly first, so comments are still in the expected text; the pass
// over a program further down removes the first comment as well. The Y0 and J0 cases show that a
// zero is rewritten too, as 0.000.
TEST(PimConversion, AllWordsOutsideCommentsToInches) {
  struct Case {
    const char* nc;
    const char* inches;
  } cases[] = {
      {"G2 X25.4 Y0 I12.7 J0", "G2 X1.000 Y0.000 I0.500 J0.000"},
      {"G3 x-25.4 y2.54 r12.7 k-2.54 F254", "G3 x-1.000 y0.100 r0.500 k-0.100 F10.000"},
      {"G1 X25.4 X50.8", "G1 X1.000 X2.000"},                          // a second X word too
      {"G1X25.4Y12.7", "G1X1.000Y0.500"},                              // words without blanks
      {"N9 (** keep X25.4 **) X25.4", "N9 (** keep X25.4 **) X1.000"},  // words in comments stay
      {"G1 X25.4 (unclosed X25.4", "G1 X1.000 (unclosed X25.4"},
      {"G1 X25.4 ; Y25.4 is a remark", "G1 X1.000 ; Y25.4 is a remark"},
      {"XABC Y25.4 G21 M3 S16000 D3", "XABC Y1.000 G21 M3 S16000 D3"},  // other letters stay
      {"", ""},
  };
  for (const Case& c : cases) {
    CString line = c.nc;
    ConvertAllWordsToInches(line);
    EXPECT_EQ(line, c.inches) << c.nc;
  }

  // The pass over a program: G21 becomes G20, the first comment goes, lines
  // far longer than a text block's block are converted whole.
  std::string longLine = "G1";
  // The converted line is longer than its source: 600 words grow from 6 to 7 characters, so 3602
  // characters become 4202. A conversion that relied on the source's length would cut the end off.
  std::string longInches = "G1";
  for (int i = 0; i < 600; ++i) {
    longLine += " X25.4";
    longInches += " X1.000";
  }
  CBlockTextArray source, destination;
  Fill(source, {"N1 G21 (mm)", "N2 G2 X25.4 Y0 I12.7 J0", longLine});
  CString errors;
  EXPECT_TRUE(ConvertNCToInches(source, destination, errors, true, InchWords::AllOutsideComments));
  EXPECT_EQ(Read(destination), (Lines{"N1 G20", "N2 G2 X1.000 Y0.000 I0.500 J0.000", longInches}));
}

// The source line has no N word and is still numbered N13. G2 stays G2, since the zero is inserted
// for "G1" alone.
TEST(PimConversion, PreambleWithoutTheSimulatorRemarks) {
  CBlockTextArray source, program;
  Fill(source, {"G2 X25.4 Y0 I12.7 J0"});
  PimOptions viewer;
  viewer.inchWords = InchWords::AllOutsideComments;
  viewer.simulatorRemarks = false;
  CString errors;
  EXPECT_TRUE(MakePIMProgram(source, program, "000001", errors, viewer));
  // Overwriting entries 8 and 9 takes the remarks off N8 and N9, together with the blank before
  // the semicolon. The other preamble lines must be the same with and without remarks.
  Lines expected = WithPreamble({"N13 G2 X1.000 Y0.000 I0.500 J0.000"});
  expected[8] = "N8 G58";
  expected[9] = "N9 G43 G0 Z1.4504 D3";
  EXPECT_EQ(Read(program), expected);
}

// ConvertNCToPIM is called without the inch pass, so X1.0 keeps its value. A case with an empty
// list expects its line to vanish without using up a number.
TEST(PimConversion, PIMFormOfSingleLines) {
  struct Case {
    const char* line;
    Lines pim;  // lines after the preamble
  } cases[] = {
      {"N2 G21 G40 G49", {}},                          // unit and modal codes only: dropped
      {"N4 G90 G94", {"N13 G94"}},
      {"N7", {}},                                      // an N word alone
      {"N7G0 X1.0", {"N13 G0 X1.0"}},                  // the code follows the number directly
      {"N8 G10 G01 G1 X1", {"N13 G010 G01 G01 X1"}},  // every G1 substring becomes G01
      {"  G17 X2  ", {"N13 G017 X2"}},                 // no N word; trimmed
      {"N6 (just a comment)", {}},
      {"N5 (** starting trim pass run **)", {"N13 ;** starting trim pass run **"}},
      {"N5 ** marker without parentheses", {"N13 ** marker without parentheses"}},
      {"N9 M48 G50 G49 G80 G40 G90 M3", {"N13 M3"}},
  };
  for (const Case& c : cases) {
    CBlockTextArray source, destination;
    source.Append(c.line);
    ConvertNCToPIM(source, destination, "000001", true);
    EXPECT_EQ(Read(destination), WithPreamble(c.pim)) << c.line;
  }
}

// The result of DeleteNCComment tells whether the line has a "(", not whether text was removed:
// "a) b (c" gives true and stays unchanged. Blanks on both sides of a deleted comment remain
// inside the line, hence the two blanks in "N1  G0 (two)".
TEST(PimConversion, CommentHelpers) {
  CString line = "a) b (c";  // ")" before "(": nothing is deleted
  EXPECT_TRUE(DeleteNCComment(line));
  EXPECT_EQ(line, "a) b (c");
  line = "N1 G0 (open comment X1";
  EXPECT_TRUE(DeleteNCComment(line));
  EXPECT_EQ(line, "N1 G0");
  line = "N1 (one) G0 (two)";
  EXPECT_TRUE(DeleteNCComment(line));
  EXPECT_EQ(line, "N1  G0 (two)");
  line = "N1 G0";
  EXPECT_FALSE(DeleteNCComment(line));

  EXPECT_TRUE(HasG20OutsideComment("N1 G20 (mm)"));
  EXPECT_FALSE(HasG20OutsideComment("N1 (G20) G21"));
  EXPECT_TRUE(HasG21OutsideComment("N1 (G20) G21"));
  // The prefix is a count of allowed characters, not a check for a valid number: the second point
  // in "-12.5.3X" is counted, and the count of 7 ends at the X.
  EXPECT_EQ(NumericPrefixLength("-12.5.3X"), 7u);
  EXPECT_EQ(NumericPrefixLength("X1"), 0u);

  // Without the preamble the unit codes are renamed, while G90 is still removed; the blank left
  // before it goes with the final trim.
  CString modal = "G20 G21 G90";
  RemoveUnitAndModalCodes(modal, false);
  EXPECT_EQ(modal, "G70 G71");
}

// The first two lines hold nothing but unit and modal codes and give no output. G94 is kept and
// takes N13, and 35.56 / 25.4 gives the 1.400 of N14.
TEST(PimConversion, WriterHeaderGivesG94AndThePullOutAfterThePreamble) {
  CBlockTextArray block;
  Fill(block, {"N2 G21 G40 G49", "N3 G50 G80", "N4 G90 G94", "N5 G00 Z35.56000  (pull out to max z)"});
  CString errors;
  ConvertBlockToPIM(block, "000002", errors);
  Lines expected = WithPreamble({"N13 G94", "N14 G00 Z1.400"});
  expected[0] = "% 000002,MX,";
  EXPECT_EQ(Read(block), expected);
  EXPECT_EQ(errors, "");
}

TEST(PimConversion, AProgramInInchesIsConvertedWithoutUnitConversion) {
  CBlockTextArray block;
  Fill(block, {"N1 G20 G90", "N2 G1 X1.5 Y2.0", "N3 G20"});
  // The old text must be replaced, not extended, when the G20 is reported. Both lines with G20
  // become empty once their codes are removed, so the one move is left, with X1.5 unchanged.
  CString errors = "earlier text";
  ConvertBlockToPIM(block, "000003", errors);
  EXPECT_EQ(errors, "G20 found line 0");
  Lines expected = WithPreamble({"N13 G01 X1.5 Y2.0"});
  expected[0] = "% 000003,MX,";
  EXPECT_EQ(Read(block), expected);

  // Without the stop flag every line is converted and the last G20 is named.
  CBlockTextArray source, destination;
  Fill(source, {"N1 G1 X25.4", "N2 G20", "N3 G20 X25.4"});
  // Finding G20 doesn't switch the unit conversion off for that line or later ones: X25.4 on the
  // G20 line itself still becomes X1.000.
  EXPECT_FALSE(ConvertNCToInches(source, destination, errors, false));
  EXPECT_EQ(errors, "G20 found line 2");
  EXPECT_EQ(Read(destination), (Lines{"N1 G1 X1.000", "N2 G20", "N3 G20 X1.000"}));
  // With it, the conversion stops at the first one.
  CBlockTextArray stopped;
  EXPECT_FALSE(ConvertNCToInches(source, stopped, errors, true));
  EXPECT_EQ(errors, "G20 found line 1");
  EXPECT_EQ(Read(stopped), (Lines{"N1 G1 X1.000"}));
}

// The counter is what links the slices: BeginPIMProgram gives 13 and each AppendPIMLines call goes
// on from where the last one ended. Dropped lines don't advance it, so it can't be worked out from
// the source index.
TEST(PimConversion, InSlicesTheConversionsGiveTheWholeOnes) {
  CBlockTextArray source;
  Fill(source, kSheetProgram);
  CBlockTextArray whole, sliced;
  CString errors;
  ConvertNCToPIM(source, whole, "000002", true);
  int counter = BeginPIMProgram(sliced, "000002", true);
  // The program has 17 lines, so the slices start at 0, 3, 6, 9, 12 and 15; std::min cuts the last
  // one to two lines, as the end must not pass the size.
  for (int first = 0; first < source.GetSize(); first += 3) {
    AppendPIMLines(source, first, std::min(first + 3, source.GetSize()), sliced, counter, true);
  }
  EXPECT_EQ(Read(sliced), Read(whole));

  CBlockTextArray inches, wholeInches;
  EXPECT_TRUE(ConvertNCToInches(source, wholeInches, errors, true, InchWords::AllOutsideComments));
  EXPECT_TRUE(ConvertNCToInches(source, 0, 7, inches, errors, true, InchWords::AllOutsideComments));
  EXPECT_TRUE(ConvertNCToInches(source, 7, source.GetSize(), inches, errors, true, InchWords::AllOutsideComments));
  EXPECT_EQ(Read(inches), Read(wholeInches));
  // A slice names the line that selects inches by its place in the source.
  CBlockTextArray late, stopped;
  Fill(late, {"N1 G1 X25.4", "N2 G1 Y25.4", "N3 G20", "N4 X1"});
  // The slice starts at 2 and its first line holds the G20. The text must say 2, the index in the
  // whole source, and not 0, the index in the slice.
  EXPECT_FALSE(ConvertNCToInches(late, 2, 4, stopped, errors, true, InchWords::FirstOfEach));
  EXPECT_EQ(errors, "G20 found line 2");
}

// A block without lines and a block whose lines all convert to nothing differ: the first stays
// empty, the second becomes a header and preamble with no body.
TEST(PimConversion, EmptyAndCommentOnlyBlocks) {
  CBlockTextArray empty;
  CString errors;
  ConvertBlockToPIM(empty, "000001", errors);
  EXPECT_EQ(empty.GetSize(), 0);

  CBlockTextArray comments;
  Fill(comments, {"N1 (first)", "N2 (second)", ""});
  ConvertBlockToPIM(comments, "000001", errors);
  EXPECT_EQ(Read(comments), kPreamble);

  // The viewer's form: an empty text still gives the header and preamble.
  CBlockTextArray none, program;
  PimOptions viewer;
  viewer.programForEmptySource = true;
  EXPECT_TRUE(MakePIMProgram(none, program, "000001", errors, viewer));
  EXPECT_EQ(Read(program), kPreamble);
}

// X25.4 must come through unchanged. The G21 line disappears with the preamble, but without it G71
// remains as text, so that line is kept and takes N1.
TEST(PimConversion, ViewerOptionsSkipTheInchConversion) {
  CBlockTextArray source, program;
  Fill(source, {"N1 G21", "N2 G1 X25.4"});
  CString errors;
  PimOptions options;
  options.toInches = false;
  EXPECT_TRUE(MakePIMProgram(source, program, "000004", errors, options));
  Lines expected = WithPreamble({"N13 G01 X25.4"});
  expected[0] = "% 000004,MX,";
  EXPECT_EQ(Read(program), expected);

  // Without the preamble the units stay as G70/G71 and numbering starts at 1.
  CBlockTextArray bare;
  options.preamble = false;
  MakePIMProgram(source, bare, "000004", errors, options);
  EXPECT_EQ(Read(bare), (Lines{"% 000004,MX,", "N1 G71", "N2 G01 X25.4"}));
}

TEST(PimConversion, SheetProgramMatchesTheGoldenPIMProgram) {
  const std::filesystem::path path = SamplesFolder() / "000001.PIM";
  EXPECT_EQ(ConvertAndSave(path), Joined(kSheetProgramPIM));
}

TEST(PimConversion, ADecimalCommaLocaleChangesNothing) {
  // The test stops here when the locale isn't installed; going on in the "C" locale would pass
  // without testing the decimal comma.
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
      << "no decimal-comma locale installed (scripts/install-deps makes de_DE.UTF-8)";
  // The probe shows that printf-style output really uses a comma now.
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  const std::string shown = probe;
  const std::string saved = ConvertAndSave(SamplesFolder() / "000001-decimal-comma-locale.PIM");
  // The locale belongs to the process, so it is set back before the comparisons for the tests that
  // follow.
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(shown, "1,5") << "the locale did not take effect";
  EXPECT_EQ(saved, Joined(kSheetProgramPIM));
}

}  // namespace
