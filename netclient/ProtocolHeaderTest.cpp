/*
 * Checks the framing of requests and replies byte by byte, mostly in memory with tasks and replies
 * built by hand. A small task with a chosen payload is framed by the standard header and compared
 * with an independently built request; prepared replies, some damaged on purpose, go the opposite
 * way through the parser. Further tests cover which reply codes a task accepts, the fixed texts
 * for connection and startup results, and the severity with which messages reach the installed
 * notifier.
 */
#include "netclient/ProtocolHeader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "netclient/ErrorTexts.h"
#include "netclient/SocketStartup.h"
#include "netclient/SocketTask.h"
#include "netclient/StatusTasks.h"
#include "netclient/TestDataService.h"
#include "netclient/WinSocket.h"
#include "recorddb/Notifier.h"

namespace {

using corvane_test::Bytes;

// A task whose payload is given bytes.
class PayloadTask : public CSocketTask {
 public:
  PayloadTask(unsigned short code, Bytes payload) : CSocketTask(code, false), payload_(std::move(payload)) {}
  // Hands out a fresh array each time, because CStandardHeader::GetSendBuffer takes ownership and
  // releases it with delete[]; payload_ itself must not be returned.
  unsigned char* GetSearchBuffer(unsigned long& length) override {
    length = static_cast<unsigned long>(payload_.size());
    auto* bytes = new unsigned char[payload_.size() + 1];
    // An empty vector may have a null data pointer, so the copy is skipped for it.
    if (!payload_.empty()) std::memcpy(bytes, payload_.data(), payload_.size());
    return bytes;
  }
  long DefaultReceiveSize() override { return 0; }
  bool CreateReceivedList(unsigned char* buffer, unsigned long length) override {
    return ParseReply(buffer, length) == ReplyCheck::Accepted;
  }

