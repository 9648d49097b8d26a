/*
 * Runs check and repair on zero-filled 323-byte records with a few bytes set: garbage behind a
 * text, garbage in the identifier, and contents the repair must leave alone.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "recorddb/UncorruptCustomerBuffer.h"

namespace {

using Record = std::array<unsigned char, 323>;

TEST(UncorruptCustomerBuffer, RemovesGarbageAfterTheText) {
  Record record{};
  // The count is given because the literal holds a zero byte: the text ends at offset 5, and the
  // garbage starts at 6, the offset expected below.
  std::memcpy(record.data(), "HERON\0XY", 8);
  CUncorruptCustomerBuffer repair;
  EXPECT_TRUE(repair.DebugStringFields(record.data()));
  EXPECT_EQ(repair.EvalString(record.data(), 0, 31), 6);

  repair.FixStringFields(record.data());
  EXPECT_EQ(std::memcmp(record.data(), "HERON", 5), 0);
  for (int i = 5; i < 31; ++i) ASSERT_EQ(record[static_cast<size_t>(i)], 0);
  EXPECT_EQ(repair.EvalString(record.data(), 0, 31), 0);
  EXPECT_FALSE(repair.DebugStringFields(record.data()));
}

TEST(UncorruptCustomerBuffer, OffsetsAreRecordOffsets) {
  Record record{};
  // The identifier starts at 273 and its first zero byte is at 274; the result is 280, not the 7
  // it would be if counted from the span's start.
  record[273] = 'A';
  record[280] = 'x';  // garbage inside the identifier
  CUncorruptCustomerBuffer repair;
  EXPECT_EQ(repair.EvalString(record.data(), 273, 323), 280);
  EXPECT_TRUE(repair.DebugStringFields(record.data()));
  repair.FixStringFields(record.data());
  EXPECT_EQ(record[273], 'A');
  EXPECT_EQ(record[280], 0);
}

TEST(UncorruptCustomerBuffer, FullFieldsAndNumbersAreLeftAlone) {
  Record record{};
  // An identifier of characters and spaces that fills all 50 bytes.
  for (size_t i = 273; i < 323; ++i) record[i] = i % 3 == 0 ? ' ' : 'K';
  CUncorruptCustomerBuffer repair;
  Record before = record;
  // Without a zero byte in the span the scan reaches its end and finds nothing to report.
  EXPECT_FALSE(repair.DebugStringFields(record.data()));
  repair.FixStringFields(record.data());
  EXPECT_EQ(record, before);

  // A shoe size of 256: low byte 0, high byte 1. Reported, never changed.
  record[170] = 0;
  // Offset 170 is the second number, 168 + 2.
  record[171] = 1;
  before = record;
  EXPECT_TRUE(repair.DebugStringFields(record.data()));
  repair.FixStringFields(record.data());
  EXPECT_EQ(record, before);
}

}  // namespace
