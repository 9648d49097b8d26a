// The query-server tasks: their 4-byte framing and their replies.

#include "netclient/QueryTasks.h"

#include <cstring>
#include <memory>

#include "netclient/ReplyTexts.h"
#include "recorddb/ByteImage.h"

// Puts the four-byte frame in front of a request's payload and takes it off a reply. GetSendBuffer
// gets the payload from the derived task through GetSearchBuffer, and each CreateReceivedList goes
// through ReadFrame before it uses the reply. SetProtocol discards the header it is offered, so
// these frames go out without one.
void CQuerySocketTask::SetProtocol(CProtocolHeader* header) {
  delete header;
  CSocketTask::SetProtocol(nullptr);
}

unsigned char* CQuerySocketTask::GetSendBuffer(unsigned long& length) {
  unsigned long payloadLength = 0;
  std::unique_ptr<unsigned char[]> payload(GetSearchBuffer(payloadLength));
  // A null payload counts as empty, whatever length was left behind.
  if (payload == nullptr) payloadLength = 0;
  length = 0;
  // This has to come before the cast to 16 bits, which would turn 65536 into 0.
  if (payloadLength > kMaxPayloadBytes) return nullptr;
  auto* frame = new unsigned char[payloadLength + kFrameBytes]();
  byteimage::PutU16(frame, GetTaskID());
  byteimage::PutU16(frame + 2, static_cast<uint16_t>(payloadLength));
  if (payloadLength > 0) std::memcpy(frame + kFrameBytes, payload.get(), payloadLength);
  length = payloadLength + kFrameBytes;
  return frame;
}

bool CQuerySocketTask::ReadFrame(const unsigned char* buffer, unsigned long length, uint16_t& code,
                                 const unsigned char*& payload, unsigned long& payloadLength) {
  if (buffer == nullptr || length < kFrameBytes) return false;
  code = byteimage::GetU16(buffer);
  payloadLength = byteimage::GetU16(buffer + 2);
  // The subtraction cannot wrap, since length is at least 4 here. A reply of 6 bytes leaves 2, so
  // an announced 5 is refused; bytes beyond the announced payload are ignored.
  if (payloadLength > length - kFrameBytes) return false;
  // Points into the caller's buffer, so it is valid only as long as that is.
  payload = buffer + kFrameBytes;
  return true;
}

bool CPingQueryTask::CreateReceivedList(unsigned char* buffer, unsigned long length) {
  uint16_t code = 0;
  const unsigned char* payload = nullptr;
  unsigned long payloadLength = 0;
  if (!ReadFrame(buffer, length, code, payload, payloadLength)) return false;
  SetInfoString(payloadLength == 0 ? CString(corvane::kTextInterrupted)
                                   : corvane::PayloadText(payload, payloadLength));
  return true;
}

unsigned char* CQueryGetPrintClientTask::GetSearchBuffer(unsigned long& length) {
  return corvane::NewTextPayload(text_, length);
}

bool CQueryGetPrintClientTask::CreateReceivedList(unsigned char* buffer, unsigned long length) {
  uint16_t code = 0;
  const unsigned char* payload = nullptr;
  unsigned long payloadLength = 0;
  if (!ReadFrame(buffer, length, code, payload, payloadLength)) return false;
  SetResult(code);
  if (!IsValid(code)) return false;
  SetInfoString(corvane::PayloadText(payload, payloadLength));
  return true;
}
