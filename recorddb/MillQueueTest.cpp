/*
 * Checks the queue entry's stored bytes at fixed offsets, then the replacement and cutting of its
 * text fields, and last its passage through a foot's encoded component list. Each test starts from
 * the same sample entry and reads the results back through GetData or from the raw bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recorddb/ByteImage.h"
#include "recorddb/Foot.h"
#include "recorddb/MillQueue.h"
#include "recorddb/RecordFixtures.h"

namespace {

using fixtures::Take;

// The four dates stay empty, so a test sees only the dates it sets itself.
db_MillQueue Entry() {
  db_MillQueue q{};
  byteimage::SetFieldText(q.Clinician, "Dr. Vale");
  byteimage::SetFieldText(q.Technician, "Ono");
  byteimage::SetFieldText(q.LastName, "Lee");
  byteimage::SetFieldText(q.FirstName, "Ann");
  byteimage::SetFieldText(q.ID, "A12");
  q.FootNumber = 3;
  q.Size = 9;
  byteimage::SetFieldText(q.Covering, "Leather");
  byteimage::SetFieldText(q.Density, "Firm");
  return q;
}

TEST(MillQueue, StoredLayoutAndRightAlignedDates) {
  CMillQueue entry(Entry());
  entry.SetDueDate(1000);
  db_MillQueue fields{};
  entry.GetData(&fields);
  // In memory the text starts at the left and ends with its terminator; the blanks come in when
  // the entry is stored.
  EXPECT_EQ(std::string(fields.DueDate, 5), std::string("1000\0", 5));

  unsigned long size = 0;
  const auto stored = Take(entry.CopyBuffer(size), size);
  ASSERT_EQ(stored.size(), 734u);
  const auto text = [&](size_t offset, size_t width) {
    return std::string(reinterpret_cast<const char*>(&stored[offset]), width);
  };
  // The offsets are running sums of the stored widths: 256 + 256 = 512 for LastName, 512 + 31 =
  // 543 for FirstName, 543 + 31 = 574 for the first date and 574 + 4 * 16 = 638 for ID.
  EXPECT_EQ(text(0, 8), "Dr. Vale");
  EXPECT_EQ(text(256, 3), "Ono");
  EXPECT_EQ(text(512, 3), "Lee");
  EXPECT_EQ(text(543, 3), "Ann");
  EXPECT_EQ(text(574, 16), "            1000");
  EXPECT_EQ(text(590, 16), std::string(16, ' '));  // an empty date
  EXPECT_EQ(text(638, 3), "A12");
  EXPECT_EQ(byteimage::GetI32(&stored[688]), 3);
  EXPECT_EQ(byteimage::GetI16(&stored[692]), 9);
  EXPECT_EQ(text(694, 7), "Leather");
  EXPECT_EQ(text(714, 4), "Firm");

  // A record read back carries the blank-aligned text, so it differs from
  // the one it was written from, but not from another read of the bytes.
  CMillQueue first(stored.data(), true);
  CMillQueue second(stored.data(), true);
  EXPECT_FALSE(first.SameAs(&entry));
  EXPECT_TRUE(first.SameAs(&second));
  EXPECT_EQ(first.InfoString(), "A12");

  // The tree form of an entry is the 2-byte type code followed by the same 734 bytes, 736 in all.
  const auto image = fixtures::TreeOf(entry);
  ASSERT_EQ(image.size(), 736u);
  EXPECT_EQ(byteimage::GetU16(image.data()), 11104);
  EXPECT_TRUE(std::equal(stored.begin(), stored.end(), image.begin() + 2));
  CMillQueue fromImage(image.data());
  EXPECT_TRUE(fromImage.SameAs(&first));
  EXPECT_EQ(entry.GetTotalSize(), 736u);
}

TEST(MillQueue, PrepForLogReplacesFieldsWhole) {
  CMillQueue entry(Entry());
  entry.PrepForLog("Ito", "Cork", "Soft", 11, 2000);
  db_MillQueue fields{};
  entry.GetData(&fields);
  // Comparing all 20 bytes shows that the tail of the earlier "Leather" is gone: four letters,
  // then sixteen zeros.
  EXPECT_EQ(std::string(fields.Covering, sizeof fields.Covering), std::string("Cork") + std::string(16, '\0'));
  EXPECT_EQ(byteimage::FieldText(fields.Technician), "Ito");
  EXPECT_EQ(byteimage::FieldText(fields.Density), "Soft");
  EXPECT_EQ(byteimage::FieldText(fields.CarveDate), "2000");
  EXPECT_EQ(fields.Size, 11);

  // Text that is too long is cut to the field width and fills it without a terminator: 300
  // characters become 256, and 30 become 20. FieldText then has to stop at the width.
  entry.PrepForLog(std::string(300, 't'), std::string(30, 'c'), "", 1, 1);
  entry.GetData(&fields);
  EXPECT_EQ(byteimage::FieldText(fields.Technician), std::string(256, 't'));
  EXPECT_EQ(byteimage::FieldText(fields.Covering), std::string(20, 'c'));

  entry.SetIDString(std::string(60, 'i'));
  entry.GetData(&fields);
  EXPECT_EQ(byteimage::FieldText(fields.ID), std::string(50, 'i'));
  // Setting the ID does not feed GetIDString, which still gives empty text for this record.
  EXPECT_EQ(entry.GetIDString(), "");
}

TEST(MillQueue, RidesInAFootsComponentList) {
  CFoot foot(fixtures::FootFields("Site", "A12", 1));
  auto* entry = new CMillQueue(Entry());
  entry->SetCarveDate(1'700'000'000);
  ASSERT_TRUE(foot.InsertComponent(entry));
  const auto tree = fixtures::TreeOf(foot);
  // The foot's own image takes 1254 bytes and the entry's complete buffer 736.
  ASSERT_EQ(tree.size(), 1254u + 736u);

  CSmartByteRecordList decoded(tree.data(), static_cast<unsigned long>(tree.size()));
  ASSERT_FALSE(decoded.WasError()) << decoded.GetErrorString();
  ASSERT_EQ(decoded.GetCount(), 1);
  auto* queued = decoded.GetHead()->GetComponentList()->FindComponentType(kMillQueueType);
  ASSERT_NE(queued, nullptr);
  db_MillQueue fields{};
  queued->GetData(&fields);
  // Ten digits in a field of sixteen leave six blanks in front, and decoding keeps them.
  EXPECT_EQ(byteimage::FieldText(fields.CarveDate), "      1700000000");
  // The padded date already fills its field, so encoding the decoded foot gives the same bytes
  // again.
  EXPECT_EQ(fixtures::TreeOf(*decoded.GetHead()), tree);
}

}  // namespace
