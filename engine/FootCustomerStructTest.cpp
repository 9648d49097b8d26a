// Foot items: ownership of their records, the owning list, placeholders,
// orthotic type changes and the label and report built from an item.
#include "engine/FootCustomerStruct.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/LabelStruct.h"
#include "kabrin/Time32.h"
#include "recorddb/BufferReport.h"
#include "recorddb/ByteImage.h"
#include "recorddb/Customer.h"
#include "recorddb/Foot.h"

namespace {

// Records that note their destruction in a shared log.
class LoggedFoot : public CFoot {
 public:
  // Keeps a reference to the log, not a copy, so the log has to outlive the record; the tests
  // declare it before the item or list for that reason.
  LoggedFoot(const db_FootRecord& fields, std::vector<std::string>& log, std::string name)
      : CFoot(fields), log_(log), name_(std::move(name)) {}
  // The item deletes its foot through a CFoot pointer, so this entry appears only because the base
  // destructor is virtual.
  ~LoggedFoot() override { log_.push_back(name_); }

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

// The customer's counterpart of LoggedFoot; with both writing to one log, the order of the entries
// is the order of deletion.
class LoggedCustomer : public CCustomer {
 public:
  LoggedCustomer(const db_Client& fields, std::vector<std::string>& log, std::string name)
      : CCustomer(fields), log_(log), name_(std::move(name)) {}
  ~LoggedCustomer() override { log_.push_back(name_); }

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

// Only the orthotic type varies between tests. The other values reappear as literals in the label
// and report tests, so a change here has to be made there too.
db_FootRecord FootFields(short oType) {
  db_FootRecord f{};
  f.FootSize = 9;
  f.WhichFoot = 1;
  f.Sex = 1;
  f.Date = CTime32(2009, 3, 7, 12, 0, 0).GetTime();
  f.OType = oType;
  f.Thickness = 32;
  std::strcpy(f.ID, "12ABCD345");
  return f;
}

// The fields left out stay zero from the value initialisation, so texts not set here read as
// empty.
db_Client ClientFields() {
  db_Client c{};
  std::strcpy(c.FirstName, "Ann");
  std::strcpy(c.LastName, "Lee");
  std::strcpy(c.Covering, "Vinyl");
  std::strcpy(c.Density, "Firm");
  std::strcpy(c.Style, "Sport");
  std::strcpy(c.ID, "12ABCD345");
  c.Sex = 1;
  c.ShoeSize = 9;
  return c;
}

TEST(FootCustomerStruct, AnItemKeepsTheFootsOrthoticTypeOrMinusOne) {
  CFootCustomerStruct withFoot(new CCustomer(ClientFields()), new CFoot(FootFields(2)));
  EXPECT_EQ(withFoot.GetOType(), 2);
  // Without a foot there is nothing to read a type from, so the constructor must test the pointer
  // before it asks for one.
  CFootCustomerStruct withoutFoot(new CCustomer(ClientFields()), nullptr);
  EXPECT_EQ(withoutFoot.GetOType(), -1);
  EXPECT_EQ(withoutFoot.GetFoot(), nullptr);
  CFootCustomerStruct empty(nullptr, nullptr);
  EXPECT_EQ(empty.GetOType(), -1);
}

TEST(FootCustomerStruct, AnOwningListDeletesEachFootThenCustomerThenTheNext) {
  std::vector<std::string> log;
  {
    CSmartFootCustomerStructList list;
    list.AddAtTail(new CFootCustomerStruct(new LoggedCustomer(ClientFields(), log, "customer 1"),
                                           new LoggedFoot(FootFields(0), log, "foot 1")));
    // An item without a foot adds just its customer to the log, which shows that a null record is
    // skipped without upsetting the order.
    list.AddAtTail(new CFootCustomerStruct(new LoggedCustomer(ClientFields(), log, "customer 2"), nullptr));
    // Flushing inside the block shows that the deletions come from Flush; the destructor that
    // follows finds an empty list and adds no second entries.
    list.Flush();
    EXPECT_EQ(list.Count(), 0);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"foot 1", "customer 1", "customer 2"}));
}

TEST(FootCustomerStruct, AListThatDoesNotOwnItsItemsOnlyForgetsThem) {
  std::vector<std::string> log;
  // The unique_ptr is the real owner here. If the list deleted the item as well, it would be freed
  // twice.
  auto item = std::make_unique<CFootCustomerStruct>(new LoggedCustomer(ClientFields(), log, "customer"),
                                                    new LoggedFoot(FootFields(0), log, "foot"));
  {
    CSmartFootCustomerStructList list(false);
    list.AddAtTail(item.get());
    list.Flush();
    // Added again because the flush above emptied the list; otherwise the destructor would have
    // nothing to let go of and would not be tested.
    list.AddAtTail(item.get());
  }  // the destructor flushes too
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(item->GetFoot()->GetFootSize(), 9);
  item.reset();
  EXPECT_EQ(log, (std::vector<std::string>{"foot", "customer"}));
}

TEST(FootCustomerStruct, APlaceholderReplacesBothRecordsAndKeepsTheStoredType) {
  std::vector<std::string> log;
  CFootCustomerStruct item(new LoggedCustomer(ClientFields(), log, "customer"),
                           new LoggedFoot(FootFields(1), log, "foot"));
  item.MakePlaceholder(1, 0, 11);
  // Both old records are gone while the item itself still lives, so the entries come from
  // MakePlaceholder and not from the item's destructor.
  EXPECT_EQ(log, (std::vector<std::string>{"foot", "customer"}));
  // The new foot has type 0, but the item still holds the 1 of the foot it was made with.
  EXPECT_EQ(item.GetOType(), 1);

  const CCustomer& c = *item.GetCustomer();
  EXPECT_EQ(c.GetFirstName(), "--------");
  EXPECT_EQ(c.GetLastName(), "--------");
  EXPECT_EQ(c.GetIDString(), "--------");
  EXPECT_EQ(c.GetSex(), 2);
  EXPECT_EQ(c.GetShoeSize(), 11);
  EXPECT_EQ(c.GetThickness(), 20);
  EXPECT_EQ(c.GetCovering(), "");
  EXPECT_EQ(c.GetStyle(), "");

  CFoot& f = *item.GetFoot();
  EXPECT_EQ(f.GetFootSize(), 11);
  EXPECT_EQ(f.GetWhichFoot(), 1);
  EXPECT_EQ(f.GetSex(), 0);
  EXPECT_EQ(f.GetDate(), 0);
  EXPECT_EQ(f.GetOType(), 0);
  EXPECT_EQ(f.GetThickness(), 20);
  EXPECT_EQ(f.GetIDString(), "--------");
  db_FootRecord raw{};
  f.GetData(&raw);
  for (const auto& row : raw.RawData) {
    // ASSERT stops the test at the first pin that is not zero, where EXPECT would report each one.
    for (uint16_t pin : row) ASSERT_EQ(pin, 0);
  }

  CFootCustomerStruct fresh(nullptr, nullptr);
  fresh.MakePlaceholder(0, 0, 9);
  // The item now has a foot of type 0, yet the stored type dates from construction, when there was
  // none.
  EXPECT_EQ(fresh.GetOType(), -1);
  EXPECT_EQ(fresh.GetFoot()->GetWhichFoot(), 0);
}

TEST(FootCustomerStruct, OrthoticTypeChangesAndTheirRestore) {
  CFootCustomerStruct item(new CCustomer(ClientFields()), new CFoot(FootFields(1)));
  EXPECT_FALSE(item.SetFootOrthoType(1)) << "the foot already has it";
  EXPECT_TRUE(item.SetFootOrthoType(3));
  EXPECT_EQ(item.GetFoot()->GetOType(), 3);
  EXPECT_EQ(item.GetOType(), 1);
  EXPECT_TRUE(item.SetFootOrthoType(CFootCustomerStruct::kRestoreOrthoType));
  EXPECT_EQ(item.GetFoot()->GetOType(), 1);

  // An item made from a foot without a type cannot restore one.
  CFootCustomerStruct untyped(new CCustomer(ClientFields()), new CFoot(FootFields(-1)));
  // False because the foot's type is already -1, the same number as the restore request, so the
  // equality check answers before the restore branch is reached.
  EXPECT_FALSE(untyped.SetFootOrthoType(CFootCustomerStruct::kRestoreOrthoType));
  EXPECT_TRUE(untyped.SetFootOrthoType(2));
  // Now 2 differs from -1, so the call gets past that check and returns true, but the stored -1 is
  // not written and the foot stays at 2.
  EXPECT_TRUE(untyped.SetFootOrthoType(CFootCustomerStruct::kRestoreOrthoType));
  EXPECT_EQ(untyped.GetFoot()->GetOType(), 2);

  CFootCustomerStruct footless(new CCustomer(ClientFields()), nullptr);
  EXPECT_FALSE(footless.SetFootOrthoType(2));
}

TEST(FootCustomerStruct, TheLabelHoldsTheCustomerTextsAndTheFootsValues) {
  CFootCustomerStruct item(new CCustomer(ClientFields()), new CFoot(FootFields(0)));
  const int32_t shipped = CTime32(2024, 5, 2, 9, 0, 0).GetTime();
  std::unique_ptr<LABEL_STRUCT> label = item.CreateLabel(shipped);
  ASSERT_NE(label, nullptr);
  // Entries follow the order of the label's field indexes. Thickness 32 prints as 3.20, sex 1 as
  // F, side 1 as R, and dates read day, month, year.
  const char* expected[LABEL_STRUCT::FIELD_COUNT] = {"12ABCD345", "Ann", "Lee",        "Sport",      "Vinyl", "Firm",
                                                     "9",         "3.20", "F",         "07-03-2009", "02-05-2024", "R"};
  for (int i = 0; i < LABEL_STRUCT::FIELD_COUNT; ++i) EXPECT_EQ(label->texts[i], expected[i]) << i;

  // The day is taken before and after the call, because midnight may pass in between; the label
  // may match either one.
  const CString today = LABEL_STRUCT::FormatDate(CTime32::GetCurrentTime().GetTime());
  const CString shippedNow = item.CreateLabel()->texts[LABEL_STRUCT::SHIP_DATE];
  const CString after = LABEL_STRUCT::FormatDate(CTime32::GetCurrentTime().GetTime());
  EXPECT_TRUE(shippedNow == today || shippedNow == after);

  CFootCustomerStruct footless(new CCustomer(ClientFields()), nullptr);
  EXPECT_EQ(footless.CreateLabel(shipped), nullptr);
  EXPECT_EQ(footless.CreateFootReport(), nullptr);
}

// The item owns the foot, and the bare pointer stays usable for the comparisons below only as long
// as the item lives.
TEST(FootCustomerStruct, TheFootReportCarriesNamesFootValuesCommentThicknessAndStyle) {
  auto* foot = new CFoot(FootFields(0));
  foot->SetRemoteFootNumber(77);
  foot->InsertComments("left heel spur\r\nextra padding");
  CFootCustomerStruct item(new CCustomer(ClientFields()), foot);
  std::unique_ptr<CClientFootReportEx> report = item.CreateFootReport();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->GetFirst(), "Ann");
  EXPECT_EQ(report->GetLast(), "Lee");
  EXPECT_EQ(report->GetIDString(), "12ABCD345");
  EXPECT_EQ(report->GetCovering(), "Vinyl");
  EXPECT_EQ(report->GetDensity(), "Firm");
  EXPECT_EQ(report->GetSize(), 9);
  EXPECT_EQ(report->GetFoot(), 1);
  EXPECT_EQ(report->GetSex(), 1);
  EXPECT_EQ(report->GetDate(), CTime32(2009, 3, 7, 12, 0, 0).GetTime());
  EXPECT_EQ(report->GetFootNumber(), 77);
  EXPECT_EQ(report->GetFootComment(), foot->GetCommentString());
  EXPECT_EQ(report->GetStyle(), "Sport");
  EXPECT_EQ(report->GetInsertDate(), 0);

  // The thickness sits after the comment in the encoded report.
  std::unique_ptr<unsigned char[]> bytes(report->GetBuffer());
  // The comment has no fixed length, so the offset of the thickness has to be worked out from the
  // size of this foot's comment.
  const std::size_t at = CClientFootReport::FIXED_SIZE + foot->GetCommentString().size();
  EXPECT_EQ(byteimage::GetI16(bytes.get() + at), 32);
}

}  // namespace
