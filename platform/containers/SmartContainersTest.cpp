/*
 * Exercises the owning pointer containers and the matrix, chiefly to pin down who destroys an
 * element and when. Tracked counts its live instances in one static counter, which the
 * SmartContainers fixture resets before each test and expects back at 0 afterwards. A container
 * that forgets an element, or destroys one it only borrowed, therefore shows up as a wrong count.
 * Elements on the stack stand for borrowed ones, and elements made with new are left to the
 * container or deleted by the test once handed back. The matrix test needs no counter and compares
 * cell values instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "containers/SmartMatrix.h"
#include "containers/SmartPtrArray.h"
#include "containers/SmartPtrList.h"
#include "containers/SmartStringToPtrMap.h"

namespace {

// Counts live instances so tests see exactly which elements were destroyed.
struct Tracked {
  explicit Tracked(int v) : value(v) { ++alive; }
  virtual ~Tracked() { --alive; }
  int value;
  static inline int alive = 0;
};

class SmartContainers : public ::testing::Test {
 protected:
  // The counter is static and outlives each test, so a failed test would otherwise upset the
  // counts of the next.
  void SetUp() override { Tracked::alive = 0; }
  // Runs after the test body has returned, so the destructors of its local containers and elements
  // have already been counted.
  void TearDown() override { EXPECT_EQ(Tracked::alive, 0) << "an element leaked or was freed twice"; }
};

TEST_F(SmartContainers, ListFlushDestroysOnlyWhenOwning) {
  Tracked a(1), b(2);
  {
    CSmartPtrList<Tracked> borrowed(false);
    borrowed.AddAtTail(&a);
    borrowed.AddAtTail(&b);
    borrowed.Flush();
    EXPECT_EQ(borrowed.Count(), 0);
  }
  EXPECT_EQ(Tracked::alive, 2);

  CSmartPtrList<Tracked> owning(true);
  owning.AddAtTail(new Tracked(3));
  owning.AddAtHead(new Tracked(4));
  owning.AddAtTail(nullptr);  // nulls are skipped when destroying
  // Four are alive: a and b on the stack plus the two the list owns; the null entry adds none.
  EXPECT_EQ(Tracked::alive, 4);
  owning.Flush();
  EXPECT_EQ(owning.Count(), 0);
  EXPECT_EQ(Tracked::alive, 2);
}

TEST_F(SmartContainers, ListRetrievalAndWalk) {
  CSmartPtrList<Tracked> list(true);
  for (int i = 0; i < 4; ++i) list.AddAtTail(new Tracked(i));
  EXPECT_EQ(list.Retrieve(-1), nullptr);
  EXPECT_EQ(list.Retrieve(list.Count()), nullptr);
  EXPECT_EQ(list.Retrieve(2)->value, 2);
  EXPECT_EQ(list.RetrieveHead()->value, 0);
  EXPECT_EQ(list.RetrieveTail()->value, 3);

  std::vector<int> seen;
  // RetrieveNext returns the element at pos and moves pos on, leaving it null after the last one.
  // The next call then returns null, which ends the loop. A null element stored in the list would
  // end it early too.
  POSITION pos = list.HeadPosition();
  while (Tracked* t = list.RetrieveNext(pos)) seen.push_back(t->value);
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(pos, nullptr);
  EXPECT_EQ(list.RetrieveNext(pos), nullptr);

  seen.clear();
  pos = list.TailPosition();
  while (Tracked* t = list.RetrievePrev(pos)) seen.push_back(t->value);
  EXPECT_EQ(seen, (std::vector<int>{3, 2, 1, 0}));

  CSmartPtrList<Tracked> empty(true);
  EXPECT_EQ(empty.HeadPosition(), nullptr);
  EXPECT_EQ(empty.RetrieveHead(), nullptr);
  EXPECT_EQ(empty.RetrieveTail(), nullptr);
}

TEST_F(SmartContainers, ListRemoveHandsBackAndDeleteFollowsTheFlag) {
  Tracked outside(9);
  CSmartPtrList<Tracked> list(true);
  Tracked* first = new Tracked(1);
  Tracked* second = new Tracked(2);
  list.AddAtTail(first);
  POSITION pos = list.AddAtTail(second);

  EXPECT_EQ(list.Remove(&outside), nullptr);
  EXPECT_FALSE(list.Delete(&outside));
  EXPECT_FALSE(list.Delete(5));

  // A POSITION variable selects the overload that returns nothing, so the test needs its own
  // pointer, second, to delete the element.
  list.Remove(pos);  // second is handed back alive
  EXPECT_EQ(list.Count(), 1);
  // The three are outside, first and second: removal destroys nothing even though the list owns
  // its elements.
  EXPECT_EQ(Tracked::alive, 3);
  delete second;

  EXPECT_EQ(list.Remove(first), first);
  // Put back so that index 0 is the only entry and Delete(0) has to destroy it, leaving only
  // outside alive.
  list.AddAtTail(first);
  EXPECT_TRUE(list.Delete(0));  // owning: destroyed
  EXPECT_EQ(Tracked::alive, 1);

  CSmartPtrList<Tracked> borrowed(false);
  borrowed.AddAtTail(&outside);
  EXPECT_TRUE(borrowed.Delete(&outside));
  EXPECT_EQ(outside.value, 9);  // still alive
  // The overload takes a POSITION by reference, so a named variable is needed; a literal nullptr
  // would select the element overload.
  POSITION none = nullptr;
  borrowed.Remove(none);  // null position: nothing happens
}

TEST_F(SmartContainers, FlagInForceAtDestructionDecides) {
  // One element passes through both containers. The list starts owning and is switched off, so it
  // survives; the array starts borrowing and is switched on, so it dies there.
  Tracked* kept = new Tracked(1);
  {
    CSmartPtrList<Tracked> list(true);
    list.AddAtTail(kept);
    list.SetDelete(false);
  }
  EXPECT_EQ(Tracked::alive, 1);
  {
    CSmartPtrArray<Tracked> array(false, 4);
    array.Add(kept);
    array.SetDelete(true);
  }
  EXPECT_EQ(Tracked::alive, 0);
}

TEST_F(SmartContainers, ArrayFlushKeepsGrowthStep) {
  CSmartPtrArray<Tracked> array(true, 7);
  array.Add(new Tracked(1));
  array.Add(nullptr);
  array.Add(new Tracked(2));
  EXPECT_EQ(array.GetSize(), 3);
  EXPECT_EQ(array[2]->value, 2);
  array.Flush();
  EXPECT_EQ(array.GetSize(), 0);
  EXPECT_EQ(array.GetGrowBy(), 7);
  EXPECT_EQ(Tracked::alive, 0);
}

TEST_F(SmartContainers, MapFindDetachDelete) {
  CSmartStringToPtrMap<Tracked> map;  // defaults: block size 10, owning
  EXPECT_TRUE(map.WillDelete());
  EXPECT_EQ(map.GetBlockSize(), 10);
  map.Insert("B7", new Tracked(7));
  map.Insert("A1", new Tracked(1));
  EXPECT_EQ(map.Count(), 2);
  EXPECT_EQ(map.Find("A1")->value, 1);
  EXPECT_EQ(map.Find("a1"), nullptr);  // keys are exact
  EXPECT_EQ(map.Find(nullptr), nullptr);
  EXPECT_EQ(map.Find(""), nullptr);

  Tracked* detached = map.Detach("A1");
  ASSERT_NE(detached, nullptr);
  EXPECT_EQ(map.Count(), 1);
  // Detach erased the entry along with handing the element back, so a second call finds nothing
  // and the caller is the sole owner.
  EXPECT_EQ(map.Detach("A1"), nullptr);
  delete detached;

  map.Delete("B7");
  map.Delete("missing");
  EXPECT_EQ(map.Count(), 0);
  EXPECT_EQ(Tracked::alive, 0);
}

TEST_F(SmartContainers, MapInsertReplacesAndDestroysEvenWhenNotOwning) {
  Tracked replacement(2);
  // The flag is off because replacement lives on the stack, and the map's destructor must not
  // delete it.
  CSmartStringToPtrMap<Tracked> map(10, false);
  map.Insert("ID", new Tracked(1));
  map.Insert("ID", &replacement);  // the first element is destroyed regardless of the flag
  EXPECT_EQ(Tracked::alive, 1);
  EXPECT_EQ(map.Find("ID"), &replacement);

  // Stored under the empty key: never found, but the walk shows it.
  map.Insert("", &replacement);
  EXPECT_EQ(map.Find(""), nullptr);
  // Both keys, "ID" and the empty one, hold the same pointer, so two entries stand for one live
  // element.
  EXPECT_EQ(map.Count(), 2);
}

TEST_F(SmartContainers, MapWalksInKeyOrder) {
  CSmartStringToPtrMap<Tracked> empty;
  POSITION none = empty.GetStart();
  CString key;
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(empty.GetNext(none, key), nullptr);

  CSmartStringToPtrMap<Tracked> map;
  // The third character gives the value, so "C-3" stores 3; the ids are inserted out of order on
  // purpose.
  for (const char* id : {"C-3", "A-1", "b-2", "B-2"}) map.Insert(id, new Tracked(static_cast<int>(id[2] - '0')));
  std::vector<std::string> keys;
  POSITION pos = map.GetStart();
  while (pos != nullptr) {
    // GetNext also advances pos, setting it to null after the last key, which is what ends this
    // loop.
    ASSERT_NE(map.GetNext(pos, key), nullptr);
    keys.push_back(key);
  }
  // Keys compare by byte, so upper case comes first: 'B' is 66 and 'b' is 98, which puts "b-2"
  // after "C-3".
  EXPECT_EQ(keys, (std::vector<std::string>{"A-1", "B-2", "C-3", "b-2"}));
  map.Flush();
  EXPECT_EQ(map.Count(), 0);
}

TEST(SmartMatrix, CellsStartAtZeroAndACopiedMatrixOwnsItsOwnRows) {
  CSmartMatrix<double> source(3, 2);
  EXPECT_EQ(source.GetColumns(), 3);
  EXPECT_EQ(source.GetRows(), 2);
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(source[r][c], 0.0);
      // Gives each cell its own value, so a mixed-up row or column shows: [1][2] holds 12 and
      // [0][1] holds 1.
      source[r][c] = r * 10 + c;
    }
  }
  CSmartMatrix<double> copy(3, 2, source.GetRowTable());
  // Changed after the copy was made; the copy still reads 12 only if its rows are separate memory.
  source[1][2] = -1;
  EXPECT_EQ(copy[1][2], 12.0);
  EXPECT_EQ(copy.GetRowTable()[0][1], 1.0);

  // Allocate replaces the cells; a negative count is an empty matrix.
  copy.Allocate(-4, 5);
  // Only the negative count is clamped: -4 columns become 0 while the 5 rows remain, each without
  // cells.
  EXPECT_EQ(copy.GetColumns(), 0);
  EXPECT_EQ(copy.GetRows(), 5);
  CSmartMatrix<float> empty(4, 0);
  // Without rows there is no table to point at, whatever the column count.
  EXPECT_EQ(empty.GetRowTable(), nullptr);
}

}  // namespace
