/*
 * Checks the stored orthotic type, who frees the records of an item, and the contents of the
 * report. Items come from NewItem with records on the heap, so each test either hands them to an
 * owning list or deletes the foot and customer by hand before the item goes.
 */
#include "engine/FootItems.h"

#include <gtest/gtest.h>

#include <memory>

#include "recorddb/BufferReport.h"
#include "recorddb/Customer.h"
#include "recorddb/Foot.h"
#include "recorddb/RecordFixtures.h"

namespace {

// The caller owns the item and both records. release() gives up the fixture's ownership of the
// foot, which would otherwise be deleted at the end of the statement.
CFootCustomerStruct* NewItem(const char* id, int seed, bool withFoot) {
  auto* customer = new CCustomer(fixtures::ClientFields("Doe", "John", id));
  return new CFootCustomerStruct(customer, withFoot ? fixtures::FullFoot(id, seed).release() : nullptr);
}

TEST(FootItems, AnItemKeepsTheOrthoticTypeItWasMadeWith) {
  std::unique_ptr<CFootCustomerStruct> item(NewItem("DOE01", 1, true));
  EXPECT_EQ(item->OType, 3);
  // Changing the foot afterwards shows that the item holds its own copy of the type.
  item->foot->SetOType(7);
  EXPECT_EQ(item->OType, 3);
  std::unique_ptr<CFootCustomerStruct> noFoot(NewItem("DOE01", 1, false));
  EXPECT_EQ(noFoot->OType, -1);
  EXPECT_EQ(noFoot->CreateFootReport(), nullptr);
  // The item never frees its records itself.
  delete item->foot;
  // These deletes have to come while the items still exist; the unique_ptrs free only the items
  // themselves.
  delete item->customer;
  delete noFoot->customer;
}

// The sanitizer run shows every record freed exactly once: an owning list
// frees foot, customer and item (an item without foot too); a list whose
// owning flag is clear leaves all of them alive.
TEST(FootItems, OwningListFreesRecordsAndItemsNonOwningListLeavesThem) {
  {
    CSmartFootCustomerStructList owning;
    owning.AddAtTail(NewItem("DOE01", 1, true));
    owning.AddAtTail(NewItem("DOE02", 2, false));
    owning.AddAtTail(NewItem("DOE03", 3, true));
    // Takes one item out through Delete, so that single removal and the flush in the destructor
    // are both covered.
    EXPECT_TRUE(owning.Delete(0));
    EXPECT_EQ(owning.Count(), 2);
  }  // the destructor flushes the rest

  CFootCustomerStruct* kept = NewItem("DOE04", 4, true);
  {
    CSmartFootCustomerStructList borrowing(false);
    borrowing.AddAtTail(kept);
    borrowing.Flush();
    EXPECT_EQ(borrowing.Count(), 0);
  }
  // Reading through the item after the borrowing list has gone would touch freed memory if that
  // list had deleted anything.
  EXPECT_EQ(kept->customer->GetIDString(), "DOE04");
  EXPECT_EQ(kept->foot->GetIDString(), "DOE04");
  // The item ends up in an owning list, whose destructor frees it with its records.
  CSmartFootCustomerStructList owner;
  owner.AddAtTail(kept);
}

TEST(FootItems, FootReportCarriesCustomerAndFootFields) {
  std::unique_ptr<CFootCustomerStruct> item(NewItem("DOE01", 2, true));
  item->foot->SetThickness(47);
  std::unique_ptr<CClientFootReportEx> report(item->CreateFootReport());
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->GetTypeId(), CClientFootReportEx::TYPE);
  EXPECT_EQ(report->GetFirst(), "John");
  EXPECT_EQ(report->GetLast(), "Doe");
  EXPECT_EQ(report->GetIDString(), "DOE01");
  EXPECT_EQ(report->GetCovering(), "Leather");
  EXPECT_EQ(report->GetDensity(), "Medium");
  EXPECT_EQ(report->GetStyle(), "Sport");
  EXPECT_EQ(report->GetSize(), 9);
  EXPECT_EQ(report->GetFoot(), 0);  // seed 2: the left foot
  EXPECT_EQ(report->GetSex(), 0);
  EXPECT_EQ(report->GetDate(), 1'700'000'002);
  EXPECT_EQ(report->GetFootNumber(), 502);
  EXPECT_EQ(report->GetFootComment(), item->foot->GetCommentString());
  EXPECT_EQ(report->GetFootComment().size(), 200u);
  // The thickness travels in the report's extension.
  unsigned char* buffer = report->GetBuffer();
  // Encoding, decoding and encoding again shows that the thickness survives the trip, not just
  // that it was written once.
  CClientFootReportEx decoded;
  ASSERT_TRUE(decoded.Create(buffer));
  delete[] buffer;
  const int thicknessAt = CClientFootReport::FIXED_SIZE + static_cast<int>(report->GetFootComment().size());
  unsigned char* again = decoded.GetBuffer();
  // The low byte comes first: 47 is stored as 47 followed by 0.
  EXPECT_EQ(again[thicknessAt] | (again[thicknessAt + 1] << 8), 47);
  delete[] again;
  delete item->foot;
  delete item->customer;
}

}  // namespace
