/*
 * Checks the stored layout of the setting records byte by byte, then reads the images back. Most
 * cases write a record, compare name, size and variable part at fixed offsets, and feed the same
 * bytes to a second record. Some alter the count or size in between, to show that reading is
 * bounded by what the record really holds. List readers work on an array the test owns, so what
 * was in it beforehand shows whether reading appends or replaces.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "configdb/ByteFields.h"
#include "configdb/ColorElevationSettings.h"
#include "configdb/ListedSettings.h"
#include "configdb/ShapeLimits.h"

using namespace configdb;

namespace {

// The buffer belongs to the caller, so it is held for delete[] while its bytes are copied out.
std::vector<unsigned char> ImageOf(CSettingRecord& record) {
  std::unique_ptr<unsigned char[]> image(record.GetDataBuffer());
  return std::vector<unsigned char>(image.get(), image.get() + record.GetBufferSize());
}

// Compares all 50 bytes, so leftovers after a short name fail as well as a wrong name.
void ExpectName(const std::vector<unsigned char>& image, const char* name) {
  std::vector<unsigned char> field(50, 0);
  std::memcpy(field.data(), name, std::strlen(name));
  EXPECT_EQ(std::vector<unsigned char>(image.begin(), image.begin() + 50), field);
}

}  // namespace

TEST(ListedSettings, EmptyListIsFiftyEightBytesAndReadsBackNothing) {
  CStringArray items;
  CListedSettings record("SWEEPFOLDERLIST", items, 260);
  std::vector<unsigned char> image = ImageOf(record);
  ASSERT_EQ(image.size(), 58u);
  ExpectName(image, "SWEEPFOLDERLIST");
  // The variable part is just the 4-byte count, which makes 54 + 4 = 58 bytes in all.
  EXPECT_EQ(GetI32(&image[50]), 4);
  EXPECT_EQ(GetU32(&image[54]), 0u);

  CStringArray back{"kept"};
  CListedSettings reader("", back, 260);
  reader.MakeData(image.data());
  // Reading adds to the caller's array and does not clear it, so an empty list leaves "kept"
  // alone.
  EXPECT_EQ(back, CStringArray{"kept"});
  EXPECT_STREQ(reader.GetSettingName(), "SWEEPFOLDERLIST");
}

TEST(ListedSettings, ItemsAreCutAndZeroFilledToTheirWidthAndAppendOnRead) {
  // Width 0 at construction means 20: a 25-character item keeps 20 characters
  // and has no terminator; a short one is zero-filled.
  CStringArray items{"ABCDEFGHIJKLMNOPQRSTUVWXY", "ab"};
  CListedSettings record("LIST", items, 0);
  EXPECT_EQ(record.GetItemWidth(), 20);
  std::vector<unsigned char> image = ImageOf(record);
  ASSERT_EQ(image.size(), 54u + 4 + 2 * 20);
  // 4 bytes of count plus two items of 20 bytes.
  EXPECT_EQ(GetI32(&image[50]), 44);
  EXPECT_EQ(GetU32(&image[54]), 2u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&image[58]), 20), "ABCDEFGHIJKLMNOPQRST");
  // The second item starts at 58 + 20 = 78; its two letters leave bytes 80 to 97 as fill.
  EXPECT_EQ(image[78], 'a');
  EXPECT_EQ(image[79], 'b');
  for (int i = 80; i < 98; ++i) EXPECT_EQ(image[i], 0) << i;

  CStringArray back{"first"};
  CListedSettings reader("LIST", back, 0);
  reader.MakeData(image.data());
  EXPECT_EQ(back, (CStringArray{"first", "ABCDEFGHIJKLMNOPQRST", "ab"}));
}

TEST(ListedSettings, ResetDataKeepsWidthZeroAndSuchAListHoldsOnlyItsCount) {
  CStringArray items{"x", "y"};
  CStringArray other;
  CListedSettings record("A", other, 8);
  record.ResetData("B", items, 0);
  EXPECT_EQ(record.GetItemWidth(), 0);
  std::vector<unsigned char> image = ImageOf(record);
  ASSERT_EQ(image.size(), 58u);
  ExpectName(image, "B");
  EXPECT_EQ(GetU32(&image[54]), 2u);

  CStringArray back;
  CListedSettings reader("B", back, 8);
  // Width 0 has to be set through ResetData, because the constructor would turn it into 20. The
  // stored count is 2, but with no width there are no item bytes to read.
  reader.ResetData("B", back, 0);
  reader.MakeData(image.data());
  EXPECT_TRUE(back.empty());
}

TEST(ListedSettings, ReadsOnlyTheItemsTheRecordHolds) {
  // A count of 1000 in a record that holds two items of 8 bytes.
  std::vector<unsigned char> image(54 + 4 + 16, 0);
  std::memcpy(image.data(), "L", 1);
  // The size leaves (20 - 4) / 8 = 2 whole items, and that limits the read, not the count of 1000.
  PutI32(&image[50], 4 + 16);
  PutU32(&image[54], 1000);
  std::memcpy(&image[58], "one", 3);
  std::memcpy(&image[66], "two", 3);

  CStringArray back;
  CListedSettings reader("L", back, 8);
  reader.MakeData(image.data());
  EXPECT_EQ(back, (CStringArray{"one", "two"}));

  // A stored size larger than the image: only the image's bytes are read.
  PutI32(&image[50], 4 + 8000);
  back.clear();
  // The image is 74 bytes long, so 74 - 54 = 20 bytes are handed on although the record claims
  // 8004.
  reader.MakeStoredData(image.data(), static_cast<long>(image.size()));
  EXPECT_EQ(back, (CStringArray{"one", "two"}));
  EXPECT_EQ(reader.GetVariableSize(), 20);
}

TEST(SettingRecord, NamesKeepAtMostFortyNineCharacters) {
  CStringArray items;
  std::string longName(60, 'N');
  CListedSettings record(longName.c_str(), items, 8);
  EXPECT_EQ(std::string(record.GetSettingName()), std::string(49, 'N'));
  std::vector<unsigned char> image = ImageOf(record);
  EXPECT_EQ(image[48], 'N');
  EXPECT_EQ(image[49], 0);

  // A stored name filling all 50 bytes still reads as a terminated text.
  std::memset(image.data(), 'Z', 50);
  // The 49-character limit applies when a name is set; reading takes all 50 bytes, and the
  // member's extra last byte ends the text.
  record.MakeData(image.data());
  EXPECT_EQ(std::string(record.GetSettingName()), std::string(50, 'Z'));
}

TEST(ColorElevationSettings, PairsRoundTripColourFirst) {
  CColorElevationArray pairs{{0x00FF0000u, -25}, {0x0000FF00u, 150}};
  CColorElevationSettings record(pairs);
  std::vector<unsigned char> image = ImageOf(record);
  ExpectName(image, "COLORMAPLIST");
  ASSERT_EQ(image.size(), 54u + 4 + 16);
  EXPECT_EQ(GetU32(&image[54]), 2u);
  EXPECT_EQ(GetU32(&image[58]), 0x00FF0000u);
  EXPECT_EQ(GetI32(&image[62]), -25);

  CColorElevationArray back{{1, 1}};
  CColorElevationSettings reader(back);
  // The variable part is still 20 bytes, room for two pairs of 8 after the count, so two are
  // appended behind the existing {1, 1}.
  PutU32(&image[54], 99);  // a count the record does not hold
  reader.MakeData(image.data());
  EXPECT_EQ(back, (CColorElevationArray{{1, 1}, {0x00FF0000u, -25}, {0x0000FF00u, 150}}));
}

TEST(ShapeLimits, TypeCodeRecordIsSixtyTwoBytes) {
  CShapeLimits limits("10009");
  limits.SetMin(20);
  limits.SetMax(120);
  std::vector<unsigned char> image = ImageOf(limits);
  ASSERT_EQ(image.size(), 62u);
  ExpectName(image, "10009");
  EXPECT_EQ(GetI32(&image[50]), 8);
  EXPECT_EQ(GetI32(&image[54]), 20);
  EXPECT_EQ(GetI32(&image[58]), 120);

  CShapeLimits back(image.data());
  EXPECT_STREQ(back.GetSettingName(), "10009");
  EXPECT_EQ(back.GetMin(), 20);
  EXPECT_EQ(back.GetMax(), 120);
  EXPECT_TRUE(back.HasLimits());

  // A record that holds fewer than 8 bytes of limits gives none.
  CShapeLimits partial("10009");
  // 58 bytes leave only 4 for the variable part, less than the 8 both limits need, so neither is
  // read and both keep their initial 0.
  partial.MakeStoredData(image.data(), 58);
  EXPECT_FALSE(partial.HasLimits());
  EXPECT_EQ(partial.GetMin(), 0);
  EXPECT_EQ(partial.GetMax(), 0);
}
