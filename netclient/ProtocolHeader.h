#pragma once
// The framing of one exchange with the data service. Every request and every
// reply opens with the same 58-byte little-endian header:
//
//   0  u32  payload length when it is 0xFFFF or more (else 0)
//   4  u16  task code (request) or reply code (reply)
//   6  50   reply text, up to its first zero byte (zeros in a request)
//   56 u16  payload length, or 0xFFFF: the length is then the u32 at 0
//   58 n    payload
//
// CProtocolHeader is the abstract framing a task carries; CStandardHeader is
// the 58-byte form. The payload pointer of a parsed reply points into the
// caller's receive buffer and lives only as long as that buffer.

#include <cstdint>

#include "mfc/MfcTypes.h"

class CSocketTask;

class CProtocolHeader {
 public:
  virtual ~CProtocolHeader() = default;
  CProtocolHeader(const CProtocolHeader&) = delete;
  CProtocolHeader& operator=(const CProtocolHeader&) = delete;

  // Bytes of the framing.
  virtual unsigned long GetHeaderSize() = 0;
  // A new array (delete[] by the caller) holding the task's complete
  // request, its size in length; null (length 0) when it cannot be made.
  virtual unsigned char* GetSendBuffer(CSocketTask& task, unsigned long& length) = 0;
  // Reads a received reply into the fields; false when it is unusable. The
  // flag has no effect.
  virtual bool ParseReceiveBuffer(unsigned char* buffer, unsigned long length, bool flag) = 0;

  // The fields of the last reply parsed (empty before one, and after a refusal).
  unsigned char* GetPayload() const { return payload_; }
  uint32_t GetPayloadLength() const { return payloadLength_; }
  uint16_t GetReplyCode() const { return replyCode_; }
  CString GetReplyText() const { return replyText_; }

 protected:
  CProtocolHeader() = default;
  void SetReply(unsigned char* payload, uint32_t payloadLength, uint16_t replyCode, const CString& text);
  void ClearReply() { SetReply(nullptr, 0, 0, CString()); }

 private:
  unsigned char* payload_ = nullptr;  // not owned
  uint32_t payloadLength_ = 0;
  uint16_t replyCode_ = 0;
  CString replyText_;
};

class CStandardHeader : public CProtocolHeader {
 public:
  static constexpr unsigned long kSize = 58;
  static constexpr unsigned long kTextBytes = 50;
  static constexpr uint16_t kLengthEscape = 0xFFFF;

  CStandardHeader() = default;

  unsigned long GetHeaderSize() override { return kSize; }
  unsigned char* GetSendBuffer(CSocketTask& task, unsigned long& length) override;
  bool ParseReceiveBuffer(unsigned char* buffer, unsigned long length, bool flag) override;
};
