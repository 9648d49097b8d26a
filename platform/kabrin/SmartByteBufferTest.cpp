/*
 * Checks who owns a byte array as it passes through buffers and lists, mostly by comparing raw
 * pointers before and after an operation. The expectations cannot see a delete, so a leaked or
 * doubly freed array shows up in a sanitizer run instead. The list test passes one array through a
 * non-owning list and then an owning one, so the order of its two blocks matters.
 */
#include "kabrin/SmartByteBuffer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(SmartByteBuffer, OwnsWhatItIsGiven) {
  CSmartByteBuffer empty;
  EXPECT_TRUE(empty.IsNull());
  EXPECT_EQ(empty.GetSize(), 0UL);

  CSmartByteBuffer sized(16);
  EXPECT_FALSE(sized.IsNull());
  EXPECT_EQ(sized.GetSize(), 16UL);
  std::memset(sized.GetBuffer(), 0xAB, 16);  // the whole size is writable

  auto* array = new unsigned char[4]{1, 2, 3, 4};
  CSmartByteBuffer taken(array, 4);
  EXPECT_EQ(taken.GetBuffer(), array);
  EXPECT_EQ(taken.GetSize(), 4UL);

  taken = new unsigned char[2];  // frees the first array (checked by ASan)
  EXPECT_NE(taken.GetBuffer(), nullptr);
  taken = static_cast<unsigned char*>(nullptr);
  EXPECT_TRUE(taken.IsNull());

  // A null array has no bytes, so the length of 10 given with it is dropped.
  CSmartByteBuffer none(static_cast<unsigned char*>(nullptr), 10);
  EXPECT_TRUE(none.IsNull());
  EXPECT_EQ(none.GetSize(), 0UL);
}

TEST(SmartByteBuffer, ResizeGrowsOnlyWhenNeeded) {
  CSmartByteBuffer buffer(8);
  unsigned char* before = buffer.GetBuffer();
  buffer.Resize(4);
  // Asking for 4 bytes of an 8-byte buffer must not move the array; pointers taken earlier stay
  // valid.
  EXPECT_EQ(buffer.GetBuffer(), before);
  buffer.Resize(100);
  EXPECT_GE(buffer.GetSize(), 100UL);
  std::memset(buffer.GetBuffer(), 0, 100);
  CSmartByteBuffer fresh;
  // Even a request for zero bytes gives an empty buffer a non-null array.
  fresh.Resize(0);
  EXPECT_FALSE(fresh.IsNull());
}

TEST(SmartByteBuffer, MoveAndDetachHandOwnershipOver) {
  CSmartByteBuffer a(3);
  unsigned char* bytes = a.GetBuffer();
  CSmartByteBuffer b(std::move(a));
  EXPECT_TRUE(a.IsNull());  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(b.GetBuffer(), bytes);
  unsigned char* detached = b.Detach();
  EXPECT_TRUE(b.IsNull());
  // Detach made the test the owner, so without this line the array would leak.
  delete[] detached;
}

TEST(SmartByteBufferList, FreesOnlyOwnedBuffers) {
  auto* kept = new unsigned char[4];
  {
    CSmartByteBufferList notOwning(false, 4);
    notOwning.AddTail(kept);
    notOwning.RemoveBuffer(notOwning.GetHeadPosition());
    EXPECT_EQ(notOwning.GetCount(), 0);
    notOwning.AddTail(kept);
  }  // kept survives both the removal and the destructor
  kept[0] = 1;
  {
    CSmartByteBufferList owning(true, 4);
    owning.AddTail(kept);
    owning.AddTail(new unsigned char[4]);
    owning.RemoveBuffer(owning.GetHeadPosition());  // frees kept
    EXPECT_EQ(owning.GetCount(), 1);
    EXPECT_EQ(owning.GetBufferSize(), 4UL);
  }  // frees the rest; ASan reports any leak or double free
}

}  // namespace
