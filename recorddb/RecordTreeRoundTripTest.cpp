// Whole customer trees, with feet carrying every kind of component, through
// each byte form and back.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "recorddb/ByteRecordContainers.h"
#include "recorddb/Customer.h"
#include "recorddb/Foot.h"
#include "recorddb/RecordFixtures.h"

namespace {

using fixtures::Take;
using fixtures::TreeOf;

// Every record of a tree, parents before their components, comments last.
void Walk(CByteRecord& record, const std::function<void(CByteRecord&)>& visit) {
  visit(record);
  // The secondary list comes after the component list, which is what puts comments last; a record
  // may lack either.
  for (CSmartByteRecordList* list : {record.GetComponentList(), record.GetSecondaryList()}) {
    if (list == nullptr) continue;
    // GetNext moves the position on before the visit, and the recursion takes a record's whole
    // subtree before its next sibling.
    for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) Walk(*list->GetNext(pos), visit);
  }
}

TEST(RecordTreeRoundTrip, EveryImageReadsBackToTheSameBytes) {
  auto customer = fixtures::CustomerWithFeet("Lee", "Ann", "A12", 1);
  customer->InsertComponent(fixtures::FootEndingWithTerminatorByte("A12").release());
  std::vector<uint16_t> seen;
  Walk(*customer, [&](CByteRecord& record) {
    seen.push_back(record.GetTypeId());
    const auto image = fixtures::ImageOf(record);
    // Records whose CopyBuffer is a stored form travel with the type code.
    const auto tree = record.HasComponents() ? image : TreeOf(record);
    // A failed ASSERT leaves only this lambda, so the walk goes on and the remaining records are
    // still checked.
    ASSERT_EQ(tree.size(), record.GetSize()) << record.GetTypeId();
    // Each record is decoded on its own, without its components, so a failure points at one image
    // rather than at a whole tree.
    CSmartByteRecordList one(tree.data(), static_cast<unsigned long>(tree.size()));
    ASSERT_FALSE(one.WasError()) << record.GetTypeId() << one.GetErrorString();
    ASSERT_EQ(one.GetCount(), 1) << record.GetTypeId();
    EXPECT_EQ(fixtures::ImageOf(*one.GetHead()), image) << record.GetTypeId();
  });
  // Guards against an empty success: a kind missing from the sample tree would otherwise go
  // untested unnoticed. The loop asks for every code between the two ends, so a code added inside
  // the range needs a sample too.
  for (uint16_t code = kBumpType; code <= kDummy3Type; ++code) {
    EXPECT_NE(std::find(seen.begin(), seen.end(), code), seen.end()) << code;
  }
  for (uint16_t code : {kFootCommentType, kPointType, kUserDefinedBoundaryType, kMillQueueType}) {
    EXPECT_NE(std::find(seen.begin(), seen.end(), code), seen.end()) << code;
  }
}

TEST(RecordTreeRoundTrip, FeetThroughTheirCompleteStoredForm) {
  auto customer = fixtures::CustomerWithFeet("Lee", "Ann", "A12", 2);
  customer->InsertComponent(fixtures::FootEndingWithTerminatorByte("A12").release());
  for (POSITION pos = customer->GetComponentList()->GetHeadPosition(); pos != nullptr;) {
    auto* foot = static_cast<CFoot*>(customer->GetComponentList()->GetNext(pos));
    unsigned long size = 0;
    const auto stored = Take(foot->CopyCompleteDataBuffer(size), size);
    // The complete stored form is eight bytes longer than the foot's total size.
    ASSERT_EQ(stored.size(), foot->GetTotalSize() + 8);
    CFoot back(stored.data(), static_cast<unsigned long>(stored.size()), true);
    ASSERT_FALSE(back.GetComponentList()->WasError()) << back.GetComponentList()->GetErrorString();
    EXPECT_EQ(back.GetComponentList()->GetCount(), foot->GetComponentList()->GetCount());
    EXPECT_EQ(back.GetCommentString(), foot->GetCommentString());
    // Encoding the decoded foot again must give identical bytes, which also covers fields that the
    // checks above do not name.
    EXPECT_EQ(Take(back.CopyCompleteDataBuffer(size), size), stored);
    EXPECT_EQ(TreeOf(back), TreeOf(*foot));

    // The copy constructor must carry the components and comments along, or the stored form would
    // differ.
    CFoot copy(*foot);
    EXPECT_EQ(Take(copy.CopyCompleteDataBuffer(size), size), stored);
  }
}

