/*
 * Exercises the outline byte format, the catalogue built on it and the scale-factor table that
 * reads from such a catalogue. Each database test works in a folder of its own under a
 * TempDataRoot. The last test goes through the table returned by CScaleFactorTable::GetRef, which
 * outlives the test, so the table's directory has to be changed back before the test ends.
 */
#include "morvell/BoundaryMapCatalogue.h"

#include <gtest/gtest.h>

#include <cstring>

#include "morvell/InsoleBoundary.h"
#include "morvell/ScaleFactorTable.h"
#include "testsupport/TempDataRoot.h"

namespace {

// Four points, clockwise from the heel with y pointing up. The low count also lets a test tell
// this outline from the built-in one, which has more points.
CShortPointList2d Diamond() {
  const CShortPoint2d pts[] = {{600, -200}, {100, 0}, {600, 2000}, {1100, 0}};
  CShortPointList2d outline;
  outline.Create(4);
  for (int i = 0; i < 4; ++i) outline[i] = pts[i];
  return outline;
}

TEST(BoundaryMapCatalogue, OutlineBytesRoundTripAndBadFormsAreRefused) {
  const CShortPointList2d diamond = Diamond();
  const std::vector<unsigned char> bytes = EncodeOutlineBytes(diamond);
  ASSERT_EQ(bytes.size(), 16U);
  EXPECT_EQ(bytes[0], 0x58);  // 600 little-endian
  EXPECT_EQ(bytes[1], 0x02);
  // -200 is 0xFF38 as a 16-bit two's complement value, so the low byte 0x38 comes first.
  EXPECT_EQ(bytes[2], 0x38);  // -200
  EXPECT_EQ(bytes[3], 0xff);

  CShortPointList2d back;
  ASSERT_TRUE(DecodeOutlineBytes(bytes.data(), 16, 4, back));
  ASSERT_EQ(back.GetCount(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(back[i].x, diamond[i].x);
    EXPECT_EQ(back[i].y, diamond[i].y);
  }
  EXPECT_FALSE(DecodeOutlineBytes(bytes.data(), 15, 4, back));  // count and bytes disagree
  // Eight bytes do match two points, so this case reaches the minimum of three points and not the
  // byte count check.
  EXPECT_FALSE(DecodeOutlineBytes(bytes.data(), 8, 2, back));   // not an outline
  EXPECT_FALSE(DecodeOutlineBytes(nullptr, 16, 4, back));
}

TEST(BoundaryMapCatalogue, StoresFindsAndReplacesOutlinesByName) {
  testsupport::TempDataRoot root;
  const std::string folder = root.Folder("maps");
  CBoundaryMapOutlineCatalogue catalogue(folder.c_str());
  EXPECT_FALSE(catalogue.IsValid());  // created, but holds nothing yet
  CShortPointList2d found;
  EXPECT_FALSE(catalogue.FindOutline("DRESS_TOP", found));

  CShortPointList2d diamond = Diamond();
  ASSERT_TRUE(catalogue.StoreOutline("DRESS_TOP", diamond));
  EXPECT_TRUE(catalogue.IsValid());
  ASSERT_TRUE(catalogue.FindOutline("dress_top", found));  // names are held upper case
  EXPECT_EQ(found.GetCount(), 4);

  diamond[2].y = 2100;
  ASSERT_TRUE(catalogue.StoreOutline("DRESS_TOP", diamond));
  // A second catalogue on the same folder reads the changed point, which shows that the update
  // reached the database and not just the first object.
  CBoundaryMapOutlineCatalogue reopened(folder.c_str());
  ASSERT_TRUE(reopened.FindOutline("DRESS_TOP", found));
  EXPECT_EQ(found[2].y, 2100);
  EXPECT_FALSE(reopened.FindOutline("", found));
  CShortPointList2d two;
  two.Create(2);
  EXPECT_FALSE(reopened.StoreOutline("SHORT", two));
}

TEST(BoundaryMapCatalogue, TheTableTakesOutlinesFromTheFolderItIsGiven) {
  testsupport::TempDataRoot root;
  const std::string folder = root.Folder("bm");
  {
    // The inner scope destroys this catalogue before the table is pointed at the same folder.
    CBoundaryMapOutlineCatalogue catalogue(folder.c_str());
    ASSERT_TRUE(catalogue.StoreOutline("DRESS_TOP", Diamond()));
  }
  CScaleFactorTable& table = CScaleFactorTable::GetRef();
  table.SetDatabaseDirectory(folder.c_str());
  ASSERT_TRUE(table.UseDatabase());
  CInsoleBoundary stored;
  // The result is kept and asserted only after the directory has been changed back, because a
  // failing ASSERT leaves the test at once and would leave the table on this folder.
  const bool ok = stored.Create(2, 9, 0, 4);

  const std::string empty = root.Folder("empty");
  table.SetDatabaseDirectory(empty.c_str());
  const bool emptyUsesDatabase = table.UseDatabase();
  CInsoleBoundary parametric;
  const bool parametricOk = parametric.Create(2, 9, 0, 4);
  table.SetDatabaseDirectory("");

  ASSERT_TRUE(ok);
  // Four points mean the stored diamond was used; the folder without outlines falls back to the
  // built-in curve, which has more.
  EXPECT_EQ(stored.GetTopCurve()->GetCount(), 4);
  EXPECT_FALSE(emptyUsesDatabase);
  ASSERT_TRUE(parametricOk);
  EXPECT_GT(parametric.GetTopCurve()->GetCount(), 4);
  EXPECT_FALSE(table.UseDatabase());
}

}  // namespace
