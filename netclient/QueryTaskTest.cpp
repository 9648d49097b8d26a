// The query-server tasks: their 4-byte frames byte for byte and their
// replies.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "netclient/QueryTasks.h"
#include "netclient/TestDataService.h"

namespace {

using corvane_test::Bytes;

// The request as the executor makes it: a standard header is offered first.
Bytes Request(CSocketTask& task) {
  // SetProtocol deletes the header at once, so nothing here has to free it and the task must still
  // report none.
  task.SetProtocol(new CStandardHeader());
  EXPECT_FALSE(task.HasProtocol());
  unsigned long length = 0;
  // The caller owns the returned array. Null becomes an empty Bytes, which is how a request that
  // cannot be framed shows in the tests.
  std::unique_ptr<unsigned char[]> bytes(task.GetSendBuffer(length));
  return bytes == nullptr ? Bytes() : Bytes(bytes.get(), bytes.get() + length);
}

// A reply handed to the task from an exact-size copy.
bool Feed(CSocketTask& task, const Bytes& reply) {
  std::unique_ptr<unsigned char[]> copy(new unsigned char[reply.size() + 1]);
  std::copy(reply.begin(), reply.end(), copy.get());
  // The length is the reply's own size, so the spare element is not announced. An empty reply
  // arrives as a non-null buffer of length 0 and so meets the length check, not the null check.
  return task.CreateReceivedList(copy.get(), static_cast<unsigned long>(reply.size()));
}

TEST(QueryTasks, FramesTheirRequests) {
  CQueryGetPrintClientTask printClient("abc", true);
  // The flag chooses the code: true gives 19 (0x13), false gives 16 (0x10).
  EXPECT_EQ(Request(printClient), (Bytes{0x13, 0x00, 0x03, 0x00, 'a', 'b', 'c'}));
  CQueryGetPrintClientTask printClientOld("xy", false);
  EXPECT_EQ(Request(printClientOld), (Bytes{0x10, 0x00, 0x02, 0x00, 'x', 'y'}));
  CQueryPrintLabelTask label(CString("LBL"));
  EXPECT_EQ(Request(label), (Bytes{0x12, 0x00, 0x03, 0x00, 'L', 'B', 'L'}));
  CPingQueryTask ping;
  EXPECT_EQ(Request(ping), (Bytes{0xF0, 0x00, 0x00, 0x00}));
  EXPECT_TRUE(ping.NoProtocol());
  EXPECT_EQ(ping.DefaultReceiveSize(), 2048);
  EXPECT_FALSE(ping.OwnsList());
}

TEST(QueryTasks, PayloadLengthFillsSixteenBitsAndNoMore) {
  // 65535 characters is the longest payload that fits: both length bytes read 0xFF and the frame
  // has 65539 bytes.
  CQueryPrintLabelTask largest(CString(0xFFFF, 'p'));
  const Bytes frame = Request(largest);
  ASSERT_EQ(frame.size(), 0xFFFFu + 4);
  EXPECT_EQ(frame[2], 0xFF);
  EXPECT_EQ(frame[3], 0xFF);
  EXPECT_EQ(frame.back(), 'p');

  // One byte more cannot be framed: no request at all rather than a cut one.
  CQueryPrintLabelTask tooLong(CString(0x10000, 'p'));
  EXPECT_TRUE(Request(tooLong).empty());
}

TEST(QueryTasks, PingTakesAnyCodeAndItsPayloadAsText) {
  CPingQueryTask empty;
  EXPECT_TRUE(Feed(empty, {0x40, 0x00, 0x00, 0x00}));
  EXPECT_EQ(empty.GetInfoString(), "Server response was interrupted");

  CPingQueryTask answered;
  // 0x11 is 17, a code the print tasks refuse.
  EXPECT_TRUE(Feed(answered, {0x11, 0x00, 0x02, 0x00, 'o', 'k'}));
  EXPECT_EQ(answered.GetInfoString(), "ok");
  EXPECT_EQ(answered.GetResult(), CPingQueryTask::kTaskCode);  // the reply code is not kept
}

TEST(QueryTasks, PrintTasksAcceptOkAtMaxAndTheirOwnCode) {
  struct Case {
    Bytes reply;
    bool accepted;
    const char* text;
  };
  // 64 and 65 pass for the print tasks, and 0x12 is 18, the label task's own code. An accepted
  // reply without payload leaves the text empty here, unlike ping, which fills in a message.
  const Case cases[] = {
      {{0x40, 0x00, 0x04, 0x00, 'd', 'o', 'n', 'e'}, true, "done"},
      {{0x41, 0x00, 0x00, 0x00}, true, ""},
      {{0x12, 0x00, 0x01, 0x00, '!'}, true, "!"},
      {{0x11, 0x00, 0x02, 0x00, 'n', 'o'}, false, ""},  // 17: refused, no text
  };
  for (const Case& c : cases) {
    CQueryPrintLabelTask task(CString("x"));
    EXPECT_EQ(Feed(task, c.reply), c.accepted) << c.text;
    EXPECT_EQ(task.GetInfoString(), c.text);
    // The code is stored before it is checked, so even the refused 17 can be read back.
    EXPECT_EQ(task.GetResult(), c.reply[0]);
    EXPECT_EQ(task.ReturnBufferAtMax(), c.reply[0] == 0x41);
  }
}

TEST(QueryTasks, ShortOrOverlongRepliesAreRefused) {
  // Nothing at all, three of the four frame bytes, and five payload bytes announced with two
  // present. Each fails in ReadFrame, before a text is set.
  const Bytes bad[] = {{}, {0x40, 0x00, 0x00}, {0x40, 0x00, 0x05, 0x00, 'a', 'b'}};
  for (const Bytes& reply : bad) {
    CPingQueryTask ping;
    EXPECT_FALSE(Feed(ping, reply)) << reply.size();
    EXPECT_TRUE(ping.GetInfoString().empty());
    CQueryGetPrintClientTask client("x", false);
    EXPECT_FALSE(Feed(client, reply)) << reply.size();
  }
}

}  // namespace