TEST(RecordTreeRoundTrip, CustomersThroughStoredFormAndListBuffer) {
  CSmartByteRecordList list;
  list.AddTail(fixtures::CustomerWithFeet("Lee", "Ann", "A12", 2).release());
  list.AddTail(fixtures::CustomerWithFeet("Okafor", "Ben", "B7", 1).release());
  // Must run before the third customer is added, while the tail is still the second one.
  list.GetTail()->GetComponentList()->AddTail(fixtures::FootEndingWithTerminatorByte("B7").release());
  // A customer without feet, last in the list, checks that an empty tree decodes as well.
  list.AddTail(fixtures::CustomerWithFeet("Nakamura", "Cy", "C3", 0).release());

  unsigned long size = 0;
  const auto buffer = Take(list.GetBuffer(size), size);
  CSmartByteRecordList decoded(buffer.data(), static_cast<unsigned long>(buffer.size()));
  ASSERT_FALSE(decoded.WasError()) << decoded.GetErrorString();
  ASSERT_EQ(decoded.GetCount(), 3);
  EXPECT_EQ(Take(decoded.GetBuffer(size), size), buffer);

  // The foot whose last byte is 13 comes back whole, last in its customer.
  auto* lastFoot = decoded.Retrieve(1)->GetComponentList()->GetTail();
  EXPECT_EQ(TreeOf(*lastFoot).back(), 13);
  EXPECT_EQ(TreeOf(*lastFoot), TreeOf(*list.Retrieve(1)->GetComponentList()->GetTail()));

  for (int i = 0; i < 3; ++i) {
    auto* customer = static_cast<CCustomer*>(decoded.Retrieve(i));
    // Takes each already decoded customer through the stored form too. The result is compared with
    // the customer at the same index in the original list, so a loss in either form shows.
    const auto stored = Take(customer->CopyDataBuffer(size), size);
    CCustomer back(stored.data(), true);
    CCustomer fieldsOnly(*static_cast<CCustomer*>(list.Retrieve(i)));
    EXPECT_TRUE(back.SameAs(&fieldsOnly));
    EXPECT_EQ(fixtures::ImageOf(back), fixtures::ImageOf(*list.Retrieve(i)));
  }
}

TEST(ByteRecordContainers, ArrayAndMapOwnRecordsByTheirFlag) {
  // The same customer goes first through an array that does not own it and then into one that
  // does. If the first deleted it on Flush, the second would hold a dead pointer and delete it
  // again.
  auto* kept = new CCustomer(fixtures::ClientFields("Lee", "Ann", "A12"));
  {
    CSmartByteRecordArray borrowed(false, 4);
    borrowed.Add(kept);
    borrowed.Flush();
    EXPECT_EQ(borrowed.GetSize(), 0);
  }
  {
    CSmartByteRecordArray owning(true, 4);
    owning.Add(kept);  // deleted with its feet at the end of the scope
    owning.Add(fixtures::CustomerWithFeet("Okafor", "Ben", "B7", 1).release());
    // A null entry must be harmless when the owning array is destroyed.
    owning.Add(nullptr);
  }

  CSmartIDToRecordMap map;
  EXPECT_TRUE(map.WillDelete());
  auto* lee = fixtures::CustomerWithFeet("Lee", "Ann", "A12", 1).release();
  map.Insert(lee->GetIDString().c_str(), lee);
  EXPECT_EQ(map.Find("A12"), lee);
  EXPECT_EQ(map.Find(""), nullptr);
  // The same key replaces the entry, so the count stays 1; lee must not be used from here on.
  map.Insert("A12", new CCustomer(fixtures::ClientFields("Lee", "Ann", "A12")));  // the old one is destroyed
  EXPECT_EQ(map.Count(), 1);
  // Detaching hands the record back to the caller, who deletes it below.
  CParentByteRecord* detached = map.Detach("A12");
  ASSERT_NE(detached, nullptr);
  EXPECT_EQ(detached->InfoString(), "Lee, Ann");
  delete detached;

  CSmartIDToRecordMap borrowedMap(10, false);
  // Lives on the stack, so a map that deleted it would corrupt memory; reading its ID after Flush
  // shows that it was left alone.
  CCustomer local(fixtures::ClientFields("Okafor", "Ben", "B7"));
  borrowedMap.Insert("B7", &local);
  borrowedMap.Flush();
  EXPECT_EQ(local.GetIDString(), "B7");
}

}  // namespace
