// The label-server request: its frame, both reply parses, and one exchange
// with a scripted label server through the executor.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "netclient/RemoteTaskExecutor.h"
#include "netclient/ServiceTestSupport.h"
#include "netclient/TestScriptedPeer.h"
#include "output/labelserver/PrintLabelsTask.h"

namespace {

using corvane_test::Bytes;

// Copies the bytes into memory from array new, the form that both the task and Reply release
// through unique_ptr<unsigned char[]>.
unsigned char* NewBytes(const Bytes& bytes) {
  auto* out = new unsigned char[bytes.size() + 1];
  std::memcpy(out, bytes.data(), bytes.size());
  return out;
}

// The reply from an exact-size copy, so a read past it is caught.
struct Reply {
  explicit Reply(const Bytes& bytes) : data(NewBytes(bytes)), size(static_cast<unsigned long>(bytes.size())) {}
  std::unique_ptr<unsigned char[]> data;
  unsigned long size;
};

class PrintLabelsTask : public corvane_test::ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    ASSERT_TRUE(labelServer_.Start());
    // The port comes from the started server, so Start must run first. Tasks copy the address and
    // port in their constructor, so this must also come before a test body makes one.
    PointQueryServerAt("127.0.0.1", labelServer_.Port());
  }

  corvane_test::TestScriptedPeer labelServer_;
};

TEST_F(PrintLabelsTask, RequestIsCodeLengthAndLabelData) {
  const Bytes labels = {'L', 'A', 'B', 'E', 'L', 'S', 0, 1, 2, 3};
  CPrintLabelsTask task(NewBytes(labels), 10);
  unsigned long length = 0;
  std::unique_ptr<unsigned char[]> frame(task.GetSendBuffer(length));
  ASSERT_EQ(length, 16u);
  // Code 161 is 0xA1, sent low byte first as A1 00; the length 10 follows as four bytes, 0A 00 00
  // 00.
  EXPECT_EQ(Bytes(frame.get(), frame.get() + 6), (Bytes{0xA1, 0x00, 10, 0, 0, 0}));
  EXPECT_EQ(Bytes(frame.get() + 6, frame.get() + 16), labels);
  EXPECT_EQ(task.DefaultReceiveSize(), 512);
  EXPECT_FALSE(task.OwnsList());

  // With a null payload the constructor takes the length as 0 and ignores the 99, so the frame is
  // the 6-byte head alone.
  CPrintLabelsTask empty(nullptr, 99);
  std::unique_ptr<unsigned char[]> bare(empty.GetSendBuffer(length));
  EXPECT_EQ(Bytes(bare.get(), bare.get() + length), (Bytes{0xA1, 0x00, 0, 0, 0, 0}));
}

TEST_F(PrintLabelsTask, EndpointIsReadWhenTheTaskIsMade) {
  CPrintLabelsTask task(nullptr, 0);
  // The task already holds its own copy of the port, so a later change of the setting must not
  // redirect it.
  CApplicationSettings::GetReference().SetQueryServerPortNum(1);
  EXPECT_EQ(task.GetServerAddress(), "127.0.0.1");
  EXPECT_EQ(task.GetServerPortNumber(), labelServer_.Port());
}

TEST_F(PrintLabelsTask, BothParsesOfEveryReply) {
  struct Case {
    const char* name;
    Bytes reply;
    bool firstAccepts;
    const char* firstText;
    bool secondAccepts;
    const char* secondText;
  };
  // Each row gives the same bytes to both parses. They differ in two rows: code 0x11 (17) is taken
  // by CreateReceivedList but refused by ParseReply, and an empty text leaves the first reply text
  // empty while the second gets the fixed message. The last row states 8 text bytes but carries 2,
  // so both refuse it.
  const Case cases[] = {
      {"ok with text", {0x40, 0x00, 0x02, 0x00, 'o', 'k'}, true, "ok", true, "ok"},
      {"own code, no text", {0xA1, 0x00, 0x00, 0x00}, true, "", true, "Label server response unintelligible..."},
      {"at max", {0x41, 0x00, 0x01, 0x00, '!'}, true, "!", true, "!"},
      {"other code", {0x11, 0x00, 0x02, 0x00, 'n', 'o'}, true, "no", false, ""},
      {"shorter than its head", {0x40, 0x00, 0x00}, false, "", false, ""},
      {"text past the bytes", {0x40, 0x00, 0x08, 0x00, 'a', 'b'}, false, "", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPrintLabelsTask first(nullptr, 0);
    Reply firstReply(c.reply);
    EXPECT_EQ(first.CreateReceivedList(firstReply.data.get(), firstReply.size), c.firstAccepts);
    EXPECT_EQ(first.GetInfoString(), c.firstText);

    // A fresh task for the second parse, since a text left by the first would hide a parse that
    // failed to set its own.
    CPrintLabelsTask second(nullptr, 0);
    Reply secondReply(c.reply);
    EXPECT_EQ(second.ParseReply(secondReply.data.get(), secondReply.size), c.secondAccepts);
    EXPECT_EQ(second.GetInfoString(), c.secondText);
  }
  CPrintLabelsTask none(nullptr, 0);
  // The null check comes before any byte is read, so a missing buffer is refused like a short one.
  EXPECT_FALSE(none.ParseReply(nullptr, 0));
}

TEST_F(PrintLabelsTask, LabelServerAnswersThroughTheExecutor) {
  // The head says code 64 and text length 7, which is exactly the length of "queued3".
  labelServer_.Script({{0x40, 0x00, 0x07, 0x00, 'q', 'u', 'e', 'u', 'e', 'd', '3'}});
  CRemoteTaskExecutor executor;
  EXPECT_EQ(executor.DoTask(new CPrintLabelsTask(NewBytes({'a', 'b', 'c'}), 3), nullptr),
            CRemoteTaskExecutor::kSucceeded);
  EXPECT_EQ(executor.GetResultString(), "queued3");
  ASSERT_EQ(labelServer_.Requests().size(), 1u);
  // The peer must have received the whole frame: the 6-byte head with length 3, then the three
  // label bytes.
  EXPECT_EQ(labelServer_.Requests()[0], (Bytes{0xA1, 0x00, 3, 0, 0, 0, 'a', 'b', 'c'}));
}

}  // namespace
