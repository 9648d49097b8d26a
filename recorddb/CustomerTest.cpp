/*
 * Pins down the customer's byte layouts and its dealings with its feet. The layout tests turn a
 * customer into its image and read single fields back at fixed offsets, so a change in field order
 * or width shows up here. The others cover cutting of long text, passing on of a new ID,
 * comparison, the complete buffer and which components are accepted. Customers and feet come
 * mostly from the shared fixtures.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "recorddb/ByteImage.h"
#include "recorddb/Customer.h"
#include "recorddb/Foot.h"
#include "recorddb/RecordFixtures.h"

namespace {

using fixtures::Take;

std::vector<unsigned char> Image(CCustomer& c) { return fixtures::ImageOf(c); }

std::string TextAt(const std::vector<unsigned char>& bytes, size_t offset, size_t width) {
  // The width bounds the read, because a full field has no terminating zero.
  return byteimage::FieldText(reinterpret_cast<const char*>(bytes.data() + offset), width);
}

TEST(Customer, NewCustomerImageIsTypeCodeAndZeros) {
  CCustomer customer;
  const auto image = Image(customer);
  ASSERT_EQ(image.size(), 325u);
  // Read with the low byte first, the two bytes of the type code make 0x2713, which is 10003.
  EXPECT_EQ(image[0], 0x13);
  EXPECT_EQ(image[1], 0x27);
  for (size_t i = 2; i < image.size(); ++i) ASSERT_EQ(image[i], 0) << "byte " << i;
}

TEST(Customer, EveryFieldLandsAtItsImageOffset) {
  CCustomer customer(fixtures::ClientFields("Lee", "Ann", "A12"));
  const auto image = Image(customer);
  // Each offset is the one before plus that field's width, starting behind the type code: 2 + 31 =
  // 33, 33 + 31 = 64, 64 + 40 = 104.
  EXPECT_EQ(TextAt(image, 2, 31), "Lee");
  EXPECT_EQ(TextAt(image, 33, 31), "Ann");
  EXPECT_EQ(TextAt(image, 64, 40), "12 Harbour Road");
  EXPECT_EQ(TextAt(image, 104, 30), "Westby");
  EXPECT_EQ(TextAt(image, 134, 10), "WA");
  EXPECT_EQ(TextAt(image, 144, 11), "98101");
  EXPECT_EQ(TextAt(image, 155, 15), "555-0100");
  // The seven numbers take two bytes each, from 170 up to the Covering field at 184.
  EXPECT_EQ(byteimage::GetI16(&image[170]), 1);     // Sex
  EXPECT_EQ(byteimage::GetI16(&image[172]), 8);     // ShoeSize
  EXPECT_EQ(byteimage::GetI16(&image[174]), 35);    // Thickness
  EXPECT_EQ(byteimage::GetI16(&image[176]), -1);    // D1
  EXPECT_EQ(byteimage::GetI16(&image[182]), 4);     // D4
  EXPECT_EQ(TextAt(image, 184, 20), "Leather");
  EXPECT_EQ(TextAt(image, 204, 20), "Medium");
  EXPECT_EQ(TextAt(image, 224, 20), "Sport");
  EXPECT_EQ(TextAt(image, 244, 31), "lab@example.org");
  EXPECT_EQ(TextAt(image, 275, 50), "A12");
  EXPECT_EQ(customer.InfoString(), "Lee, Ann");

  // The stored form is the image without its type code, and reads back.
  unsigned long storedSize = 0;
  const auto stored = Take(customer.CopyDataBuffer(storedSize), storedSize);
  ASSERT_EQ(stored.size(), 323u);
  EXPECT_TRUE(std::equal(stored.begin(), stored.end(), image.begin() + 2));
  CCustomer fromStored(stored.data(), true);
  CCustomer fromImage(image.data());
  // Comparing whole images shows that reading and writing agree on each field, including those not
  // looked at one by one above.
  EXPECT_EQ(Image(fromStored), image);
  EXPECT_EQ(Image(fromImage), image);
  EXPECT_EQ(fromImage.GetIDString(), "A12");

  unsigned long transportSize = 0;
  const auto transport = Take(customer.CopyTransportBuffer(transportSize), transportSize);
  ASSERT_EQ(transport.size(), 324u);
  EXPECT_TRUE(std::equal(stored.begin(), stored.end(), transport.begin()));
  EXPECT_EQ(transport.back(), 13);
}

TEST(Customer, SettersCutToTheFieldAndIgnoreNull) {
  CCustomer customer(fixtures::ClientFields("Lee", "Ann", "A12"));
  const std::string twentyFive = "ABCDEFGHIJKLMNOPQRSTUVWXY";
  customer.SetCovering(twentyFive.c_str());
  EXPECT_EQ(customer.GetCovering(), twentyFive.substr(0, 20));
  const auto image = Image(customer);
  // Index 203 is the last byte of Covering, and T is the twentieth letter of the text.
  EXPECT_EQ(image[184 + 19], 'T');  // fills the field, no terminating zero
  EXPECT_EQ(image[204], 'M');       // and the next field is untouched

  customer.SetCovering(nullptr);
  EXPECT_EQ(customer.GetCovering(), twentyFive.substr(0, 20));

  const auto before = Image(customer);
  customer.SetAddress(std::string(60, 'x').c_str());
  EXPECT_EQ(customer.GetAddress(), std::string(40, 'x'));
  const auto after = Image(customer);
  for (size_t i = 0; i < before.size(); ++i) {
    // The address takes bytes 64 to 103, so a setter writing past its 40 bytes would be noticed
    // here.
    if (i < 64 || i >= 104) {
      ASSERT_EQ(before[i], after[i]) << "byte " << i << " outside the address changed";
    }
  }
}

TEST(Customer, NewIdentifierReachesEveryFoot) {
  auto customer = fixtures::CustomerWithFeet("Lee", "Ann", "A12", 2);
  auto* first = static_cast<CFoot*>(customer->GetComponentList()->Retrieve(0));
  // Gives one foot an ID of its own, which shows whether the next call reaches the feet.
  first->SetIDString("stale");
  customer->SetIDString("A12");  // unchanged: the feet are not told
  EXPECT_EQ(first->GetIDString(), "stale");

  customer->SetIDString(std::string(60, 'Z'));
  EXPECT_EQ(customer->GetIDString(), std::string(50, 'Z'));
  // The feet are handed all 60 characters and cut them to 50 themselves.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(customer->GetComponentList()->Retrieve(i)->GetIDString(), std::string(50, 'Z'));

  unsigned char key[50];
  EXPECT_EQ(customer->ObtainPrivilegeKey(key), 50u);
  // The key fills all 50 bytes without a terminating zero, so the string needs an explicit length.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(key), 50), std::string(50, 'Z'));
}

TEST(Customer, SameAsIgnoresIdButSeesBytesAfterTheText) {
  db_Client fields = fixtures::ClientFields("Lee", "Ann", "A12");
  CCustomer a(fields);
  byteimage::SetFieldText(fields.ID, "other");
  CCustomer b(fields);
  EXPECT_TRUE(a.SameAs(&b));

  // "Lee" ends at index 3, so the text still reads the same and only a comparison of whole fields
  // sees the change.
  fields.LastName[10] = 'q';  // garbage after the terminating zero
  CCustomer c(fields);
  EXPECT_FALSE(a.SameAs(&c));
  c.FixStringDataFields();
  EXPECT_TRUE(a.SameAs(&c));

  // Feet take part: one foot against none, then one differing foot.
  auto withFoot = std::make_unique<CCustomer>(fixtures::ClientFields("Lee", "Ann", "A12"));
  // The release hands the foot over to the customer, which takes it into its component list.
  withFoot->InsertComponent(fixtures::FootEndingWithTerminatorByte("A12").release());
  EXPECT_FALSE(a.SameAs(withFoot.get()));
  auto otherFoot = std::make_unique<CCustomer>(fixtures::ClientFields("Lee", "Ann", "B7"));
  otherFoot->InsertComponent(fixtures::FootEndingWithTerminatorByte("B7").release());
  // The two sides were built with different IDs, A12 and B7, and still count as the same.
  EXPECT_TRUE(withFoot->SameAs(otherFoot.get()));
  static_cast<CFoot*>(otherFoot->GetComponentList()->GetHead())->SetFootSize(12);
  EXPECT_FALSE(withFoot->SameAs(otherFoot.get()));

  EXPECT_FALSE(a.SameAs(nullptr));
  // A foot is a record of another type, which is turned down before any field is compared.
  EXPECT_FALSE(a.SameAs(withFoot->GetComponentList()->GetHead()));
}

TEST(Customer, CompleteBufferEndsWithOneTerminator) {
  CCustomer lone(fixtures::ClientFields("Lee", "Ann", "A12"));
  unsigned long size = 0;
  auto bytes = Take(lone.GetCompleteBuffer(size), size);
  // The image of 325 bytes and one terminator.
  ASSERT_EQ(bytes.size(), 326u);
  EXPECT_EQ(lone.GetTotalSize(), 326u);
  EXPECT_EQ(bytes.back(), 13);

  auto customer = fixtures::CustomerWithFeet("Lee", "Ann", "A12", 2);
  bytes = Take(customer->GetCompleteBuffer(size), size);
  // The size is computed in one method and the buffer built in another; both must count the feet
  // and the terminator alike.
  EXPECT_EQ(bytes.size(), customer->GetTotalSize());
  EXPECT_EQ(bytes.back(), 13);
}

TEST(Customer, TakesOnlyFeet) {
  CCustomer customer;
  CCustomer other;
  // A refused record stays with the caller, which is why a local variable can be offered here.
  EXPECT_FALSE(customer.InsertComponent(&other));
  EXPECT_FALSE(customer.InsertComponent(nullptr));
  // The accepted foot is created with new because it passes to the customer.
  EXPECT_TRUE(customer.InsertComponent(new CFoot(fixtures::FootFields("x", "A12", 1))));
  EXPECT_EQ(customer.GetComponentList()->GetCount(), 1);
}

}  // namespace
