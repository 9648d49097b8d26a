// The point list: order, positions and runs across its blocks, stable point
// addresses, emptying; the lists of paths and surfaces own what they hold.
#include "output/gcodepoints/Point3D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

POINT3D Numbered(int i) { return POINT3D{static_cast<double>(i), -i * 0.5, i * 2.0, 0}; }

TEST(PointList, WalksRetrievesAndRunsInOrderAcrossBlocks) {
  // Sizes around the block edges (64, 64 + 128, ...), and into the first
  // blocks of 2 MB and more (from point 65472 on), which are allocated apart.
  for (int count : {0, 1, 63, 64, 65, 191, 192, 193, 5000, 131009}) {
    CSmartPOINT3DList list;
    std::vector<const POINT3D*> addresses;
    for (int i = 0; i < count; ++i) {
      const POSITION pos = list.AddAtTail(Numbered(i));
      ASSERT_NE(pos, nullptr);
      addresses.push_back(list.RetrieveTail());
    }
    ASSERT_EQ(list.Count(), count);
    EXPECT_EQ(list.IsEmpty(), count == 0);

    int walked = 0;
    for (POSITION pos = list.HeadPosition(); pos != nullptr; ++walked) {
      const POINT3D* p = list.RetrieveNext(pos);
      ASSERT_EQ(p, addresses[walked]) << "count " << count << ", point " << walked << " moved";
      ASSERT_EQ(p->x, walked);
      ASSERT_EQ(p->z, walked * 2.0);
    }
    EXPECT_EQ(walked, count);

    int inRuns = 0;
    for (int r = 0; r < list.RunCount(); ++r) {
      for (const POINT3D& p : list.Run(r)) ASSERT_EQ(p.x, inRuns++);
    }
    EXPECT_EQ(inRuns, count);

    EXPECT_EQ(list.Retrieve(-1), nullptr);
    EXPECT_EQ(list.Retrieve(count), nullptr);
    if (count > 0) {
      EXPECT_EQ(list.RetrieveHead()->x, 0);
      EXPECT_EQ(list.Retrieve(count - 1)->x, count - 1);
    } else {
      EXPECT_EQ(list.HeadPosition(), nullptr);
      EXPECT_EQ(list.RetrieveHead(), nullptr);
    }
  }
}

TEST(PointList, FlushEmptiesAndTheListFillsAgain) {
  CSmartPOINT3DList list;
  for (int i = 0; i < 300; ++i) list.AddAtTail(Numbered(i));
  list.MinCorner().x = -3;
  list.Flush();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.RunCount(), 0);
  EXPECT_EQ(list.MinCorner().x, -3);  // the box belongs to the last read
  list.AddAtTail(Numbered(9));
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.RetrieveHead()->x, 9);
  POSITION null = nullptr;
  EXPECT_EQ(list.RetrieveNext(null), nullptr);
}

TEST(PointList, TruncateKeepsTheFirstPointsAndTheListFillsOnAfterThem) {
  // Cuts inside a block, at its edges and of the whole list; the list then
  // fills on as if the points after the cut had never been added.
  const struct {
    int count;
    int kept;
    int runs;
  } cases[] = {{300, 300, 3}, {300, 500, 3}, {300, 0, 0}, {300, -1, 0}, {300, 1, 1},
               {300, 64, 1},  {300, 65, 2},  {300, 192, 2}, {300, 193, 3}, {131009, 100000, 11}};
  for (const auto& c : cases) {
    CSmartPOINT3DList list;
    for (int i = 0; i < c.count; ++i) list.AddAtTail(Numbered(i));
    list.MaxCorner().x = 8;
    list.Truncate(c.kept);
    const int kept = std::clamp(c.kept, 0, c.count);
    ASSERT_EQ(list.Count(), kept) << c.kept;
    EXPECT_EQ(list.RunCount(), c.runs) << c.kept;
    EXPECT_EQ(list.MaxCorner().x, 8);
    for (int i = kept; i < kept + 200; ++i) list.AddAtTail(Numbered(i));
    int walked = 0;
    for (POSITION pos = list.HeadPosition(); pos != nullptr; ++walked) ASSERT_EQ(list.RetrieveNext(pos)->x, walked);
    EXPECT_EQ(walked, kept + 200) << c.kept;
    int inRuns = 0;
    for (int r = 0; r < list.RunCount(); ++r) {
      for (const POINT3D& p : list.Run(r)) ASSERT_EQ(p.x, inRuns++) << c.kept;
    }
    EXPECT_EQ(inRuns, kept + 200) << c.kept;
  }
}

TEST(PointList, TheListsOfPathsAndSurfacesDeleteWhatTheyHold) {
  // Sanitizer builds report anything these lists fail to free.
  CSmartPOINT3DListsList paths;
  for (int k = 0; k < 3; ++k) {
    auto* path = new CSmartPOINT3DList;
    for (int i = 0; i < 100; ++i) path->AddAtTail(Numbered(i));
    paths.AddAtTail(path);
  }
  EXPECT_EQ(paths.Count(), 3);

  CSmartPOINT3DMatrixList surfaces;
  surfaces.AddAtTail(new CSmartMatrix<POINT3D>(4, 3));
  const CSmartMatrix<POINT3D>& surface = *surfaces.RetrieveHead();
  EXPECT_EQ(surface[2][3].z, 0.0);
  EXPECT_EQ(surface[2][3].flag, 0);
}

}  // namespace
