// How every task family reads the replies it is given, without a network.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "netclient/CustomerTasks.h"
#include "netclient/FootReportTasks.h"
#include "netclient/RecordWriteTasks.h"
#include "netclient/StatusTasks.h"
#include "netclient/TestDataService.h"
#include "recorddb/BufferReport.h"
#include "recorddb/Customer.h"
#include "recorddb/Foot.h"
#include "recorddb/RecordFixtures.h"

namespace {

using corvane_test::Bytes;
using corvane_test::BuildReply;

// Hands the reply to the task from an exact-size heap copy, so a read past
// its end is caught by the address sanitizer.
bool Feed(CSocketTask& task, const Bytes& reply) {
  // A header is attached only when the task has none, so a test may attach its own before feeding.
  if (!task.HasProtocol()) task.SetProtocol(new CStandardHeader());
  auto exact = std::make_unique<unsigned char[]>(reply.size());
  std::memcpy(exact.get(), reply.data(), reply.size());
  // The copy is freed on return, so whatever a test reads from the task afterwards must not point
  // into the reply.
  return task.CreateReceivedList(exact.get(), static_cast<unsigned long>(reply.size()));
}

// Lays the customer images one after another, each closed by a single zero byte, the form the
// customer tasks read as a list.
Bytes ServerForm(std::initializer_list<const char*> ids) {
  Bytes out;
  for (const char* id : ids) {
    CCustomer customer(fixtures::ClientFields("Lee", "Ann", id));
    const Bytes image = fixtures::ImageOf(customer);
    out.insert(out.end(), image.begin(), image.end());
    out.push_back(0);
  }
  return out;
}

Bytes Report(const char* id, int32_t insertDate, const char* last = "Lee", bool extended = false) {
  // Zeroed first, so fields not set below have the same bytes in each report and payloads can be
  // repeated exactly.
  db_ClientFootInfo info{};
  std::strcpy(info.first, "Ann");
  std::strcpy(info.last, last);
  std::strcpy(info.id, id);
  info.insertDate = insertDate;
  info.footNumber = 3;
  std::unique_ptr<CBufferReport> report;
  // Both report kinds are built from the same info, so a test can mix them in one payload.
  if (extended) {
    report = std::make_unique<CClientFootReportEx>(info);
  } else {
    report = std::make_unique<CClientFootReport>(info);
  }
  // GetBuffer gives a new array that must be freed here; the returned Bytes hold their own copy.
  std::unique_ptr<unsigned char[]> bytes(report->GetBuffer());
  return Bytes(bytes.get(), bytes.get() + report->GetBufferSize());
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Checks that one reply yields both the parsed list, in the order sent, and an untouched copy of
// the payload.
TEST(CustomerReplies, ServerFormListAndItsPayloadCopy) {
  CClientByIDTask task("A");
  const Bytes payload = ServerForm({"A1", "A2"});
  ASSERT_TRUE(Feed(task, BuildReply(64, "", payload)));
  ASSERT_NE(task.GetRecordList(), nullptr);
  ASSERT_EQ(task.GetRecordList()->GetCount(), 2);
  EXPECT_EQ(task.GetRecordList()->GetTail()->GetIDString(), "A2");
  EXPECT_EQ(task.GetInfoString(), "2 record(s) for A");

  unsigned long length = 0;
  std::unique_ptr<unsigned char[]> copy(task.StealReceivedBuffer(length));
  ASSERT_EQ(length, payload.size());
  // The copy matches byte for byte, including the zero byte after each image.
  EXPECT_EQ(Bytes(copy.get(), copy.get() + length), payload);
  // The first call took the buffer, so a second one gives null and resets the length from the
  // payload size to 0.
  EXPECT_EQ(task.StealReceivedBuffer(length), nullptr);
  EXPECT_EQ(length, 0u);
}

TEST(CustomerReplies, EmptyRefusedAndCutShortReplies) {
  CClientByNameTask empty("Doe, J");
  ASSERT_TRUE(Feed(empty, BuildReply(64, "", {})));
  // An accepted reply without payload gives an empty list rather than null, so the count can be
  // read without a null check.
  EXPECT_EQ(empty.GetRecordList()->GetCount(), 0);
  EXPECT_EQ(empty.GetInfoString(), "0 record(s) for Doe, J");

  CClientByIDTask refused("A");
  // The payload is well formed, so the code 63 alone causes the refusal.
  EXPECT_FALSE(Feed(refused, BuildReply(63, "", ServerForm({"A1"}))));
  EXPECT_EQ(refused.GetInfoString(), "no results from Server");
  EXPECT_EQ(refused.GetRecordList(), nullptr);

  // The second customer image is cut short: the reply is not used.
  Bytes cut = ServerForm({"A1", "A2"});
  // The 100 bytes removed are the closing zero byte and the end of the second image; the intact
  // first customer must not survive as a partial list.
  cut.resize(cut.size() - 100);
  CClientByIDTask truncated("A");
  EXPECT_FALSE(Feed(truncated, BuildReply(64, "", cut)));
  // The code 64 was accepted, so no refusal text is set; the empty text is what separates a broken
  // payload from a refusal.
  EXPECT_EQ(truncated.GetInfoString(), "");
  EXPECT_EQ(truncated.GetRecordList(), nullptr);

  CClientByIDTask unusable("A");
  // The reply fails in the header parse, before its code is judged, and so leaves the text empty
  // as well.
  EXPECT_FALSE(Feed(unusable, Bytes(57, 0)));
  EXPECT_EQ(unusable.GetInfoString(), "");
}

// Here the payload is a record tree: the customer arrives together with its feet as components,
// not as a flat image.
TEST(CustomerReplies, RecordTreeOfACustomerWithFeet) {
  auto customer = fixtures::CustomerWithFeet("Lee", "Ann", "A12", 2);
  CCustomerByIdWithFeetTask task("A12");
  ASSERT_TRUE(Feed(task, BuildReply(64, "", fixtures::TreeOf(*customer))));
  ASSERT_EQ(task.GetRecordList()->GetCount(), 1);
  CByteRecord* fetched = task.GetRecordList()->GetHead();
  ASSERT_EQ(fetched->GetTypeId(), kCustomerType);
  EXPECT_EQ(fetched->GetComponentList()->GetCount(), 2);
  // Writing the fetched record out again and comparing the bytes covers every field the tree
  // carries, not only those with getters.
  EXPECT_EQ(fixtures::TreeOf(*fetched), fixtures::TreeOf(*customer));
  EXPECT_EQ(task.GetInfoString(), "1 record(s) for A12");

  // Stolen, the list outlives the task.
  std::unique_ptr<CSmartByteRecordList> taken;
  {
    CCustomerByIdWithFeetTask owner("A12");
    ASSERT_TRUE(Feed(owner, BuildReply(64, "", fixtures::TreeOf(*customer))));
    taken.reset(owner.StealRecordList());
    // Stealing also clears the ownership flag, which tells that the list no longer goes with the
    // task.
    EXPECT_FALSE(owner.OwnsList());
  }
  // The owner is gone by now, so the feet must belong to the stolen list and not to the task.
  EXPECT_EQ(taken->GetHead()->GetComponentList()->GetCount(), 2);
}

// Reports are grouped by identifier with trailing blanks ignored: "A1", "A1  " and "A1" make one
// customer and "B2" a second.
TEST(ReportReplies, ReportsAndTheCustomersMadeFromThem) {
  // Three reports of one customer (one id with trailing blanks) and one of another.
  const Bytes payload = Join({Report("A1", 1700000100), Report("A1  ", 1700000300, "Lee", true),
                              Report("A1", 1700000200), Report("B2", 1700000050, "Okafor")});
  CFootReportByIDTask task("A", true);
  ASSERT_TRUE(Feed(task, BuildReply(64, "", payload)));
  EXPECT_EQ(task.GetInfoString(), "4 record(s) received");
  ASSERT_EQ(task.GetReportList()->Count(), 4);
  CSmartByteRecordList* customers = task.GetRecordList();
  ASSERT_NE(customers, nullptr);
  ASSERT_EQ(customers->GetCount(), 2);
  auto* first = static_cast<CCustomer*>(customers->GetHead());
  EXPECT_EQ(first->GetIDString(), "A1");
  EXPECT_EQ(first->GetFirstName(), "Ann");
  EXPECT_EQ(first->GetLastName(), "Lee");
  // The address field carries the latest insert date as text: 1700000100 is replaced by
  // 1700000300, and the later 1700000200 is smaller and changes nothing.
  EXPECT_EQ(first->GetAddress(), "1700000300");
  auto* second = static_cast<CCustomer*>(customers->GetTail());
  EXPECT_EQ(second->GetLastName(), "Okafor");
  EXPECT_EQ(second->GetAddress(), "1700000050");
  // Code 64 accepts without the size-limit mark; only 65 sets it.
  EXPECT_FALSE(task.ReturnBufferAtMax());
}

// Pins the comparison to text order, which agrees with number order only while the dates have
// equally many digits.
TEST(ReportReplies, DatesCompareAsText) {
  // "950" is greater than "1000" as text; the first report's date stays.
  CSmartBufferReportList reports;
  Bytes both = Join({Report("A1", 950), Report("A1", 1000)});
  CSmartBufferReportList list(both.data(), static_cast<unsigned long>(both.size()));
  std::unique_ptr<CSmartByteRecordList> customers(CFootReportTask::CreateCustomerList(list));
  ASSERT_EQ(customers->GetCount(), 1);
  // The first characters decide: "9" sorts after "1", so 1000 does not replace 950.
  EXPECT_EQ(static_cast<CCustomer*>(customers->GetHead())->GetAddress(), "950");
  // A list without reports gives null and not an empty customer list, so callers must test the
  // pointer.
  EXPECT_EQ(CFootReportTask::CreateCustomerList(reports), nullptr);
}

// An empty identifier and a single blank are equal once trailing blanks are ignored, so both
// reports fall to one customer, whose date moves from "1" to "2".
TEST(ReportReplies, ReportsWithoutIdentifierShareOneCustomer) {
  Bytes both = Join({Report("", 1), Report(" ", 2)});
  CSmartBufferReportList list(both.data(), static_cast<unsigned long>(both.size()));
  std::unique_ptr<CSmartByteRecordList> customers(CFootReportTask::CreateCustomerList(list));
  ASSERT_EQ(customers->GetCount(), 1);
  EXPECT_EQ(static_cast<CCustomer*>(customers->GetHead())->GetAddress(), "2");
}

TEST(ReportReplies, AtMaxEmptyRefusedAndCutShort) {
  CFootReportByTimeTask atMax(5, true);
  // Code 65 is a success whose data may be incomplete, so the reply is parsed as usual and only
  // the mark differs.
  ASSERT_TRUE(Feed(atMax, BuildReply(65, "", Report("A1", 1))));
  EXPECT_TRUE(atMax.ReturnBufferAtMax());

  CFootReportByNameTask empty("Doe", "");
  // 87 is neither 64 nor 65, so it is accepted only as the task's own code.
  ASSERT_TRUE(Feed(empty, BuildReply(87, "", {})));
  EXPECT_EQ(empty.GetReportList()->Count(), 0);
  // The report list exists but is empty, while the customer list made from it is null.
  EXPECT_EQ(empty.GetRecordList(), nullptr);
  EXPECT_EQ(empty.GetInfoString(), "0 record(s) received");

  CFootReportByIDTask refused("A", true);
  EXPECT_FALSE(Feed(refused, BuildReply(99, "", Report("A1", 1))));
  EXPECT_EQ(refused.GetInfoString(), "no results from Server");

  Bytes cut = Join({Report("A1", 1), Report("A2", 2)});
  // One missing byte spoils the second report, and the whole reply is dropped although the first
  // report is complete.
  cut.pop_back();
  CFootReportByIDTask truncated("A", true);
  EXPECT_FALSE(Feed(truncated, BuildReply(64, "", cut)));
  EXPECT_EQ(truncated.GetReportList(), nullptr);
  EXPECT_EQ(truncated.GetInfoString(), "");
}

// The report list and the customer list are stolen separately; each block takes one and leaves the
// other to be freed by the task.
TEST(ReportReplies, StolenListsOutliveTheTaskOthersGoWithIt) {
  std::unique_ptr<CSmartBufferReportList> reports;
  std::unique_ptr<CSmartByteRecordList> customers;
  {
    auto task = std::make_unique<CFootReportByIDTask>("A", true);
    ASSERT_TRUE(Feed(*task, BuildReply(64, "", Join({Report("A1", 1), Report("A2", 2)}))));
    reports.reset(task->StealReportList());
    EXPECT_FALSE(task->OwnsReportList());
  }
  // Read after the task is destroyed, so the reports must not depend on it or on the customer list
  // freed with it.
  EXPECT_EQ(reports->Count(), 2);
  {
    // Neither list taken: both go with the task (the leak checker sees the rest).
    CFootReportByIDTask task("A", true);
    ASSERT_TRUE(Feed(task, BuildReply(64, "", Report("A1", 1))));
    // The customer list is taken here and the report list stays behind, so the customers must not
    // refer to the reports they were made from.
    customers.reset(task.StealRecordList());
  }
  EXPECT_EQ(customers->GetCount(), 1);
}

// Runs the text-answering tasks through one table: each row feeds one reply and gives the expected
// return value and text.
TEST(WriteReplies, TextOfTheReplyOrTheRefusal) {
  struct Case {
    const char* name;
    std::unique_ptr<CSocketTask> task;
    Bytes reply;
    bool accepted;
    std::string text;
  };
  // A new array for each row, because a task such as CDeleteFootTask frees the one it is given;
  // sharing one would free it twice.
  const auto record = [] { return new unsigned char[4]{1, 2, 3, 4}; };
  // The rows differ where the tasks do: an empty accepted reply is false for the deletion and the
  // status task but true for the ping, with the same text. Codes 33, 80 and 240 are accepted as
  // the tasks' own, and 99 is refused throughout.
  Case cases[] = {
      {"add", std::make_unique<CAddNewRecordTask>(record(), 4), BuildReply(64, "", Text("stored")), true, "stored"},
      {"own code", std::make_unique<CUpdateRecordTask>(record(), 4), BuildReply(33, "", {}), true, ""},
      {"overwrite", std::make_unique<CAddRecordOverwriteTask>(record(), 4), BuildReply(64, "", Text("x")), true, "x"},
      {"refused", std::make_unique<CUpdateCustomerTask>(record(), 4), BuildReply(99, "no", Text("x")), false,
       "Server was unable to perform task"},
      {"delete", std::make_unique<CDeleteFootTask>(record(), 4), BuildReply(64, "", Text("gone")), true, "gone"},
      {"delete refused", std::make_unique<CDeleteFootTask>(record(), 4), BuildReply(99, "", Text("gone")), false,
       "no results from Server"},
      {"delete empty", std::make_unique<CDeleteFootTask>(record(), 4), BuildReply(64, "", {}), false,
       "Server response was interrupted"},
      {"fab status", std::make_unique<CSetFabStatusTask>("A1", 1, 2), BuildReply(80, "", Text("set")), true, "set"},
      {"fab status empty", std::make_unique<CSetFabStatusTask>("A1", 1, 2, "t"), BuildReply(64, "", {}), false,
       "Server response was interrupted"},
      {"ping", std::make_unique<CPingTask>(), BuildReply(240, "", Text("pong")), true, "pong"},
      {"ping empty", std::make_unique<CPingTask>(), BuildReply(240, "", {}), true, "Server response was interrupted"},
      {"ping refused", std::make_unique<CPingTask>(), BuildReply(99, "", Text("pong")), false, "Server not responding"},
      {"short reply", std::make_unique<CPingTask>(), Bytes(20, 0), false, ""},
  };
  for (Case& c : cases) {
    // Adds the row's name to a failure message, since the checks below are the same lines for each
    // row.
    SCOPED_TRACE(c.name);
    // EXPECT rather than ASSERT, so one failing row does not hide the rows after it.
    EXPECT_EQ(Feed(*c.task, c.reply), c.accepted);
    EXPECT_EQ(c.task->GetInfoString(), c.text);
  }
}

TEST(WriteReplies, AddFootReadsWholeNumbersOnly) {
  CAddNewFootTask task(new unsigned char[1]{0}, 1);
  // Ten bytes hold two little-endian 32-bit numbers, 5 and, from FE FF FF FF, -2; the two bytes
  // left over are too few for a third and are ignored.
  const Bytes payload = {5, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 9, 9};
  ASSERT_TRUE(Feed(task, BuildReply(64, "Feet stored", payload)));
  // The text comes from the reply's header, since the payload carries the numbers.
  EXPECT_EQ(task.GetInfoString(), "Feet stored");
  // GetDataPtr returns void*, so the cast must name the exact type the task keeps, here its
  // CIdList.
  EXPECT_EQ(*static_cast<CIdList*>(task.GetDataPtr()), (CIdList{5, -2}));

  CAddNewFootTask refused(new unsigned char[1]{0}, 1);
  EXPECT_FALSE(Feed(refused, BuildReply(99, "", payload)));
  EXPECT_EQ(refused.GetInfoString(), "no results from Server");
  // The same payload under a refusing code must leave no identifiers behind.
  EXPECT_TRUE(refused.GetIds().empty());
}

TEST(StatusFlagReplies, KeepsTheBytesAfterTheHeader) {
  CRetrieveStatusFlagSetTask headerOnly;
  // The code is accepted, yet without bytes after the header there is nothing to keep, so the
  // result is false and the text stays empty.
  EXPECT_FALSE(Feed(headerOnly, BuildReply(64, "", {})));
  EXPECT_EQ(headerOnly.GetInfoString(), "");
  // Starts at 7 so that the 0 checked below must have been written by the call.
  unsigned long length = 7;
  EXPECT_EQ(headerOnly.StealReceivedBuffer(length), nullptr);
  EXPECT_EQ(length, 0u);

  CRetrieveStatusFlagSetTask task;
  ASSERT_TRUE(Feed(task, BuildReply(57, "", {1, 2, 3})));
  EXPECT_EQ(task.GetInfoString(), "Server download successful");
  // Lending leaves the bytes with the task, so the steal below still finds them.
  unsigned char* lent = task.GetReceivedBuffer(length);
  ASSERT_EQ(length, 3u);
  EXPECT_EQ(lent[2], 3);
  std::unique_ptr<unsigned char[]> taken(task.StealReceivedBuffer(length));
  ASSERT_EQ(length, 3u);
  // The same pointer shows that the array itself is handed over, not a copy, so the lent pointer
  // now lives only as long as the new owner.
  EXPECT_EQ(taken.get(), lent);
  // After the steal the task has nothing left to lend.
  EXPECT_EQ(task.GetReceivedBuffer(length), nullptr);

  CRetrieveStatusFlagSetTask refused;
  EXPECT_FALSE(Feed(refused, BuildReply(99, "", {1})));
  EXPECT_EQ(refused.GetInfoString(), "no results from Server");
}

}  // namespace