 private:
  Bytes payload_;
};

// Gives the task a standard header and returns its complete request as a vector, empty when none
// could be made.
Bytes Request(CSocketTask& task) {
  task.SetProtocol(new CStandardHeader());
  unsigned long length = 0;
  std::unique_ptr<unsigned char[]> bytes(task.GetSendBuffer(length));
  return bytes == nullptr ? Bytes() : Bytes(bytes.get(), bytes.get() + length);
}

// Multiplying by 7 gives 256 different values before the bytes repeat (3, 10, 17 and so on), so a
// payload shifted by a few bytes would not compare equal.
Bytes Pattern(std::size_t size) {
  Bytes out(size);
  for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<unsigned char>(i * 7 + 3);
  return out;
}

TEST(StandardHeader, FramesRequestsOfEveryLengthClass) {
  struct Case {
    std::size_t payload;
    Bytes wide;    // bytes 0-3
    Bytes narrow;  // bytes 56-57
  };
  // The sizes sit on both sides of the switch to the wide field: 0xFFFE is the last narrow length
  // and 0xFFFF the first wide one. 70000 is 0x00011170, stored low byte first as 70 11 01 00.
  const Case cases[] = {
      {0, {0, 0, 0, 0}, {0, 0}},
      {3, {0, 0, 0, 0}, {3, 0}},
      {0xFFFE, {0, 0, 0, 0}, {0xFE, 0xFF}},
      {0xFFFF, {0xFF, 0xFF, 0, 0}, {0xFF, 0xFF}},
      {70000, {0x70, 0x11, 0x01, 0x00}, {0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.payload);
    const Bytes payload = Pattern(c.payload);
    PayloadTask task(0x1234, payload);
    const Bytes request = Request(task);
    ASSERT_EQ(request.size(), 58 + c.payload);
    EXPECT_EQ(Bytes(request.begin(), request.begin() + 4), c.wide);
    // The task code 0x1234 is also little-endian: 0x34 comes first, then 0x12.
    EXPECT_EQ(request[4], 0x34);
    EXPECT_EQ(request[5], 0x12);
    EXPECT_EQ(Bytes(request.begin() + 6, request.begin() + 56), Bytes(50, 0));
    EXPECT_EQ(Bytes(request.begin() + 56, request.begin() + 58), c.narrow);
    EXPECT_TRUE(std::equal(payload.begin(), payload.end(), request.begin() + 58));
    // An independent framing of the same request agrees byte for byte.
    EXPECT_EQ(request, corvane_test::BuildRequest(0x1234, payload));
  }
}

TEST(StandardHeader, TaskWithoutHeaderSendsNothing) {
  CPingTask task;
  // Starts at a value other than 0, so the check below proves that the call itself resets it.
  unsigned long length = 99;
  EXPECT_EQ(task.GetSendBuffer(length), nullptr);
  EXPECT_EQ(length, 0u);
  EXPECT_FALSE(task.HasProtocol());
  task.SetProtocol(new CStandardHeader());
  EXPECT_TRUE(task.HasProtocol());
}

TEST(StandardHeader, ReadsRepliesAndRefusesThoseThatDoNotFit) {
  struct Case {
    const char* name;
    Bytes reply;
    bool accepted;
    uint32_t payloadLength;
    uint16_t code;
    std::string text;
  };
  Bytes announcesMore = corvane_test::BuildReply(64, "", Pattern(2));
  // Overwrites the low byte of the narrow length, turning 2 into 100, while only 60 - 58 = 2
  // payload bytes are present.
  announcesMore[56] = 100;  // 100 payload bytes announced, 60 received
  Bytes wideTooLong = corvane_test::BuildReply(64, "", Pattern(70000));
  // Changes the length from 0x011170 to 0x021170, that is from 70000 to 135536, with still only
  // 70000 payload bytes in the buffer.
  wideTooLong[2] = 0x02;  // the u32 length now exceeds what arrived
  // Fifty characters fill the field with no closing zero, so reading must stop at the field's end
  // and not run on into the length at offset 56.
  Bytes fullText = corvane_test::BuildReply(64, std::string(50, 'x'), Pattern(1));
  Bytes textWithZero = corvane_test::BuildReply(65, "ok", {});
  // The text starts at offset 6, so "ok" takes 6 and 7 and its zero is at 8. The stray byte at 10
  // must not show up in the text.
  textWithZero[10] = 'z';  // after the zero that ends "ok"
  const Case cases[] = {
      {"forty bytes", Bytes(40, 0), false, 0, 0, ""},
      {"header only", corvane_test::BuildReply(64, "done", {}), true, 0, 64, "done"},
      {"announces more than arrived", announcesMore, false, 0, 0, ""},
      {"wide length past the end", wideTooLong, false, 0, 0, ""},
      {"wide length", corvane_test::BuildReply(64, "", Pattern(70000)), true, 70000, 64, ""},
      {"text of fifty bytes", fullText, true, 1, 64, std::string(50, 'x')},
      {"text ends at its zero", textWithZero, true, 0, 65, "ok"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The parser takes a writable buffer, and the payload pointer refers to it, so this copy must
    // outlive the checks below.
    Bytes exact = c.reply;
    CStandardHeader header;
    ASSERT_EQ(header.ParseReceiveBuffer(exact.data(), static_cast<unsigned long>(exact.size()), false), c.accepted);
    EXPECT_EQ(header.GetPayloadLength(), c.payloadLength);
    EXPECT_EQ(header.GetReplyCode(), c.code);
    EXPECT_EQ(header.GetReplyText(), c.text);
    if (c.accepted) {
      // The payload is not copied: the pointer must lead straight into the buffer behind the
      // header.
      EXPECT_EQ(header.GetPayload(), exact.data() + 58);
    }
  }
  CStandardHeader header;
  // A length of 100 would pass the size check, so this refusal comes from the null pointer alone.
  EXPECT_FALSE(header.ParseReceiveBuffer(nullptr, 100, false));
  EXPECT_EQ(header.GetHeaderSize(), 58u);
}

// Reply codes: 64, 65 and the task's own code are accepted; 65 is noted.
TEST(SocketTask, AcceptsOkAtMaxAndItsOwnCode) {
  struct Case {
    uint16_t taskCode;
    uint16_t replyCode;
    bool accepted;
    bool atMax;
  };
  const Case cases[] = {
      {51, 64, true, false}, {51, 65, true, true}, {51, 51, true, false},
      {51, 63, false, false}, {51, 0, false, false}, {240, 240, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.taskCode << " answered " << c.replyCode);
    PayloadTask task(c.taskCode, {});
    // Before any reply has been read, the result is the task's own code.
    EXPECT_EQ(task.GetResult(), c.taskCode);
    task.SetProtocol(new CStandardHeader());
    Bytes reply = corvane_test::BuildReply(c.replyCode, "", {});
    EXPECT_EQ(task.CreateReceivedList(reply.data(), static_cast<unsigned long>(reply.size())), c.accepted);
    // The reply's code is kept even when it is refused, so a caller can still see what the service
    // answered.
    EXPECT_EQ(task.GetResult(), c.replyCode);
    EXPECT_EQ(task.ReturnBufferAtMax(), c.atMax);
  }
}

TEST(SocketTask, ConnectCodeTexts) {
  const std::pair<int, const char*> cases[] = {
      {0, "No error"},
      {-1, "Error creating connecting socket"},
      {-2, "Error connecting to Server"},
      {-3, "Error creating data buffer"},
      {-4, "Server not responding"},
      {-5, "Unspecified error"},
      {7, "Unspecified error"},
  };
  // Codes outside the known range, such as 7, share the text of -5.
  for (const auto& [code, text] : cases) EXPECT_EQ(CSocketTask::RetrieveErrorString(code), text) << code;
}

TEST(SocketStartup, StartedWithFixedValuesAndTheStatusTable) {
  const corvane::SocketStartupRecord& record = corvane::StartSockets();
  EXPECT_TRUE(record.started);
  EXPECT_EQ(record.statusText, "No Error");
  EXPECT_EQ(CWinSocket::GetWinsockDescription(), "POSIX sockets, Version 2.2");
  const std::pair<int, const char*> cases[] = {
      {10014, "Invalid Winsock parameter"},   {10036, "Winsock 1.1 blocking call in progress"},
      {10067, "Winsock task limit occurred"}, {10091, "Network not ready"},
      {10092, "Winsock version not supported"}, {1, "Winsock failed to start"},
  };
  for (const auto& [result, text] : cases) EXPECT_EQ(corvane::StartupStatusText(result), text) << result;
}

// Stores messages in the order they arrive instead of showing them, so text and severity can be
// checked afterwards.
class RecordingNotifier : public CNotifier {
 public:
  void Notify(Severity severity, const CString& text) override { seen.emplace_back(severity, text); }
  std::vector<std::pair<Severity, CString>> seen;
};

TEST(ErrorTexts, MessagesGoThroughTheNotifierWithTheirSeverity) {
  RecordingNotifier notifier;
  // Install returns the notifier it replaces, which is kept so that it can be put back.
  CNotifier* previous = CNotifier::Install(&notifier);
  corvane::ReportDataTransferError(104);
  corvane::ShowLibraryMessage("careful", corvane::kStyleWarning);
  corvane::ShowLibraryMessage("done", corvane::kStyleInformation);
  // Restored before the assertions, because a failing ASSERT leaves the function at once and would
  // leave a pointer to the destroyed local notifier installed.
  CNotifier::Install(previous);
  // Fatal on purpose: the lines below index the first three entries.
  ASSERT_EQ(notifier.seen.size(), 3u);
  EXPECT_EQ(notifier.seen[0].first, CNotifier::NOTIFY_ERROR);
  EXPECT_EQ(notifier.seen[0].second, "Error during data transfer with Server: 104");
  EXPECT_EQ(notifier.seen[1].first, CNotifier::NOTIFY_WARNING);
  EXPECT_EQ(notifier.seen[2].first, CNotifier::NOTIFY_INFO);
  EXPECT_FALSE(corvane::SystemErrorText(ECONNRESET).empty());
}

}  // namespace
