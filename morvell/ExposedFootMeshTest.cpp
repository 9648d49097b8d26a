/*
 * Checks the height matrix made from a synthetic foot: its size, the marker outside the outline,
 * heights equal to the foot model's own evaluation, and the refusal of unusable arguments.
 * Expected values are worked out from the boundary's extents, so the foot has to stay in the plain
 * negative realisation, whose outline is that boundary.
 */
#include "morvell/ExposedFootMesh.h"

#include <gtest/gtest.h>

#include "morvell/TestSyntheticFeet.h"

namespace {

TEST(ExposedFootMesh, HeightsInsideTheOutlineAndTheMarkerOutside) {
  CFootBuilder foot(testsupport::SyntheticScan(0, 9, 0));
  foot.NegativeGeometryRealization();
  CExposedFootMesh mesh(10, 10, 10);
  CFloatMatrix m;
  ASSERT_TRUE(mesh.CreateDataMatrix(foot, m, -1.0f));
  const CInsoleBoundary& b = *foot.GetBoundary();
  // One cell per millimetre of extent, the closing cell, then 10 margin cells on both sides: an
  // extent of 960 tenths gives 96 + 1 + 20 = 117 columns.
  EXPECT_EQ(m.columns, (b.GetMaxX() - b.GetMinX()) / 10 + 1 + 20);
  EXPECT_EQ(m.rows, (b.GetMaxY() - b.GetMinY()) / 10 + 1 + 20);
  ASSERT_EQ(m.values.size(), static_cast<std::size_t>(m.rows * m.columns));
  // Margins hold the marker; the heel-to-toe middle line holds heights.
  for (long c = 0; c < m.columns; ++c) EXPECT_EQ(m.At(0, c), -1.0f);
  for (long r = 0; r < m.rows; ++r) EXPECT_EQ(m.At(r, 0), -1.0f);
  for (long row : {40L, 130L, 250L}) {
    const long column = (600 - b.GetMinX()) / 10 + 10;  // on the long axis
    // Column 10 sits on the lowest X, so the margin is taken off again, and 600 with it to reach
    // the foot frame.
    const short x = static_cast<short>(b.GetMinX() + (column - 10) * 10 - 600);
    const short y = static_cast<short>(b.GetMinY() + (row - 10) * 10);
    EXPECT_FLOAT_EQ(m.At(row, column), static_cast<float>(foot.TotalEvaluation(x, y, 0) / 10.0)) << row;
  }
  long inside = 0;
  for (float v : m.values) inside += v != -1.0f;
  EXPECT_GT(inside, 15000);  // roughly the insole's area in square millimetres
}

TEST(ExposedFootMesh, RefusesBadArguments) {
  CFootBuilder foot(testsupport::SyntheticScan(1, 9, 0));
  CFloatMatrix m;
  EXPECT_FALSE(CExposedFootMesh(0, 10, 10).CreateDataMatrix(foot, m, -1.0f));
  EXPECT_EQ(m.rows, 0);
  EXPECT_FALSE(CExposedFootMesh(10, -1, 10).CreateDataMatrix(foot, m, -1.0f));
  // Two points enclose no area, which counts as a foot without outline.
  foot.GetTopCurve()->SetCount(2);
  EXPECT_FALSE(CExposedFootMesh(10, 10, 10).CreateDataMatrix(foot, m, -1.0f));
}

}  // namespace
