// Feeds arbitrary bytes to the reply reader of the 58-byte header. An
// accepted reply's payload must lie inside the bytes received, its text must
// be at most 50 characters, and framing the same fields again must read
// back to them.

#include <string>
#include <vector>

#include "ReplyFuzzing.h"
#include "netclient/ProtocolHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using replyfuzz::Require;
  replyfuzz::Received reply = replyfuzz::Copy(data, size);
  CStandardHeader header;
  if (!header.ParseReceiveBuffer(reply.bytes.get(), reply.size, false)) {
    Require(header.GetPayload() == nullptr && header.GetPayloadLength() == 0);
    return 0;
  }
  Require(size >= 58);
  Require(header.GetPayload() == reply.bytes.get() + 58);
  Require(header.GetPayloadLength() <= size - 58);
  Require(header.GetPayloadLength() == replyfuzz::AnnouncedPayload(data));
  const std::string text = header.GetReplyText();
  Require(text.size() <= 50 && text.find('\0') == std::string::npos);

  // The same fields framed again read back unchanged.
  std::vector<unsigned char> again(58 + header.GetPayloadLength(), 0);
  const uint32_t length = header.GetPayloadLength();
  if (length < 0xFFFF) {
    again[56] = static_cast<unsigned char>(length);
    again[57] = static_cast<unsigned char>(length >> 8);
  } else {
    for (int i = 0; i < 4; ++i) again[i] = static_cast<unsigned char>(length >> (8 * i));
    again[56] = again[57] = 0xFF;
  }
  again[4] = static_cast<unsigned char>(header.GetReplyCode());
  again[5] = static_cast<unsigned char>(header.GetReplyCode() >> 8);
  std::memcpy(again.data() + 6, text.data(), text.size());
  if (length > 0) std::memcpy(again.data() + 58, header.GetPayload(), length);
  CStandardHeader second;
  Require(second.ParseReceiveBuffer(again.data(), static_cast<unsigned long>(again.size()), false));
  Require(second.GetReplyCode() == header.GetReplyCode() && second.GetReplyText() == text &&
          second.GetPayloadLength() == length);
  return 0;
}
