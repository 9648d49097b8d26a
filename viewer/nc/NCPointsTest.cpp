/*
 * Checks the point reader on short programs held in memory. A table of programs goes through XsOf,
 * which keeps only X, to pin which unit code sets the scale. The second test follows X, Y and Z
 * over several lines, then calls ParseNCLine directly to see the state it carries between calls.
 */
#include "viewer/nc/NCPoints.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nctext/BlockTextArray.h"

namespace {

using Lines = std::vector<std::string>;

std::vector<double> XsOf(const Lines& program) {
  CBlockTextArray lines;
  for (const std::string& line : program) lines.Append(line.c_str());
  glimrow::CSmartPOINT3DArray points;
  glimrow::ParseNCToPoints(points, lines);
  std::vector<double> xs;
  for (int i = 0; i < points.GetSize(); ++i) xs.push_back(points.GetAt(i).x);
  return xs;
}

TEST(NCPoints, TheLastUnitCodeDecidesTheScale) {
  struct Case {
    Lines program;
    double x;  // of the only point
  } cases[] = {
      {{"G21", "X25.4"}, 1.0},
      {{"G71 G90", "X25.4"}, 1.0},
      {{"G21", "X25.4", "G20"}, 25.4},                     // G20 last: inches, not scaled
      {{"G20", "X25.4", "G21"}, 1.0},                      // the code after the points counts too
      {{"(program in G21)", "X25.4"}, 1.0},                // a comment counts
      {{"X25.4"}, 25.4},                                   // no unit code
      {{"G20 G21 X25.4"}, 1.0},                            // one line with both: millimetres
      {{"N1 G0 X25.4 (G20)", "N2 G21 (was G20)"}, 1.0},
  };
  for (const Case& c : cases) {
    const std::vector<double> xs = XsOf(c.program);
    // Ends the test on any other count, since the next check indexes xs[0].
    ASSERT_EQ(xs.size(), 1u) << testing::PrintToString(c.program);
    EXPECT_NEAR(xs[0], c.x, 1e-6) << testing::PrintToString(c.program);
  }
}

TEST(NCPoints, OnePointPerCoordinateLineWithModalValues) {
  CBlockTextArray lines;
  for (const char* line : {"N1 G21 G40 G49", "N2 G0 X10 Y20", "N3 (comment X99)", "N4 Z-5", "N5 F100", "N6 X-10"}) {
    lines.Append(line);
  }
  glimrow::CSmartPOINT3DArray points;
  points.Add(POINT3D{7, 7, 7, 0});  // a point held before the read is left as it was
  glimrow::ParseNCToPoints(points, lines);
  ASSERT_EQ(points.GetSize(), 4);
  const double k = 1 / 25.4;
  // Only N2, N4 and N6 add points. N4 gives just Z, so it repeats X10 Y20 from N2; N6 gives just X
  // and keeps Y20 Z-5. The X99 in the comment must not become the current X, or the N4 point would
  // show it.
  const double expected[][3] = {{7, 7, 7}, {10 * k, 20 * k, 0}, {10 * k, 20 * k, -5 * k}, {-10 * k, 20 * k, -5 * k}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(points.GetAt(i).x, expected[i][0], 1e-6) << i;
    EXPECT_NEAR(points.GetAt(i).y, expected[i][1], 1e-6) << i;
    EXPECT_NEAR(points.GetAt(i).z, expected[i][2], 1e-6) << i;
    EXPECT_EQ(points.GetAt(i).flag, 0) << i;
  }
  EXPECT_EQ(&points.GetAt(3), points.Data() + 3);  // adjacent in memory

  glimrow::GCodeParseStruct state;
  EXPECT_FALSE(glimrow::ParseNCLine(state, "G21"));
  EXPECT_EQ(state.unit, 1);
  // The state still holds 1 from the G21 line, so this shows G20 putting it back to 0.
  EXPECT_TRUE(glimrow::ParseNCLine(state, "G20 X1"));
  EXPECT_EQ(state.unit, 0);
  EXPECT_FLOAT_EQ(state.x, 1.0f);
}

}  // namespace
