/*
 * Checks the stored image of a named shape and who deletes its record. Images are built by one
 * record and decoded by another, and the trees are compared byte for byte. The ownership test lets
 * a borrowed record go through replacement, a read and the holder's destruction.
 */
#include "configdb/NamedShapeRecord.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "configdb/ByteFields.h"
#include "recorddb/RecordFixtures.h"

using namespace configdb;

namespace {

std::vector<unsigned char> ImageOf(CSettingRecord& record) {
  std::unique_ptr<unsigned char[]> image(record.GetDataBuffer());
  return std::vector<unsigned char>(image.get(), image.get() + record.GetBufferSize());
}

}  // namespace

TEST(NamedShapeRecord, WithoutARecordTheVariablePartIsEmpty) {
  CNamedShapeRecord empty("LEFT HEEL", true);
  std::vector<unsigned char> image = ImageOf(empty);
  // The length of the variable part is a 4-byte number at offset 50, so an image without a record
  // is 54 bytes.
  ASSERT_EQ(image.size(), 54u);
  EXPECT_EQ(GetI32(&image[50]), 0);

  // Reading such an image keeps the record already held.
  std::unique_ptr<CFoot> foot = fixtures::FullFoot("ID-1", 3);
  CNamedShapeRecord holder("OTHER", foot.get(), false);
  holder.MakeData(image.data());
  EXPECT_STREQ(holder.GetSettingName(), "LEFT HEEL");
  EXPECT_EQ(holder.GetRecord(), foot.get());
}

TEST(NamedShapeRecord, HoldsTheRecordTreeAndReadsItBack) {
  // The released pointer passes to the record below, which is built to own it.
  CFoot* foot = fixtures::FullFoot("ID-2", 5).release();
  std::vector<unsigned char> tree = fixtures::TreeOf(*foot);
  CNamedShapeRecord record("Shape A", foot, true);
  std::vector<unsigned char> image = ImageOf(record);
  ASSERT_EQ(image.size(), 54 + tree.size());
  EXPECT_EQ(GetI32(&image[50]), static_cast<int32_t>(tree.size()));
  EXPECT_EQ(std::vector<unsigned char>(image.begin() + 54, image.end()), tree);

  CNamedShapeRecord back(image.data(), true);
  ASSERT_NE(back.GetRecord(), nullptr);
  EXPECT_EQ(fixtures::TreeOf(*back.GetRecord()), tree);
}

TEST(NamedShapeRecord, KeepsOnlyTheFirstRecordOfAPart) {
  std::vector<unsigned char> customers = fixtures::CustomerListBuffer();
  CNamedShapeRecord first("TWO", true);
  first.CreateVariableFields(customers.data(), static_cast<long>(customers.size()));
  ASSERT_NE(first.GetRecord(), nullptr);
  EXPECT_EQ(first.GetRecord()->GetTypeId(), kCustomerType);
  // The part holds more than one customer; the smaller size shows that the rest was not kept.
  EXPECT_LT(first.GetRecord()->GetTotalSize(), customers.size());
}

TEST(NamedShapeRecord, ACallersRecordOutlivesReplacementReadAndDestruction) {
  std::unique_ptr<CFoot> mine = fixtures::FullFoot("ID-3", 1);
  std::vector<unsigned char> tree = fixtures::TreeOf(*mine);
  {
    CNamedShapeRecord record("MINE", mine.get(), false);
    // Taking the borrowed record out and putting it back must not delete it, as the holder was
    // built not to own.
    record.InsertRecord(nullptr);
    record.InsertRecord(mine.get());
    CNamedShapeRecord source("SOURCE", fixtures::FullFoot("ID-4", 2).release(), true);
    std::vector<unsigned char> image = ImageOf(source);
    record.MakeData(image.data());  // the read record is this object's own
    EXPECT_NE(record.GetRecord(), mine.get());
  }
  // By now the holder is destroyed, so this read would fail if any of the steps above had deleted
  // the record.
  EXPECT_EQ(fixtures::TreeOf(*mine), tree);
}
