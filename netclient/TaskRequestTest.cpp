// The request every concrete task sends, byte for byte.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "netclient/CustomerTasks.h"
#include "netclient/FootReportTasks.h"
#include "netclient/RecordWriteTasks.h"
#include "netclient/StatusTasks.h"
#include "netclient/TestDataService.h"

namespace {

using corvane_test::Bytes;

// The array from GetSendBuffer is owned here and freed on return, while no pointer to the new
// header is kept. A null buffer becomes an empty Bytes, which cannot equal a BuildRequest result
// because those hold at least 58 bytes, so the comparison fails instead of reading through null.
Bytes Request(CSocketTask& task) {
  task.SetProtocol(new CStandardHeader());
  unsigned long length = 0;
  std::unique_ptr<unsigned char[]> bytes(task.GetSendBuffer(length));
  return bytes == nullptr ? Bytes() : Bytes(bytes.get(), bytes.get() + length);
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Appends the parts in list order, so a payload in the table reads left to right as its bytes are
// sent: seven then minusOne gives 07 00 00 00 FF FF FF FF.
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// A new array of the bytes, as the record tasks take them.
unsigned char* NewBytes(const Bytes& bytes) {
  // Nothing in this test deletes the array. Every call makes a separate one, so no two tasks are
  // given the same pointer.
  auto* out = new unsigned char[bytes.size()];
  std::memcpy(out, bytes.data(), bytes.size());
  return out;
}

TEST(TaskRequests, EveryTaskSendsItsCodeAndPayload) {
  // The record tasks below are given the length 6 as a literal; it must stay equal to the number
  // of bytes here.
  const Bytes record = {0x13, 0x27, 1, 2, 3, 13};
  const Bytes time = {0x04, 0x03, 0x02, 0x01};  // 0x01020304
  const Bytes minusOne = {0xFF, 0xFF, 0xFF, 0xFF};
  const Bytes seven = {7, 0, 0, 0};
  struct Case {
    const char* name;
    // A factory rather than a finished task, so each task is built only when the loop reaches its
    // case. The lambdas hold references to record, id and name, which therefore have to outlive
    // the loop.
    std::function<CSocketTask*()> make;
    uint16_t code;
    // Text fields have a fixed width of 50. In the history task "abc" is followed by 47 blanks and
    // 60 letters are cut to 50; with the four-byte number that makes 54 bytes. The fab status
    // tasks fill up with zero bytes instead, and a null text becomes 50 zeros.
    Bytes payload;
  };
  const CString id = "A12";
  const CString name = "Doe, John";
  // The last argument often selects the code, and its sense differs between tasks: true turns 35
  // into 86, but false turns 22 into 96 and 39 into 85. For the name task true is 37, false is 40
  // and a text in that place is 87.
  const Case cases[] = {
      {"client by id", [&] { return new CClientByIDTask(id); }, 51, Text("A12")},
      {"client by name", [&] { return new CClientByNameTask(name); }, 50, Text("Doe, John")},
      {"client by phone", [] { return new CClientByPhoneTask("555 0100"); }, 60, Text("555 0100")},
      {"customer with feet", [&] { return new CCustomerByIdWithFeetTask(id); }, 38, Text("A12")},
      {"reports by time", [] { return new CFootReportByTimeTask(0x01020304); }, 35, time},
      {"reports by time, new", [] { return new CFootReportByTimeTask(-1, true); }, 86, minusOne},
      {"bracketed", [] { return new CFootReportByBracketedTimeTask(0x01020304, 7); }, 55, Join({time, seven})},
      {"bracketed, new", [] { return new CFootReportByBracketedTimeTask(7, -1, true); }, 89, Join({seven, minusOne})},
      {"fab info", [] { return new CFootReportByFabInfoTask(7); }, 22, seven},
      {"fab info, new", [] { return new CFootReportByFabInfoTask(7, false); }, 96, seven},
      {"reports by id", [&] { return new CFootReportByIDTask(id); }, 39, Text("A12")},
      {"reports by id, new", [&] { return new CFootReportByIDTask(id, false); }, 85, Text("A12")},
      {"reports by name, true", [&] { return new CFootReportByNameTask(name, true); }, 37, Text("Doe, John")},
      {"reports by name, false", [&] { return new CFootReportByNameTask(name, false); }, 40, Text("Doe, John")},
      {"reports by name, new", [&] { return new CFootReportByNameTask(name, ""); }, 87, Text("Doe, John")},
      {"status history, short text", [] { return new CFootStatusHistoryTask("abc", 7); }, 83,
       Join({Text("abc"), Bytes(47, ' '), seven})},
      {"status history, long text", [] { return new CFootStatusHistoryTask(std::string(60, 'q'), -1); }, 83,
       Join({Bytes(50, 'q'), minusOne})},
      {"add", [&] { return new CAddNewRecordTask(NewBytes(record), 6); }, 34, record},
      {"add SF", [&] { return new CAddNewRecordTaskSF(NewBytes(record), 6); }, 100, record},
      {"update SF", [&] { return new CUpdateRecordTaskSF(NewBytes(record), 6); }, 101, record},
      {"overwrite", [&] { return new CAddRecordOverwriteTask(NewBytes(record), 6); }, 64, record},
      {"update", [&] { return new CUpdateRecordTask(NewBytes(record), 6); }, 33, record},
      {"update customer", [&] { return new CUpdateCustomerTask(NewBytes(record), 6); }, 54, record},
      {"add foot", [&] { return new CAddNewFootTask(NewBytes(record), 6); }, 52, record},
      {"delete foot", [&] { return new CDeleteFootTask(NewBytes(record), 6); }, 53, record},
      {"fab status", [] { return new CSetFabStatusTask("A12", 7, -1); }, 80,
       Join({seven, Text("A12"), Bytes(47, 0), minusOne})},
      {"fab status with text", [] { return new CSetFabStatusTask("A12", 7, -1, "cut"); }, 58,
       Join({seven, Text("A12"), Bytes(47, 0), minusOne, Text("cut"), Bytes(47, 0)})},
      {"fab status, null text", [] { return new CSetFabStatusTask(std::string(60, 'i'), 7, 7, nullptr); }, 58,
       Join({seven, Bytes(50, 'i'), seven, Bytes(50, 0)})},
      {"status flag set", [] { return new CRetrieveStatusFlagSetTask(); }, 57, {}},
      {"ping", [] { return new CPingTask(); }, 240, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CSocketTask> task(c.make());
    EXPECT_EQ(task->GetTaskID(), c.code);
    // The expected bytes come from the test service's own framing, so header layout, payload
    // length and payload are all compared at once.
    EXPECT_EQ(Request(*task), corvane_test::BuildRequest(c.code, c.payload));
  }
}

TEST(TaskRequests, EmptySearchTextIsTheBareHeader) {
  CClientByIDTask task("");
  const Bytes request = Request(task);
  // With no payload only the 58 header bytes remain. The assertion ends the test on another size,
  // before the byte comparison.
  ASSERT_EQ(request.size(), 58u);
  EXPECT_EQ(request, corvane_test::BuildRequest(51, {}));
}

}  // namespace
