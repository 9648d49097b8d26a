/*
 * Checks a foot record through its byte forms, its component lists and its editing methods.
 * Several byte tests set known fields, write a form out, and read values at fixed offsets, so they
 * pin the layout itself as well as the round trip. The others cover truncated input, the size
 * limit on components, fields that share storage, the two kinds of comparison, and the thickness
 * constant. Feet start from the same fixture fields, with only the site, identifier and number
 * chosen by the test, apart from those read back from bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "recorddb/ByteImage.h"
#include "recorddb/Foot.h"
#include "recorddb/FootComponents.h"
#include "recorddb/ModificationRecords.h"
#include "recorddb/RecordFixtures.h"

namespace {

using fixtures::ImageOf;
using fixtures::Take;

// The complete stored form is 1260 bytes of fields, a 16-bit byte count at offset 1260, and then
// the components.
std::vector<unsigned char> StoredOf(CFoot& foot) {
  unsigned long size = 0;
  unsigned char* bytes = foot.CopyCompleteDataBuffer(size);
  return Take(bytes, size);
}

TEST(Foot, ImageKeepsPinHeightsColumnByColumn) {
  CFoot foot(fixtures::FootFields("North clinic", "A12", 1));
  foot.SetRemoteFootNumber(77);
  const auto image = ImageOf(foot);
  ASSERT_EQ(image.size(), 1254u);
  EXPECT_EQ(byteimage::GetU16(&image[0]), 10004);
  EXPECT_EQ(byteimage::FieldText(reinterpret_cast<const char*>(&image[2]), 20), "North clinic");
  EXPECT_EQ(byteimage::GetI32(&image[22]), 77);
  db_FootRecord f{};
  foot.GetData(&f);
  EXPECT_EQ(byteimage::GetU16(&image[58]), f.RawData[0][1]);  // row 0, column 1
  EXPECT_EQ(byteimage::GetU16(&image[28]), f.RawData[1][0]);  // row 1, column 0
  // Heights lie column by column, two bytes each and 16 to a column, so row r of column c is at 26
  // + 32c + 2r. The last one, row 15 of column 35, is at 1176, and FootSize follows directly at
  // 1178.
  EXPECT_EQ(byteimage::GetU16(&image[26 + 32 * 35 + 2 * 15]), f.RawData[15][35]);
  EXPECT_EQ(byteimage::GetI16(&image[1178]), 9);            // FootSize
  EXPECT_EQ(byteimage::GetI32(&image[1184]), f.Date);
  EXPECT_EQ(byteimage::GetI32(&image[1188]), 1);            // LocalFootNumber
  EXPECT_EQ(byteimage::GetI16(&image[1192]), 3);            // OType
  EXPECT_EQ(byteimage::GetI16(&image[1202]), 4);            // D4
  EXPECT_EQ(byteimage::FieldText(reinterpret_cast<const char*>(&image[1204]), 50), "A12");

  CFoot back(image.data());
  EXPECT_EQ(back == foot, 1);
  // A foot built from the image reports -1 here, whereas the stored form further down brings its
  // value back.
  EXPECT_EQ(back.GetFabInfo(), -1);

  auto wrongType = image;
  // The type code is one off from 10004. The constructor then leaves the fields empty and does not
  // fail.
  byteimage::PutU16(wrongType.data(), 10003);
  CFoot zero(wrongType.data());
  EXPECT_EQ(zero.GetFootSize(), 0);
  EXPECT_EQ(zero.GetIDString(), "");
}

TEST(Foot, StoredFormsPutTheKeysFirst) {
  CFoot foot(fixtures::FootFields("Site", "A12", 2));
  foot.SetFabInfo(0x12345);
  foot.SetStdValue(-9);
  db_FootRecord f{};
  foot.GetData(&f);

  unsigned long size = 0;
  const auto stored = Take(foot.CopyDataBuffer(size, true), size);
  // The identifier, date, local number and fab info come before the heights in this form, which
  // moves the first height to 86 and FootSize to 86 + 1152 = 1238.
  ASSERT_EQ(stored.size(), 1260u);
  EXPECT_EQ(byteimage::FieldText(reinterpret_cast<const char*>(&stored[24]), 50), "A12");
  EXPECT_EQ(byteimage::GetI32(&stored[74]), f.Date);
  EXPECT_EQ(byteimage::GetI32(&stored[78]), 2);
  EXPECT_EQ(byteimage::GetI32(&stored[82]), 0x12345);
  EXPECT_EQ(byteimage::GetU16(&stored[86 + 32]), f.RawData[0][1]);
  EXPECT_EQ(byteimage::GetI16(&stored[1238]), 9);
  EXPECT_EQ(byteimage::GetI16(&stored[1244]), 3);    // OType
  EXPECT_EQ(byteimage::GetI16(&stored[1248]), 0x2345);  // ToBeSent: the low 16 bits
  EXPECT_EQ(byteimage::GetI32(&stored[1256]), -9);

  const auto shortForm = Take(foot.CopyDataBuffer(size, false), size);
  // Eight bytes shorter than the form above. Only the identifier still precedes the heights, which
  // therefore start at 74, and the date moves behind them to 1232.
  ASSERT_EQ(shortForm.size(), 1252u);
  EXPECT_EQ(byteimage::GetU16(&shortForm[74 + 32]), f.RawData[0][1]);
  EXPECT_EQ(byteimage::GetI16(&shortForm[1226]), 9);
  EXPECT_EQ(byteimage::GetI32(&shortForm[1232]), f.Date);
  EXPECT_EQ(byteimage::GetI16(&shortForm[1236]), 3);
  // The last four bytes are 0 here, although the standard value was set to -9 and the longer form
  // ends with it.
  EXPECT_EQ(byteimage::GetI32(&shortForm[1248]), 0);

  auto mutableStored = stored;
  // Patches the number inside an existing buffer at offset 78; the foot that produced the buffer
  // keeps its own 2.
  CFoot::InsertLocalFootNumber(mutableStored.data(), 41);
  EXPECT_EQ(byteimage::GetI32(&mutableStored[78]), 41);
  EXPECT_EQ(foot.GetLocalFootNumber(), 2);
}

TEST(Foot, EmptyFootStoredAndTreeForms) {
  CFoot foot(fixtures::FootFields("Site", "A12", 1));
  const auto stored = StoredOf(foot);
  // The 1260 bytes of fields and a two-byte component count, which is zero for an empty foot.
  ASSERT_EQ(stored.size(), 1262u);
  EXPECT_EQ(stored[1260], 0);
  EXPECT_EQ(stored[1261], 0);

  unsigned long size = 0;
  // Without components the complete buffer is the same as the plain image.
  EXPECT_EQ(Take(foot.GetCompleteBuffer(size), size), ImageOf(foot));
  EXPECT_EQ(foot.GetTotalSize(), 1254u);
}

TEST(Foot, BumpWithTwoPointsRoundTripsThroughTheStoredForm) {
  CFoot foot(fixtures::FootFields("Site", "A12", 1));
  auto* bump = new CBump(db_Bump{{1, 2, 3, 4, 5, 6, 7, 8}});
  bump->InsertComponent(new CdbPoint(db_Point{10, 20, 0, 0}));
  bump->InsertComponent(new CdbPoint(db_Point{30, 40, 0, 0}));
  // The points go into the bump and the bump into the foot; the test deletes none of them itself.
  ASSERT_TRUE(foot.InsertComponent(bump));
  foot.SetFabInfo(5);
  foot.SetStdValue(3);

  const auto stored = StoredOf(foot);
  ASSERT_EQ(stored.size(), 1262u + 42u);
  // The count covers the bump together with its points, 42 bytes, and equals the growth of the
  // form.
  EXPECT_EQ(byteimage::GetU16(&stored[1260]), 42);

  CFoot back(stored.data(), static_cast<unsigned long>(stored.size()), true);
  EXPECT_FALSE(back.GetComponentList()->WasError());
  ASSERT_EQ(back.GetComponentList()->GetCount(), 1);
  auto* readBump = back.GetComponentList()->GetHead();
  EXPECT_EQ(readBump->GetTypeId(), kBumpType);
  EXPECT_EQ(readBump->GetComponentList()->GetCount(), 2);
  EXPECT_TRUE(back.SameAs(&foot));
  EXPECT_EQ(back.GetFabInfo(), 5);
  EXPECT_EQ(back.GetStdValue(), 3);

  // The final 0 makes the constructor leave the components unread. The fields still compare equal,
  // which shows that operator== does not look at components.
  CFoot skipped(stored.data(), static_cast<unsigned long>(stored.size()), true, 0);
  EXPECT_TRUE(skipped.GetComponentList()->IsEmpty());
  EXPECT_EQ(skipped == foot, 1);
}

TEST(Foot, StoredFormCutShortKeepsWhatWasRead) {
  const auto stored = fixtures::FullFootStoredForm();
  const CFoot whole(stored.data(), static_cast<unsigned long>(stored.size()), true);
  const int components = const_cast<CFoot&>(whole).GetComponentList()->GetCount();

  struct Case {
    size_t length;
    bool fieldsRead;
  };
  // The lengths sit on the edges of the layout: 1259 is one byte short of the fields, 1260 holds
  // exactly the fields, 1262 ends after the count, 1262 + 30 stops within the component bytes, and
  // the last case lacks a single byte.
  for (const Case& c : {Case{0, false}, Case{1259, false}, Case{1260, true}, Case{1262, true},
                        Case{1262 + 30, true}, Case{stored.size() - 1, true}}) {
    auto bytes = std::make_unique<unsigned char[]>(c.length + 1);  // never empty
    std::copy_n(stored.begin(), c.length, bytes.get());
    CFoot foot(bytes.get(), static_cast<unsigned long>(c.length), true);
    EXPECT_EQ(foot.GetIDString() == "A12", c.fieldsRead) << c.length;
    // Only 1260 passes without an error: the fields are whole and no count follows. At 1262 the
    // count announces components that are not there.
    EXPECT_EQ(foot.GetComponentList()->WasError(), c.length != 1260) << c.length;
    EXPECT_LE(foot.GetComponentList()->GetCount(), components) << c.length;
  }
}

TEST(Foot, ComponentsBeyondSixteenBitsGiveNoStoredForm) {
  CFoot foot(fixtures::FootFields("Site", "A12", 1));
  // 790 comments of 83 bytes: 65,570 bytes, more than the count can hold.
  foot.InsertComments(std::string(790 * 80, 'c').c_str());
  ASSERT_EQ(foot.GetSecondaryList()->GetCount(), 790);
  // Starts at 1 so that the zero expected below must have been written by the call.
  unsigned long size = 1;
  EXPECT_EQ(foot.CopyCompleteDataBuffer(size), nullptr);
  EXPECT_EQ(size, 0u);

  // 789 comments fit (65,487 bytes).
  delete foot.GetSecondaryList()->RemoveTail();
  const auto stored = StoredOf(foot);
  ASSERT_EQ(stored.size(), 1262u + 789u * 83u);
  CFoot back(stored.data(), static_cast<unsigned long>(stored.size()), true);
  EXPECT_EQ(back.GetSecondaryList()->GetCount(), 789);
  EXPECT_EQ(back.GetCommentString(), foot.GetCommentString());

  // A copy does not depend on the stored form.
  delete foot.GetSecondaryList()->RemoveTail();
  foot.InsertComments("xy");
  // One more removal left 788 full pieces, so these two short ones bring the list back to 790, the
  // number that gave no stored form above.
  foot.InsertComments("z");
  CFoot copy(foot);
  EXPECT_EQ(copy.GetCommentString(), foot.GetCommentString());
}

TEST(Foot, CommentsAreCutIntoEightyCharacterPieces) {
  CFoot foot(fixtures::FootFields("Site", "A12", 1));
  std::string text;
  // The pieces start at different letters, A at 0, C at 80 and E at 160, so a repeated or swapped
  // piece would show.
  for (int i = 0; i < 200; ++i) text += static_cast<char>('A' + i % 26);
  foot.InsertComments(text.c_str());
  foot.InsertComments("");
  foot.InsertComments(nullptr);
  auto* comments = foot.GetSecondaryList();
  // 200 characters split into 80, 80 and 40; the empty and the null text add nothing.
  ASSERT_EQ(comments->GetCount(), 3);
  EXPECT_EQ(comments->Retrieve(0)->InfoString(), text.substr(0, 80));
  EXPECT_EQ(comments->Retrieve(1)->InfoString(), text.substr(80, 80));
  EXPECT_EQ(comments->Retrieve(2)->InfoString(), text.substr(160));
  EXPECT_EQ(foot.GetCommentString(), text);
  // Comments go to the secondary list and leave the component list alone.
  EXPECT_TRUE(foot.GetComponentList()->IsEmpty());
}

TEST(Foot, RemoteFootNumberSharesTheScanSiteField) {
  CFoot foot(fixtures::FootFields("ABCDEFGHIJKLMNOPQRST", "A12", 1));
  EXPECT_EQ(foot.GetScanSiteName(), "ABCDEFGHIJKLMNOPQRST");
  // Setting the number shortens a full 20-character name to 19, even for -1, which reads back as
  // 0.
  foot.SetRemoteFootNumber(-1);
  EXPECT_EQ(foot.GetRemoteFootNumber(), 0);
  EXPECT_EQ(foot.GetScanSiteName(), "ABCDEFGHIJKLMNOPQRS");
  foot.SetRemoteFootNumber(7);
  EXPECT_EQ(foot.GetRemoteFootNumber(), 7);
  EXPECT_EQ(foot.InfoString(), "ABCDEFGHIJKLMNOPQRS");

  unsigned char key[54];
  // The key is the 4-byte remote number followed by the 50-byte identifier field.
  ASSERT_EQ(foot.ObtainPrivilegeKey(key), 54u);
  EXPECT_EQ(byteimage::GetI32(key), 7);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(key + 4), 3), "A12");
  EXPECT_EQ(key[7], 0);  // the identifier field's own zero padding
}

TEST(Foot, SettersThatTouchTwoFields) {
  CFoot foot(fixtures::FootFields("Site", "A12", 1));
  foot.SetSex(1);
  EXPECT_EQ(foot.GetSex(), 1);
  // SetSex writes OType as well, but the reverse does not hold: SetOType(6) below leaves the sex
  // at 1.
  EXPECT_EQ(foot.GetOType(), 1);
  foot.SetOType(6);
  EXPECT_EQ(foot.GetSex(), 1);

  foot.SetFabInfo(0x10007);
  EXPECT_EQ(foot.GetFabInfo(), 0x10007);
  db_FootRecord f{};
  foot.GetData(&f);
  // ToBeSent receives only the low 16 bits, 0x10007 becoming 7, while GetFabInfo still returns the
  // full value.
  EXPECT_EQ(f.ToBeSent, 7);

  foot.SetIDString(std::string(70, 'q'));
  // All 50 bytes of the field may be text, so a full identifier has no closing zero inside it.
  EXPECT_EQ(foot.GetIDString(), std::string(50, 'q'));
}

TEST(Foot, SameAsAndEqualityLookAtDifferentFields) {
  CFoot a(fixtures::FootFields("Site", "A12", 1));
  CFoot b(fixtures::FootFields("Site", "A12", 1));
  b.SetLocalFootNumber(9);
  b.SetIDString("other");
  // SameAs passes over the local number and the identifier, both of which differ here.
  EXPECT_TRUE(a.SameAs(&b));
  EXPECT_EQ(a == b, 0);
  b.SetLocalFootNumber(a.GetLocalFootNumber());
  // Equality depends on the local number but not on the identifier, which is still "other".
  EXPECT_EQ(a == b, 1);

  db_FootRecord f{};
  b.GetData(&f);
  // Changes the lowest bit of the very last height, so both comparisons must reach the end of the
  // grid to notice it.
  f.RawData[15][35] ^= 1;
  b.SetData(&f);
  EXPECT_FALSE(a.SameAs(&b));
  EXPECT_EQ(a == b, 0);
}

TEST(Foot, EnsureThicknessAddsKeepsOrReplacesTheConstant) {
  CFoot foot(fixtures::FootFields("Site", "A12", 1));
  foot.SetSex(0);
  foot.SetFootSize(3);
  foot.SetThickness(50);
  // With the limits 30 and 40, a thickness of 50 gives result 2 and a constant holding 40; the
  // thickness of 10 further down gives 1 and a constant holding 30.
  EXPECT_EQ(foot.EnsureThickness(30, 40), 2);
  ASSERT_EQ(foot.GetComponentList()->GetCount(), 1);
  auto* constant = static_cast<CConstant*>(foot.GetComponentList()->GetHead());
  EXPECT_EQ(constant->GetTypeId(), kConstantType);
  EXPECT_EQ(constant->GetStandardAdjustmentIndex(), 2);
  EXPECT_EQ(constant->Word(8), 40);
  EXPECT_EQ(constant->GetStdValue(), -1);
  const db_Point expected[] = {{176, -264, 0, 0}, {1029, -264, 0, 0}, {1029, 2506, 0, 0}, {176, 2506, 0, 0}};
  // The four corners run around a rectangle, so each neighbouring pair shares an X or a Y.
  ASSERT_EQ(constant->GetComponentList()->GetCount(), 4);
  for (int i = 0; i < 4; ++i) {
    db_Point p{};
    constant->GetComponentList()->Retrieve(i)->GetData(&p);
    EXPECT_EQ(p.X, expected[i].X) << i;
    EXPECT_EQ(p.Y, expected[i].Y) << i;
  }
  // The constant from the first call already fits, so it is kept and the result is 0.
  EXPECT_EQ(foot.EnsureThickness(30, 40), 0);

  // A constant with the wrong number of corners is replaced.
  delete constant->GetComponentList()->RemoveTail();
  foot.SetThickness(10);
  EXPECT_EQ(foot.EnsureThickness(30, 40), 1);
  // Still one component: the three-cornered constant was removed and not joined by a second.
  ASSERT_EQ(foot.GetComponentList()->GetCount(), 1);
  EXPECT_EQ(static_cast<CConstant*>(foot.GetComponentList()->GetHead())->Word(8), 30);

  struct Case {
    short sex;
    short size;
    short result;
  };
  // Result 3 means that no constant is added because the size is out of range. For sex 0, sizes 3
  // and 17 are accepted while 2 and 18 are not; for sex 1, 4 and 12 are accepted while 3 and 13
  // are not.
  for (const Case& c : {Case{0, 18, 3}, Case{0, 2, 3}, Case{1, 3, 3}, Case{1, 13, 3}, Case{1, 4, 2}, Case{2, 12, 2},
                        Case{0, 17, 2}}) {
    CFoot other(fixtures::FootFields("Site", "A12", 1));
    other.SetSex(c.sex);
    other.SetFootSize(c.size);
    EXPECT_EQ(other.EnsureThickness(30, 40), c.result) << c.sex << " " << c.size;
    EXPECT_EQ(other.GetComponentList()->GetCount(), c.result == 3 ? 0 : 1);
  }
  CFoot second(fixtures::FootFields("Site", "A12", 1));
  second.SetSex(1);
  second.SetFootSize(12);
  second.EnsureThickness(30, 40);
  db_Point corner{};
  // Index 2 is the corner with the largest X and Y. It was (1029, 2506) for sex 0 and size 3, so
  // the rectangle varies with the foot.
  second.GetComponentList()->GetHead()->GetComponentList()->Retrieve(2)->GetData(&corner);
  EXPECT_EQ(corner.X, 1103);
  EXPECT_EQ(corner.Y, 3073);
}

TEST(Foot, TakesShapesCommentsAndItsOwnRecordsOnly) {
  CFoot foot(fixtures::FootFields("Site", "A12", 1));
  CdbPoint point(db_Point{1, 2, 3, 4});
  CFoot other(fixtures::FootFields("Site", "A12", 2));
  // These objects live on the stack and dummy is destroyed before foot, so the test only asks
  // whether it would be accepted and does not insert it.
  CDummy1 dummy(db_Dummy1{{1, 2, 3, 4, 5, 6, 7, 8, 9}});
  EXPECT_FALSE(foot.InsertComponent(&point));
  EXPECT_FALSE(foot.InsertComponent(&other));
  EXPECT_TRUE(foot.AcceptComponent(&dummy));  // its code is that of the data transforms
  EXPECT_FALSE(foot.InsertComponent(nullptr));
}

}  // namespace
