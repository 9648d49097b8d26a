// The label-server request: its frame and its two reply parses.

#include "output/labelserver/PrintLabelsTask.h"

#include <cstring>

#include "netclient/ReplyTexts.h"
#include "recorddb/ByteImage.h"

namespace {

constexpr unsigned long kRequestHeadBytes = 6;
constexpr unsigned long kReplyHeadBytes = 4;
constexpr const char* kTextUnintelligible = "Label server response unintelligible...";

}  // namespace

unsigned char* CPrintLabelsTask::GetSendBuffer(unsigned long& length) {
  // Ten label bytes give a frame of 16: the 6-byte head, then the data.
  length = kRequestHeadBytes + payloadLength_;
  // The caller receives the array and must release it with delete[]; the task keeps its own
  // payload, so a frame can be built again.
  auto* frame = new unsigned char[length]();
  byteimage::PutU16(frame, GetTaskID());
  byteimage::PutU32(frame + 2, payloadLength_);
  // A task made without data holds a null payload_, which memcpy must not be given even for zero
  // bytes.
  if (payloadLength_ > 0) std::memcpy(frame + kRequestHeadBytes, payload_.get(), payloadLength_);
  return frame;
}

bool CPrintLabelsTask::ReadReply(const unsigned char* buffer, unsigned long length, uint16_t& code,
                                 CString& text) {
  if (buffer == nullptr || length < kReplyHeadBytes) return false;
  code = byteimage::GetU16(buffer);
  const unsigned long textLength = byteimage::GetU16(buffer + 2);
  // Subtracting cannot wrap, because length is already known to be at least 4. Six bytes received
  // with a stated text length of 8 are refused, as 8 > 2.
  if (textLength > length - kReplyHeadBytes) return false;
  text = corvane::PayloadText(buffer + kReplyHeadBytes, textLength);
  return true;
}

bool CPrintLabelsTask::CreateReceivedList(unsigned char* buffer, unsigned long length) {
  uint16_t code = 0;
  CString text;
  if (!ReadReply(buffer, length, code, text)) return false;
  SetResult(code);
  if (text.empty()) {
    SetInfoString(corvane::kTextInterrupted);
  } else {
    replyText_ = text;
  }
  return true;
}

bool CPrintLabelsTask::ParseReply(unsigned char* buffer, unsigned long length) {
  uint16_t code = 0;
  CString text;
  if (!ReadReply(buffer, length, code, text)) return false;
  // Stored before the code is checked, so a refused code is still kept as the result while
  // replyText_ stays as it was.
  SetResult(code);
  if (!IsValid(code)) return false;
  replyText_ = text.empty() ? CString(kTextUnintelligible) : text;
  return true;
}
