/*
 * Checks the key bytes, key lengths and index numbers that the search constructors produce; no
 * database is needed, as no search is performed. The helper Key trims the copied key area to the
 * search's own length, so that comparisons see just the bytes that count.
 */
#include "recorddb/ClientSearches.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::string Key(CSearchType& search) {
  const std::unique_ptr<unsigned char[]> key = search.GetKeyBuffer();
  // The length is passed explicitly because a key can hold zero bytes, as foot numbers do.
  return std::string(reinterpret_cast<const char*>(key.get()), static_cast<std::size_t>(search.GetKeyLen()));
}

TEST(ClientSearchesTest, CustomerKeysAreCutAndPadded) {
  const std::string sixty(60, 'Q');
  CCustomerByIdSearch exact(sixty.c_str());
  EXPECT_EQ(Key(exact), std::string(50, 'Q'));
  EXPECT_EQ(exact.GetKeyNo(), 1);

  CCustomerByIdSearch shortId("A12");
  EXPECT_EQ(Key(shortId), "A12" + std::string(47, ' '));
  // Byte 50 is the first after the 50-byte key; the area has 55 bytes and was filled with zeros.
  EXPECT_EQ(shortId.GetKeyBuffer()[50], 0);  // the whole key area comes with it

  CAllCustomerByIdSearch empty("");
  EXPECT_EQ(empty.GetKeyLen(), 0);
  CAllCustomerByIdSearch prefix("HER");
  EXPECT_EQ(Key(prefix), "HER");
  CAllCustomerByIdSearch none(nullptr);
  EXPECT_EQ(none.GetKeyLen(), 0);

  CAllCustomerByPhoneSearch phone("555-0100-2000-3000");
  EXPECT_EQ(Key(phone), "555-0100-2000-3");
  EXPECT_EQ(phone.GetKeyNo(), 3);
}

TEST(ClientSearchesTest, NameKeyPadsTheLastNameOnlyWithAFirstName) {
  CAllCustomerByNameSearch lastOnly("Heron", "");
  EXPECT_EQ(Key(lastOnly), "Heron");
  EXPECT_EQ(lastOnly.GetKeyNo(), 2);

  CAllCustomerByNameSearch both("Heron", "Ka");
  EXPECT_EQ(both.GetKeyLen(), 33);
  EXPECT_EQ(Key(both), "Heron" + std::string(26, ' ') + "Ka");

  CAllCustomerByNameSearch longNames(std::string(40, 'L').c_str(), std::string(40, 'F').c_str());
  // Both names are cut to 31 characters, and 31 + 31 = 62.
  EXPECT_EQ(longNames.GetKeyLen(), 62);
}

TEST(ClientSearchesTest, FootKeysHoldNumberThenId) {
  CAllFeetByIdSearch feet("A12");
  EXPECT_EQ(Key(feet), "A12" + std::string(47, ' '));

  CUniqueFootByNumIdSearch one("A12", 7);
  ASSERT_EQ(one.GetKeyLen(), 54);
  EXPECT_EQ(Key(one), std::string("\x07\x00\x00\x00", 4) + "A12" + std::string(47, ' '));
  EXPECT_EQ(one.GetIDString(), "A12");
  EXPECT_EQ(one.GetFootNumber(), 7);

  CUniqueFootByNumIdSearch big("B", 0x01020304);
  // The lowest byte of the number comes first.
  EXPECT_EQ(Key(big).substr(0, 4), std::string("\x04\x03\x02\x01", 4));
  EXPECT_EQ(big.GetFootNumber(), 0x01020304);
}

TEST(ClientSearchesTest, FootDateKeys) {
  CFootDateSearch byTime(1234567890, true);
  EXPECT_EQ(byTime.GetKeyNo(), 2);
  // The time is right-aligned in 16 characters: six blanks and ten digits.
  EXPECT_EQ(Key(byTime), "      1234567890");
  EXPECT_TRUE(byTime.WithFeet());

  CUniqueFootByNumIdSearch foot("A12", 3);
  // The temporary key buffer lives until the end of this statement, which is long enough because
  // the constructor copies the bytes.
  CFootDateSearch byKey(foot.GetKeyBuffer().get(), foot.GetKeyLen());
  EXPECT_EQ(byKey.GetKeyNo(), 3);
  EXPECT_EQ(Key(byKey), Key(foot));
  EXPECT_FALSE(byKey.WithFeet());

  CFootDateSearch shortKey(reinterpret_cast<const unsigned char*>("AB"), 2);
  EXPECT_EQ(Key(shortKey), "AB" + std::string(52, ' '));

  CFootDateSpanSearch span(1000, 2000);
  EXPECT_EQ(Key(span), "            1000");
  EXPECT_EQ(span.GetEnd(), 2000);

  // Copies carry the key.
  CFootDateSpanSearch copy = span;
  EXPECT_EQ(Key(copy), Key(span));
}

}  // namespace
