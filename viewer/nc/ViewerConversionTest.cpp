/*
 * Runs short programs through the viewer's conversions and compares the result line for line with
 * the expected text. The expected PIM programs come from one helper, which puts the fixed header
 * and preamble before the body. The PIM tests set up a TempDataRoot first, because the program
 * number depends on the files in the PIM folder.
 */
#include "viewer/nc/ViewerConversion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/nctext/TestTextLines.h"
#include "testsupport/TempDataRoot.h"

namespace {

using testlines::Fill;
using testlines::Lines;
using testlines::Read;

Lines ViewerProgram(const char* number, const Lines& body) {
  // The preamble uses N1 to N12 and ends with an unnumbered comment line, so the first body line
  // is N13.
  Lines all = {
      std::string("% ") + number + ",MX,",
      "N1 G40 G80 G90 ; G44",
      "N2 G53",
      "N3 (ORGX58=0.0,ORGY58=0.0,ORGZ58=0.0)",
      "N4 T3; Orthotic Ball Nose 0.5 inches Dia",
      "N5 M6",
      "N6 G4",
      "N7 G57",
      "N8 G58",
      "N9 G43 G0 Z1.4504 D3",
      "N10 S16000 M3",
      "N11 G4 K100",
      "N12 G51 E.005",
      "; end fagor preamble",
  };
  all.insert(all.end(), body.begin(), body.end());
  return all;
}

TEST(ViewerConversion, EmptyTextAndEmptyFolderGiveHeaderAndPreamble) {
  testsupport::TempDataRoot root;
  CBlockTextArray none, program;
  glimrow::ConvertLinesToPIM(none, program);
  EXPECT_EQ(Read(program), ViewerProgram("000001", {}));
}

TEST(ViewerConversion, TheProgramTakesTheFolderFirstFreeNumber) {
  testsupport::TempDataRoot root;
  const std::filesystem::path folder = std::filesystem::path(root.Path()) / "c" / "GCODE" / "PIM";
  std::filesystem::create_directories(folder);
  // Numbers 1 and 3 are taken, so the gap at 2 has to be found rather than 4.
  std::ofstream(folder / "000001.pim") << "%";
  std::ofstream(folder / "000003.PIM") << "%";
  CBlockTextArray lines, program;
  Fill(lines, {"N5 G0 X1.0"});
  glimrow::ConvertLinesToPIM(lines, program);
  EXPECT_EQ(Read(program), ViewerProgram("000002", {"N13 G0 X1.0"}));
}

TEST(ViewerConversion, MillimetreProgramShowsInInchesAndItsPIMProgramHoldsNoUnitCode) {
  testsupport::TempDataRoot root;
  CBlockTextArray loaded, shown, program;
  Fill(loaded, {"N1 (metric program)", "N2 G21 G90", "N3 G0 X25.4 Y-12.7 Z2.54", "N4 G2 X25.4 Y0 I12.7 J0 F254",
                "N5 G1 X50.8 (to X=50.8)"});
  EXPECT_TRUE(glimrow::ConvertLinesToInches(loaded, shown));
  // 25.4 mm gives 1.000 and F254 gives F10.000; the comments are dropped, along with the 50.8
  // inside one.
  EXPECT_EQ(Read(shown), (Lines{"N1", "N2 G20 G90", "N3 G0 X1.000 Y-0.500 Z0.100",
                                "N4 G2 X1.000 Y0.000 I0.500 J0.000 F10.000", "N5 G1 X2.000"}));

  glimrow::ConvertLinesToPIM(shown, program);
  // Lines N1 and N2 add nothing to the program, so N13 goes to the old N3.
  EXPECT_EQ(Read(program), ViewerProgram("000001", {"N13 G0 X1.000 Y-0.500 Z0.100",
                                                    "N14 G2 X1.000 Y0.000 I0.500 J0.000 F10.000", "N15 G01 X2.000"}));
  for (const std::string& line : Read(program)) {
    EXPECT_EQ(line.find("G20"), std::string::npos) << line;
    EXPECT_EQ(line.find("G21"), std::string::npos) << line;
  }
}

TEST(ViewerConversion, AnInchProgramIsShownAsLoaded) {
  CBlockTextArray loaded, shown;
  // G20 comes after a line with an X word, which must still come out as X25.4.
  const Lines inch = {"N1 G90 X25.4", "N2 G20", "N3 G1 X1.5 Y2.0"};
  Fill(loaded, inch);
  EXPECT_FALSE(glimrow::ConvertLinesToInches(loaded, shown));
  EXPECT_EQ(Read(shown), inch);
}

}  // namespace
