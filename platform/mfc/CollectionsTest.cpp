/*
 * Checks the pointer list and pointer array on the addresses of local integers, which the
 * containers must not free. The list tests rely on positions as stable handles, the array test on
 * indexes that shift with insertions and removals.
 */
#include <gtest/gtest.h>

#include "mfc/PtrArray.h"
#include "mfc/PtrList.h"

namespace {

TEST(PtrList, WalksForwardAndBackward) {
  int a = 1, b = 2, c = 3;
  CPtrList<int> list;
  list.AddTail(&b);
  list.AddHead(&a);
  POSITION last = list.AddTail(&c);
  EXPECT_EQ(list.GetCount(), 3);

  std::vector<int> forward;
  // GetNext answers the current element and moves pos on, to null after the last one.
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) forward.push_back(*list.GetNext(pos));
  EXPECT_EQ(forward, (std::vector<int>{1, 2, 3}));

  std::vector<int> backward;
  for (POSITION pos = last; pos != nullptr;) backward.push_back(*list.GetPrev(pos));
  EXPECT_EQ(backward, (std::vector<int>{3, 2, 1}));
}

TEST(PtrList, PositionsSurviveOtherRemovalsAndInsertions) {
  int a = 1, b = 2, c = 3, d = 4;
  CPtrList<int> list;
  POSITION pa = list.AddTail(&a);
  POSITION pb = list.AddTail(&b);
  list.AddTail(&c);
  list.RemoveAt(pa);
  list.InsertAfter(pb, &d);
  EXPECT_EQ(list.GetAt(pb), &b);
  // The list is now b, d, c, so index 1 is d and index 3 lies past the end.
  EXPECT_EQ(list.FindIndex(1), list.Find(&d));
  EXPECT_EQ(list.FindIndex(3), nullptr);
  EXPECT_EQ(list.FindIndex(-1), nullptr);
  EXPECT_EQ(list.Find(&a), nullptr);
  EXPECT_EQ(list.GetHead(), &b);
  EXPECT_EQ(list.GetTail(), &c);
}

TEST(PtrArray, AddInsertRemove) {
  int a = 1, b = 2, c = 3;
  CPtrArray<int> array(4);
  EXPECT_EQ(array.Add(&a), 0);
  EXPECT_EQ(array.Add(&c), 1);
  array.InsertAt(1, &b);
  EXPECT_EQ(array.GetSize(), 3);
  EXPECT_EQ(array[1], &b);
  array.RemoveAt(0);
  EXPECT_EQ(array.GetAt(0), &b);
  array.SetSize(5);
  // Slots added by growing are null.
  EXPECT_EQ(array.GetAt(4), nullptr);
  // The constructor's 4 is the growth step, not a size; the first Add answered 0.
  EXPECT_EQ(array.GetGrowBy(), 4);
}

}  // namespace
