/*
 * Runs the record-tree encoder and the decoders against each other and against buffers put
 * together by hand. Small helpers turn records into byte vectors, which the tests join, cut or
 * alter before decoding them with a fresh list. The results are judged by the nesting of the
 * records, the decoded size and the error text, and in the round trip also by encoding the decoded
 * list again. The decoded size stops short of a closing byte 13, so several expectations are one
 * less than the buffer's length.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "recorddb/ByteImage.h"
#include "recorddb/Customer.h"
#include "recorddb/Foot.h"
#include "recorddb/FootComponents.h"
#include "recorddb/ModificationRecords.h"
#include "recorddb/RecordFixtures.h"
#include "recorddb/SmartByteRecordList.h"

namespace {

using fixtures::Take;
using fixtures::TreeOf;

constexpr const char* kFactoryMessage = "record factory failed to return a byte record\n";

std::vector<unsigned char> BufferOf(const CSmartByteRecordList& list) {
  unsigned long size = 0;
  unsigned char* bytes = list.GetBuffer(size);
  return Take(bytes, size);
}

std::vector<unsigned char> Concat(std::initializer_list<std::vector<unsigned char>> parts) {
  std::vector<unsigned char> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// A point's image is ten bytes: a two-byte type code at offset 0, then four two-byte values. The
// lengths 10 and 20 expected below are one and two such images, and overwriting the first two
// bytes changes the record's type.
std::vector<unsigned char> PointImage(int16_t x, int16_t y) {
  CdbPoint point(db_Point{x, y, 0, 0});
  return TreeOf(point);
}

TEST(SmartByteRecordList, EmptyOrNullInputGivesNothing) {
  CSmartByteRecordList empty;
  // Preset to 99 so that the 0 checked below must have been written by GetBuffer.
  unsigned long length = 99;
  EXPECT_EQ(empty.GetBuffer(length), nullptr);
  EXPECT_EQ(length, 0u);

  CSmartByteRecordList list;
  // The length of 100 shows that a null buffer is refused whatever length comes with it.
  EXPECT_EQ(list.DecodeBuffer(nullptr, nullptr, 100), 0u);
  const auto point = PointImage(1, 2);
  // One or two bytes end the decoding quietly, as nothing read and no error, rather than as a
  // record cut short.
  for (unsigned long given : {0ul, 1ul, 2ul}) {
    EXPECT_EQ(list.DecodeBuffer(point.data(), nullptr, given), 0u) << given;
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_FALSE(list.WasError());
  }
}

TEST(SmartByteRecordList, CustomerListRoundTripsWithOneTerminator) {
  const auto buffer = fixtures::CustomerListBuffer();
  ASSERT_FALSE(buffer.empty());
  EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 13) >= 1, true);
  EXPECT_EQ(buffer.back(), 13);

  // Byte for byte: the two trees, the first one's terminator dropped.
  auto first = fixtures::CustomerWithFeet("Lee", "Ann", "A12", 2);
  auto second = fixtures::CustomerWithFeet("Okafor", "Ben", "B7", 1);
  // The released foot now belongs to the customer's component list.
  second->GetComponentList()->AddTail(fixtures::FootEndingWithTerminatorByte("B7").release());
  auto firstTree = TreeOf(*first);
  // Takes off the first customer's byte 13, which the encoder leaves out when another member
  // follows.
  firstTree.pop_back();
  EXPECT_EQ(buffer, Concat({firstTree, TreeOf(*second)}));

  CSmartByteRecordList decoded(buffer.data(), static_cast<unsigned long>(buffer.size()));
  EXPECT_FALSE(decoded.WasError()) << decoded.GetErrorString();
  // The closing byte 13 ends the decoding but is not counted as consumed.
  EXPECT_EQ(decoded.GetDecodedSize(), buffer.size() - 1);
  ASSERT_EQ(decoded.GetCount(), 2);
  EXPECT_EQ(TreeOf(*decoded.Retrieve(0)), TreeOf(*first));
  EXPECT_EQ(TreeOf(*decoded.Retrieve(1)), TreeOf(*second));
  EXPECT_EQ(decoded.Retrieve(0)->GetComponentList()->GetCount(), 2);
  // Encoding the decoded list must put the single closing byte 13 back.
  EXPECT_EQ(BufferOf(decoded), buffer);
}

TEST(SmartByteRecordList, WithoutLengthDecodingStopsAtTheTerminator) {
  auto customer = fixtures::CustomerWithFeet("Lee", "Ann", "A12", 1);
  auto bytes = TreeOf(*customer);
  const auto treeLength = bytes.size();
  const auto trailing = PointImage(5, 6);
  bytes.insert(bytes.end(), trailing.begin(), trailing.end());

  CSmartByteRecordList list;
  // The expected length is 0, so the byte 13 behind the customer's tree ends the decoding. The
  // result excludes that byte, and the point behind it is never read although it lies within the
  // available bytes.
  EXPECT_EQ(list.DecodeBuffer(bytes.data(), nullptr, 0, static_cast<unsigned long>(bytes.size())), treeLength - 1);
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.GetHead()->GetComponentList()->GetCount(), 1);

  // With no terminator the end of the available bytes ends it too.
  CSmartByteRecordList points;
  EXPECT_EQ(points.DecodeBuffer(trailing.data(), nullptr, 0, static_cast<unsigned long>(trailing.size())), 10u);
  EXPECT_EQ(points.GetCount(), 1);
  EXPECT_FALSE(points.WasError());
}

TEST(SmartByteRecordList, UnknownTypeKeepsWhatCameBefore) {
  auto unknown = PointImage(1, 1);
  // Only the type code is replaced; the rest of the image stays that of a point.
  byteimage::PutU16(unknown.data(), 10005);
  const auto bytes = Concat({PointImage(1, 2), PointImage(3, 4), unknown, PointImage(5, 6)});

  CSmartByteRecordList list;
  // Two points of ten bytes give 20. Decoding stops at the unknown third record, so the valid
  // point after it is not read.
  EXPECT_EQ(list.DecodeBuffer(bytes.data(), nullptr, static_cast<unsigned long>(bytes.size())), 20u);
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_TRUE(list.WasError());
  EXPECT_EQ(list.GetErrorString(), kFactoryMessage);
  EXPECT_EQ(list.GetDecodedSize(), 20u);

  // A second failing decode on the same list adds its message to the text already there, so the
  // message then appears twice.
  list.DecodeBuffer(unknown.data(), nullptr, static_cast<unsigned long>(unknown.size()));
  EXPECT_EQ(list.GetErrorString(), std::string(kFactoryMessage) + kFactoryMessage);

  // Codes outside the table's range give no record either.
  for (uint16_t code : {uint16_t{9999}, uint16_t{10020}, uint16_t{10051}, uint16_t{11100}, uint16_t{11105}}) {
    auto image = PointImage(0, 0);
    byteimage::PutU16(image.data(), code);
    CSmartByteRecordList one(image.data(), static_cast<unsigned long>(image.size()));
    EXPECT_TRUE(one.WasError()) << code;
    EXPECT_TRUE(one.IsEmpty()) << code;
  }
}

TEST(SmartByteRecordList, ComponentsFindTheirParents) {
  CFoot foot(fixtures::FootFields("x", "A12", 1));
  CBump bump(db_Bump{{1, 2, 3, 4, 5, 6, 7, 8}});
  db_FootComment text{};
  std::strcpy(text.Text, "note");
  CFootComment comment(text);
  // foot, bump, two points, comment, stray point after the comment
  const auto bytes = Concat({TreeOf(foot), TreeOf(bump), PointImage(1, 1), PointImage(2, 2), TreeOf(comment),
                             PointImage(3, 3)});

  // No parent is given here, so the list itself receives the records that no open record accepts.
  CSmartByteRecordList list(bytes.data(), static_cast<unsigned long>(bytes.size()));
  ASSERT_FALSE(list.WasError());
  ASSERT_EQ(list.GetCount(), 2);  // the foot, and the point nobody takes
  auto* decodedFoot = list.GetHead();
  // Once the comment has gone to the foot, the bump is no longer open for points. The last point
  // therefore lands in the list itself instead of becoming the bump's third.
  EXPECT_EQ(list.GetTail()->GetTypeId(), kPointType);
  ASSERT_EQ(decodedFoot->GetComponentList()->GetCount(), 1);
  EXPECT_EQ(decodedFoot->GetComponentList()->GetHead()->GetComponentList()->GetCount(), 2);
  ASSERT_EQ(decodedFoot->GetSecondaryList()->GetCount(), 1);
  EXPECT_EQ(decodedFoot->GetSecondaryList()->GetHead()->InfoString(), "note");

  // With a parent given, the stray point is refused by it and deleted.
  CFoot parent(fixtures::FootFields("y", "A12", 2));
  // This list stays empty because the bump and the comment go to the given parent. A refused
  // record is not appended to the list when there is a parent, unlike in the decoding above.
  CSmartByteRecordList into;
  const auto tail = Concat({TreeOf(bump), PointImage(1, 1), TreeOf(comment), PointImage(3, 3)});
  into.DecodeBuffer(tail.data(), &parent, static_cast<unsigned long>(tail.size()));
  EXPECT_TRUE(into.IsEmpty());
  EXPECT_EQ(parent.GetComponentList()->GetCount(), 1);
  EXPECT_EQ(parent.GetSecondaryList()->GetCount(), 1);
}

TEST(SmartByteRecordList, ServerFormSkipsOneByteAfterEveryCustomer) {
  auto customer = fixtures::CustomerWithFeet("Lee", "Ann", "A12", 1);
  unsigned long size = 0;
  // Takes the customer's own image without its components, so that the extra byte can be placed
  // between it and the foot's tree.
  auto image = Take(customer->CopyBuffer(size), size);
  auto foot = TreeOf(*customer->GetComponentList()->GetHead());
  // The values include 0x0D, which is 13: the byte must be skipped without being looked at, or it
  // would end the list early.
  for (unsigned char extra : {0x00, 0x0D, 0x27, 0xFF}) {
    const auto bytes = Concat({image, {extra}, foot, image, {extra}, {13}});
    CSmartByteRecordList list(bytes.data(), static_cast<unsigned long>(bytes.size()), true);
    EXPECT_FALSE(list.WasError()) << int(extra) << list.GetErrorString();
    ASSERT_EQ(list.GetCount(), 2) << int(extra);
    EXPECT_EQ(list.GetHead()->GetComponentList()->GetCount(), 1);
    // Both extra bytes count as consumed; only the closing 13 does not.
    EXPECT_EQ(list.GetDecodedSize(), bytes.size() - 1);
  }
  // A customer image that ends the buffer is not followed by one.
  CSmartByteRecordList lone(image.data(), static_cast<unsigned long>(image.size()), true);
  EXPECT_EQ(lone.GetCount(), 1);
  EXPECT_EQ(lone.GetDecodedSize(), image.size());

  // Without the extra byte the foot is read one byte late.
  const auto bytes = Concat({image, foot});
  CSmartByteRecordList misread(bytes.data(), static_cast<unsigned long>(bytes.size()), true);
  // The shifted bytes may fail to decode or may merely yield no foot, so either result passes. The
  // head is looked at only when there was no error.
  EXPECT_TRUE(misread.WasError() || misread.GetHead()->GetComponentList()->IsEmpty());
}

TEST(SmartByteRecordList, RecordsCutShortEndDecodingSafely) {
  const auto full = fixtures::CustomerListBuffer();
  // Every cut, decoded from an exact-size copy so that a read past the end
  // would be caught by the address sanitizer.
  for (size_t cut = 3; cut < full.size() - 1; cut += 97) {
    auto bytes = std::make_unique<unsigned char[]>(cut);
    std::copy_n(full.begin(), cut, bytes.get());
    CSmartByteRecordList list(bytes.get(), static_cast<unsigned long>(cut));
    EXPECT_LE(list.GetDecodedSize(), cut);
    // Either a record was cut, or the cut fell within two bytes of a
    // record's end, where decoding ends without one.
    if (list.WasError()) {
      EXPECT_NE(list.GetErrorString().find("runs past the end"), std::string::npos) << cut;
    } else {
      EXPECT_GE(list.GetDecodedSize() + 2, cut) << cut;
    }
    if (cut >= 325 + 1254) {
      EXPECT_GE(list.GetCount(), 1) << cut;  // the customer read before stays
    }
  }
}

TEST(SmartByteRecordList, BoundaryLengthsAreChecked) {
  db_UDBoundary header{};
  // The length counts bytes, so four shorts make 8. The image is then 56 bytes of fixed part and 8
  // of points, 64 in all, with the length field at offset 52.
  header.Length = 8;
  CUserDefinedBoundary boundary(header, new short[4]{1, 2, 3, 4});
  const auto image = TreeOf(boundary);
  ASSERT_EQ(image.size(), 64u);

  struct Case {
    int32_t length;
    const char* message;
  };
  // Negative lengths are refused as impossible. A length of 10 needs 56 + 10 = 66 bytes where 64
  // exist, and INT32_MAX would overflow a 32-bit sum with the 56, so the check has to hold there
  // too.
  for (const Case& c : {Case{-2, "impossible length"}, Case{INT32_MIN, "impossible length"},
                        Case{10, "runs past the end"}, Case{INT32_MAX, "runs past the end"}}) {
    auto bytes = image;
    byteimage::PutI32(&bytes[52], c.length);
    CSmartByteRecordList list(bytes.data(), static_cast<unsigned long>(bytes.size()));
    EXPECT_TRUE(list.IsEmpty()) << c.length;
    EXPECT_NE(list.GetErrorString().find(c.message), std::string::npos) << c.length;
  }
}

TEST(SmartByteRecordList, OnlyACustomersTerminatorIsDropped) {
  // A point whose last byte happens to be 13, followed by another record.
  CSmartByteRecordList list;
  // 3328 is 0x0D00, and with the low byte stored first the image ends in 13.
  list.AddTail(new CdbPoint(db_Point{1, 2, 3, 3328}));
  list.AddTail(new CdbPoint(db_Point{4, 5, 6, 7}));
  const auto bytes = BufferOf(list);
  // Both images are whole: the encoder goes by the record's type, not by the value of its last
  // byte.
  ASSERT_EQ(bytes.size(), 20u);
  EXPECT_EQ(bytes[9], 13);

  CSmartByteRecordList decoded(bytes.data(), 20);
  ASSERT_EQ(decoded.GetCount(), 2);
  EXPECT_TRUE(decoded.GetHead()->SameAs(list.GetHead()));
}

TEST(SmartByteRecordList, CopyCustomersSkipsOtherRecords) {
  CSmartByteRecordList source;
  source.AddTail(fixtures::CustomerWithFeet("Lee", "Ann", "A12", 1).release());
  source.AddTail(new CFoot(fixtures::FootFields("x", "A12", 1)));
  source.AddTail(new CCustomer(fixtures::ClientFields("Okafor", "Ben", "B7")));

  CSmartByteRecordList copies;
  copies.CopyCustomers(source);
  ASSERT_EQ(copies.GetCount(), 2);
  EXPECT_EQ(copies.Retrieve(0)->InfoString(), "Lee, Ann");
  // The source customer has a foot, but its copy carries the fields only.
  EXPECT_TRUE(copies.Retrieve(0)->GetComponentList()->IsEmpty());
  EXPECT_EQ(copies.Retrieve(1)->GetIDString(), "B7");
  // An index just past the end gives null.
  EXPECT_EQ(copies.Retrieve(2), nullptr);
  EXPECT_EQ(copies.FindComponentType(kCustomerType), copies.Retrieve(0));
  EXPECT_EQ(copies.FindComponentType(kFootType), nullptr);
}

TEST(SmartByteRecordList, DeleteFlagDecidesOwnership) {
  auto* kept = new CdbPoint(db_Point{1, 2, 3, 4});
  {
    CSmartByteRecordList borrowed;
    borrowed.SetDelete(false);
    borrowed.AddTail(kept);
  }
  // Reading the point would touch freed memory if the first list had deleted it.
  EXPECT_EQ(kept->InfoString(), "Point");  // still alive
  CSmartByteRecordList owning;
  owning.AddTail(kept);
  // Flush deletes the point, so kept must not be used from here on.
  owning.Flush();
  EXPECT_TRUE(owning.IsEmpty());
}

}  // namespace
