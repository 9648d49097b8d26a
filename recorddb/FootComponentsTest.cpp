/*
 * Checks the images of a foot's components and of its date record against offsets, codes and sizes
 * written out as numbers, so a layout change shows even when writer and reader change together.
 * The usual path encodes a record through TreeOf or Take, looks at single fields, rebuilds a
 * record from the bytes and compares the two. Some tests also cover refused input, odd lengths and
 * the ownership of arrays.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "recorddb/ByteImage.h"
#include "recorddb/Foot.h"
#include "recorddb/FootComponents.h"
#include "recorddb/FootDateNumber.h"
#include "recorddb/ModificationRecords.h"
#include "recorddb/RecordFixtures.h"

namespace {

using fixtures::Take;
using fixtures::TreeOf;

// CPad turns the negative word 3 into -1, in the index it reports and in the image, while CDummy1
// reports -5 as given. The image is code 10008 (0x2718, low byte first), four bytes of standard
// value, here -1, and nine words.
TEST(ModificationRecords, PadImageAndTheNegativeIndex) {
  const db_Pad words{{1, 2, 3, -5, 6, 7, 8, 9, 10}};
  CPad pad(words);
  EXPECT_EQ(pad.GetStandardAdjustmentIndex(), -1);
  const auto image = TreeOf(pad);
  const std::vector<unsigned char> expected = {0x18, 0x27, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 2, 0, 3, 0,
                                               0xFF, 0xFF, 6, 0, 7, 0, 8, 0, 9, 0, 10, 0};
  EXPECT_EQ(image, expected);

  CDummy1 raw(db_Dummy1{{1, 2, 3, -5, 6, 7, 8, 9, 10}});
  EXPECT_EQ(raw.GetStandardAdjustmentIndex(), -5);
  EXPECT_FALSE(raw.IsShape());

  // Read back, with a standard value in the image; a foreign code reads nothing.
  auto withStd = image;
  byteimage::PutI32(&withStd[2], 1234);
  CPad back(withStd.data());
  EXPECT_EQ(back.GetStdValue(), 1234);
  EXPECT_TRUE(back.SameAs(&pad));  // the standard value is not compared
  // CSulcus has code 10010 but the image opens with 10008, so the words stay 0 and the standard
  // value stays -1 instead of 1234.
  CSulcus foreign(withStd.data());
  EXPECT_EQ(foreign.Word(0), 0);
  EXPECT_EQ(foreign.GetStdValue(), -1);
}

// A size is 6 bytes for code and standard value plus 2 per word: CBump's eight words make 22,
// CPad's nine make 24.
TEST(ModificationRecords, EveryMemberHasItsCodeSizeAndWord) {
  struct Case {
    CModificationRecord* record;
    uint16_t code;
    unsigned long size;
    const char* word;
    bool shape;
  };
  const int16_t w[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  std::vector<std::unique_ptr<CModificationRecord>> keep;
  // The vector owns the records and frees them at the end; the case table holds plain pointers.
  const auto make = [&](auto* record) {
    keep.emplace_back(record);
    return record;
  };
  const Case cases[] = {
      {make(new CBump(db_Bump{{w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7]}})), 10007, 22, "Bump", true},
      {make(new CPad(db_Pad{})), 10008, 24, "Pad", true},
      {make(new CConstant(db_Constant{})), 10009, 24, "Constant", true},
      {make(new CSulcus(db_Sulcus{})), 10010, 24, "Sulcus", true},
      {make(new CPercent(db_Percent{})), 10011, 24, "Percent", true},
      {make(new CUserWedge(db_UserWedge{})), 10012, 26, "UserWedge", true},
      {make(new CWedge(db_Wedge{})), 10013, 18, "Wedge", true},
      {make(new CRamp(db_Ramp{})), 10014, 18, "Ramp", true},
      {make(new CHeelLift(db_HeelLift{})), 10015, 24, "HeelLift", true},
      {make(new CBumpLines(db_BumpLines{})), 10016, 24, "BumpLines", true},
      {make(new CDummy1(db_Dummy1{})), 10017, 24, "Dummy1", false},
      {make(new CDummy2(db_Dummy2{})), 10018, 24, "Dummy2", true},
      {make(new CDummy3(db_Dummy3{})), 10019, 24, "Dummy3", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.record->GetTypeId(), c.code);
    EXPECT_EQ(c.record->GetSize(), c.size) << c.word;
    EXPECT_EQ(TreeOf(*c.record).size(), c.size) << c.word;
    EXPECT_EQ(c.record->InfoString(), c.word);
    EXPECT_EQ(c.record->IsShape(), c.shape) << c.word;
  }
  EXPECT_EQ(cases[0].record->Word(7), 8);
}

// A bump of 22 bytes and two points of 10 make 42. The points start at bytes 22 and 32, and the
// first has its x at 24 and its y at 26.
TEST(ModificationRecords, BumpTakesPointsOnly) {
  CBump bump(db_Bump{{1, 2, 3, 4, 5, 6, 7, 8}});
  CFootComment comment(db_FootComment{});
  // The refused comment is a local object and remains the test's own, while the accepted points
  // are created with new.
  EXPECT_FALSE(bump.InsertComponent(&comment));
  bump.InsertComponent(new CdbPoint(db_Point{1, 2, 0, 0}));
  bump.InsertComponent(new CdbPoint(db_Point{3, 4, 0, 0}));
  const auto tree = TreeOf(bump);
  ASSERT_EQ(tree.size(), 42u);
  EXPECT_EQ(bump.GetTotalSize(), 42u);
  EXPECT_EQ(byteimage::GetU16(&tree[22]), kPointType);
  EXPECT_EQ(byteimage::GetI16(&tree[26]), 2);  // first point's y
  EXPECT_EQ(byteimage::GetU16(&tree[32]), kPointType);

  CBump fewer(db_Bump{{1, 2, 3, 4, 5, 6, 7, 8}});
  fewer.InsertComponent(new CdbPoint(db_Point{1, 2, 0, 0}));
  EXPECT_FALSE(bump.SameAs(&fewer));
  fewer.InsertComponent(new CdbPoint(db_Point{3, 4, 0, 0}));
  EXPECT_TRUE(bump.SameAs(&fewer));
  delete fewer.GetComponentList()->RemoveTail();
  fewer.InsertComponent(new CdbPoint(db_Point{3, 5, 0, 0}));
  EXPECT_FALSE(bump.SameAs(&fewer));
}

// Table[2][3][5] lies at byte 24 * 12 + 6 + 10 = 304, and its expected value is 200 + 30 + 5 - 300
// = -65.
TEST(FootComponents, DataTransformsAreSixtyFiveBlocks) {
  auto foot = fixtures::FullFoot("A12", 1);
  auto* record = foot->GetComponentList()->FindComponentType(kDataTransformsType);
  ASSERT_NE(record, nullptr);
  const auto image = TreeOf(*record);
  ASSERT_EQ(image.size(), 1560u);
  EXPECT_EQ(record->GetTotalSize(), 1560u);
  for (size_t block = 0; block < 65; ++block) {
    // Block 0 shares code 10017 with the table blocks, but its bytes 2 to 5 hold the float, so the
    // check for a standard value of -1 starts at block 1.
    EXPECT_EQ(byteimage::GetU16(&image[24 * block]), 10017) << block;
    if (block > 0) {
      EXPECT_EQ(byteimage::GetI32(&image[24 * block + 2]), -1) << block;
    }
  }
  // Table entry r = 2, c = 3 lives in block 1 + 4r + c.
  EXPECT_EQ(byteimage::GetI16(&image[24 * 12 + 6 + 2 * 5]), 2 * 100 + 3 * 10 + 5 - 300);
  EXPECT_EQ(byteimage::GetI16(&image[6]), 11);
  EXPECT_EQ(byteimage::GetI16(&image[8]), -12);

  CDataTransforms back(image.data());
  db_DataTransforms a{};
  db_DataTransforms b{};
  back.GetData(&a);
  record->GetData(&b);
  EXPECT_EQ(a.Value, 1.25f);
  // SameAs leaves the table out, so the table needs its own comparison.
  EXPECT_EQ(std::memcmp(a.Table, b.Table, sizeof a.Table), 0);
  EXPECT_TRUE(back.SameAs(record));
}

// Word 3 is skipped, so the x of point 3 sits in word 4, at byte 6 + 8 = 14. The words of the y
// block start at 30, which puts the y of point 1 at 32.
TEST(FootComponents, LeadingEdgeKeepsItsPointsThroughTheImage) {
  const POINT points[] = {{10, 20}, {-30, 40}, {50, -60}};
  CLeadingEdgeData edge(points, 3);
  edge.SetMaterialOffset(-7);
  edge.SetEdgeType(2);
  POINT out[6] = {};
  EXPECT_EQ(edge.PointsFromData(out), 3);
  EXPECT_EQ(edge.GetNumValid(), 3);

  const auto image = TreeOf(edge);
  ASSERT_EQ(image.size(), 48u);
  EXPECT_EQ(byteimage::GetU16(&image[0]), 10018);
  EXPECT_EQ(byteimage::GetU16(&image[24]), 10018);
  EXPECT_EQ(byteimage::GetI16(&image[6 + 2 * 4]), -10000);   // x of point 3
  EXPECT_EQ(byteimage::GetI16(&image[30 + 2 * 1]), 40);      // y of point 1
  EXPECT_EQ(byteimage::GetI16(&image[6 + 2 * 7]), 3);        // NumValid
  EXPECT_EQ(byteimage::GetI16(&image[6 + 2 * 8]), 2);        // EdgeType
  EXPECT_EQ(byteimage::GetI16(&image[30 + 2 * 7]), -7);      // MaterialOffset
  EXPECT_EQ(byteimage::GetI16(&image[30 + 2 * 8]), -10000);

  CLeadingEdgeData back(image.data());
  EXPECT_EQ(TreeOf(back), image);
  db_LeadingEdge data{};
  back.GetData(&data);
  EXPECT_EQ(data.Points[2].y, -60);
  EXPECT_EQ(data.Points[3].x, -10000);
  EXPECT_EQ(back.PointsFromData(out), 3);  // GetData left the points in place
  EXPECT_EQ(out[1].x, -30);
  // SameAs asks for the same object here, so a decoded copy with equal bytes does not match.
  EXPECT_FALSE(back.SameAs(&edge));
  EXPECT_TRUE(edge.SameAs(&edge));

  // More than six points keep six; none keeps none.
  const POINT many[8] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}};
  EXPECT_EQ(CLeadingEdgeData(many, 8).GetNumValid(), 6);
  EXPECT_EQ(CLeadingEdgeData(many, -1).GetNumValid(), 0);
}

// The stored form is 50 bytes of identifier, two times of 16 characters and a 4-byte foot number,
// 86 in total. A ten-digit time gets six spaces in front.
TEST(FootComponents, FootDateRecordRightAlignsItsTimes) {
  CFootDateNumber record(1'700'000'000, 1'700'000'500, "A12", 7);
  unsigned long size = 0;
  const auto stored = Take(record.CopyBuffer(size), size);
  ASSERT_EQ(stored.size(), 86u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(stored.data()), 3), "A12");
  for (size_t i = 3; i < 50; ++i) ASSERT_EQ(stored[i], 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&stored[50]), 16), "      1700000000");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&stored[66]), 16), "      1700000500");
  EXPECT_EQ(byteimage::GetI32(&stored[82]), 7);
  EXPECT_FALSE(record.SameAs(&record));
  EXPECT_EQ(record.GetFootDatestring(), "1700000000");

  CFootDateNumber back(stored.data());
  // A decoded record returns the text with its padding, unlike the fresh one above; the numeric
  // values are unaffected.
  EXPECT_EQ(back.GetFootDatestring(), "      1700000000");
  EXPECT_EQ(back.GetFootDateVal(), 1'700'000'000);
  EXPECT_EQ(back.GetInsertDateVal(), 1'700'000'500);
  EXPECT_EQ(back.GetIDString(), "A12");

  const auto complete = Take(back.GetCompleteBuffer(size), size);
  ASSERT_EQ(complete.size(), 88u);
  EXPECT_EQ(byteimage::GetU16(complete.data()), 11100);
  EXPECT_TRUE(std::equal(stored.begin(), stored.end(), complete.begin() + 2));

  const std::string info = back.InfoString();
  EXPECT_EQ(info.rfind("A12, 7, ", 0), 0u) << info;
  EXPECT_EQ(info.find('\n'), std::string::npos);
  // Two texts of 24 characters follow the prefix, the length of a ctime text without its newline.
  // Checking just the length keeps the test independent of the time zone.
  EXPECT_EQ(info.size(), std::string("A12, 7, ").size() + 24 + 24);

  CFoot foot(fixtures::FootFields("Site", "B7", 4));
  CFootDateNumber fromFoot(foot);
  EXPECT_EQ(fromFoot.GetFootNumber(), 4);
  EXPECT_EQ(fromFoot.GetFootDateVal(), foot.GetDate());
  // A foot carries no insertion time and none is passed in, so the test can set just a lower
  // bound.
  EXPECT_GT(fromFoot.GetInsertDateVal(), 1'700'000'000);
}

TEST(FootComponents, BoundaryOwnsItsData) {
  db_UDBoundary header{};
  byteimage::SetFieldText(header.Name, "Rim");
  // Length counts bytes, so four 16-bit values need 8.
  header.Length = 8;
  CUserDefinedBoundary boundary(header, new short[4]{1, -2, 300, 3328});
  const auto image = TreeOf(boundary);
  ASSERT_EQ(image.size(), 64u);
  EXPECT_EQ(byteimage::GetI32(&image[52]), 8);
  EXPECT_EQ(byteimage::GetI16(&image[58]), -2);
  // 3328 is 0x0D00, so the last byte is its high half, 13.
  EXPECT_EQ(image.back(), 13);
  long count = 0;
  EXPECT_NE(boundary.BorrowPairs(count), nullptr);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(boundary.InfoString(), "Rim");

  CUserDefinedBoundary back(image.data());
  EXPECT_TRUE(back.SameAs(&boundary));
  CUserDefinedBoundary copy(back);
  // Both objects must end up with equal data in separate arrays, since each frees its own.
  back = copy;
  EXPECT_EQ(TreeOf(back), image);
  EXPECT_NE(copy.BorrowPairs(count), back.BorrowPairs(count));

  // An odd length keeps every byte and writes nothing past its array.
  auto odd = image;
  // Length 7 without the last byte leaves 63 bytes, ending with the low half of 3328, which is 0.
  // Reading an eighth data byte would run past the vector.
  byteimage::PutI32(&odd[52], 7);
  odd.pop_back();
  CUserDefinedBoundary oddBoundary(odd.data());
  EXPECT_EQ(oddBoundary.GetSize(), 63u);
  EXPECT_EQ(TreeOf(oddBoundary), odd);
  // Value 3 exists for the odd byte, although the count this call sets covers the 3 whole pairs.
  EXPECT_EQ(oddBoundary.BorrowPairs(count)[3] & 0xFF, 0);
  EXPECT_EQ(count, 3);
}

// Code 10006 is 0x2716 and -1 is 0xFFFF, stored low byte first.
TEST(FootComponents, PointAndCommentImages) {
  CdbPoint point(db_Point{-1, 2, 3, 4});
  const auto image = TreeOf(point);
  const std::vector<unsigned char> expected = {0x16, 0x27, 0xFF, 0xFF, 2, 0, 3, 0, 4, 0};
  EXPECT_EQ(image, expected);
  EXPECT_TRUE(CdbPoint(image.data()).SameAs(&point));

  db_FootComment text{};
  // With no closing zero, InfoString has to stop at the field's end, after 81 characters.
  std::memset(text.Text, 'w', sizeof text.Text);  // fills the field
  CFootComment comment(text);
  EXPECT_EQ(comment.InfoString(), std::string(81, 'w'));
  const auto commentImage = TreeOf(comment);
  ASSERT_EQ(commentImage.size(), 83u);
  EXPECT_EQ(byteimage::GetU16(commentImage.data()), 10000);
  CFootComment back(commentImage.data());
  EXPECT_TRUE(back.SameAs(&comment));
}

}  // namespace
