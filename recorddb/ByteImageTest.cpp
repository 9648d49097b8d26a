#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "recorddb/ByteImage.h"

namespace {

// A reader takes fixed-width texts and numbers in order; a field that does
// not fit what is left reads as zeros, and so does every field after it.
TEST(ByteImageReaderTest, TextFieldsFollowEachOtherAndStopAtTheEnd) {
  const unsigned char bytes[] = {'a', 'b', 'c', 'd', 0x34, 0x12, 'x', 'y', 'z'};
  byteimage::Reader r(bytes, sizeof bytes);
  char first[3];
  char second[1];
  r.Chars(first);
  r.Chars(second);
  EXPECT_EQ(std::string(first, 3), "abc");
  EXPECT_EQ(second[0], 'd');
  EXPECT_EQ(r.U16(), 0x1234);
  EXPECT_EQ(r.Offset(), 6u);
  EXPECT_FALSE(r.Overrun());

  char tooWide[4];
  std::memset(tooWide, '#', sizeof tooWide);
  r.Chars(tooWide);  // three bytes are left
  EXPECT_TRUE(r.Overrun());
  EXPECT_EQ(std::string(tooWide, 4), std::string(4, '\0'));
  EXPECT_EQ(r.Offset(), 6u);

  char fits[3];
  std::memset(fits, '#', sizeof fits);
  r.Chars(fits);  // would fit, but the reader has already run out
  EXPECT_EQ(std::string(fits, 3), std::string(3, '\0'));
  EXPECT_EQ(r.U16(), 0);
}

TEST(ByteImageReaderTest, ATextFieldMayEndExactlyAtTheEnd) {
  const unsigned char bytes[] = {'q', 'r', 's'};
  byteimage::Reader r(bytes, sizeof bytes);
  char all[3];
  r.Chars(all);
  EXPECT_EQ(std::string(all, 3), "qrs");
  EXPECT_FALSE(r.Overrun());
  char none[1] = {'#'};
  r.Chars(none);
  EXPECT_TRUE(r.Overrun());
  EXPECT_EQ(none[0], '\0');
}

}  // namespace
