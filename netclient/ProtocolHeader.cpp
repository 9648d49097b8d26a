// The 58-byte header: building a request and reading a reply.

#include "netclient/ProtocolHeader.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "netclient/SocketTask.h"
#include "recorddb/ByteImage.h"

namespace {

constexpr unsigned long kWideLengthOffset = 0;
constexpr unsigned long kCodeOffset = 4;
constexpr unsigned long kTextOffset = 6;
constexpr unsigned long kLengthOffset = 56;

}  // namespace

// All four fields are set together, so the getters never mix two replies. The payload is kept as a
// pointer, not copied.
void CProtocolHeader::SetReply(unsigned char* payload, uint32_t payloadLength, uint16_t replyCode,
                               const CString& text) {
  payload_ = payload;
  payloadLength_ = payloadLength;
  replyCode_ = replyCode;
  replyText_ = text;
}

unsigned char* CStandardHeader::GetSendBuffer(CSocketTask& task, unsigned long& length) {
  length = 0;
  unsigned long payloadLength = 0;
  std::unique_ptr<unsigned char[]> payload(task.GetSearchBuffer(payloadLength));
  // A task without a payload still sends a bare header; a length it may have set beside the null
  // pointer is dropped.
  if (payload == nullptr) payloadLength = 0;
  // The header carries at most a 32-bit length.
  if (payloadLength > UINT32_MAX - kSize) return nullptr;

  const unsigned long total = payloadLength + kSize;
  // The trailing parentheses zero the array, which fills the text field and, for short payloads,
  // the wide length.
  auto* request = new (std::nothrow) unsigned char[total]();
  if (request == nullptr) return nullptr;
  // 0xFFFE is the largest length stored in the narrow field. 0xFFFF itself must go into the wide
  // one, because there it is the escape mark.
  if (payloadLength < kLengthEscape) {
    byteimage::PutU16(request + kLengthOffset, static_cast<uint16_t>(payloadLength));
  } else {
    byteimage::PutU32(request + kWideLengthOffset, static_cast<uint32_t>(payloadLength));
    byteimage::PutU16(request + kLengthOffset, kLengthEscape);
  }
  byteimage::PutU16(request + kCodeOffset, task.GetTaskID());
  if (payloadLength > 0) std::memcpy(request + kSize, payload.get(), payloadLength);
  length = total;
  return request;
}

bool CStandardHeader::ParseReceiveBuffer(unsigned char* buffer, unsigned long length, bool) {
  // Cleared first, so a refused reply cannot leave fields of an earlier one behind.
  ClearReply();
  if (buffer == nullptr || length < kSize) return false;
  const uint16_t narrow = byteimage::GetU16(buffer + kLengthOffset);
  const uint32_t payloadLength = narrow == kLengthEscape ? byteimage::GetU32(buffer + kWideLengthOffset) : narrow;
  // The subtraction cannot wrap, since length is at least 58 here. Surplus bytes after the
  // announced payload are accepted and not counted.
  if (payloadLength > length - kSize) return false;
  const CString text = byteimage::FieldText(reinterpret_cast<const char*>(buffer + kTextOffset), kTextBytes);
  SetReply(buffer + kSize, payloadLength, byteimage::GetU16(buffer + kCodeOffset), text);
  return true;
}
