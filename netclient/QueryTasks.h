#pragma once
// The tasks of the query server (the label-print service). They frame
// their requests and replies with 4 bytes instead of the 58-byte header,
// little-endian in both directions:
//
//   0  u16  task code (request) or reply code (reply)
//   2  u16  payload length
//   4  n    payload (text, no terminator)
//
//   240     CPingQueryTask()                       no payload
//   16, 19  CQueryGetPrintClientTask(text, b)      the text; 19 when b is true
//   18      CQueryPrintLabelTask(text)             the text
//
// They talk to the query server of the settings and run through the same
// executor as every task; the header it attaches is deleted at once. A
// request payload longer than 65535 bytes cannot be framed: no request is
// made and the exchange fails as a send failure.

#include <cstdint>

#include "netclient/SocketTask.h"

class CQuerySocketTask : public CSocketTask {
 public:
  static constexpr unsigned long kFrameBytes = 4;
  static constexpr unsigned long kMaxPayloadBytes = 0xFFFF;

  bool NoProtocol() override { return true; }
  // Deletes the given header and keeps none.
  void SetProtocol(CProtocolHeader* header) override;
  long DefaultReceiveSize() override { return 2048; }
  // The query server of the application settings.
  CString GetServerAddress() override;
  unsigned GetServerPortNumber() override;
  // The request frame; null (length 0) when the payload is too long.
  unsigned char* GetSendBuffer(unsigned long& length) override;

 protected:
  explicit CQuerySocketTask(unsigned short code) : CSocketTask(code, false) {}

  // A reply's frame: false when it is shorter than 4 bytes or announces
  // more payload than arrived.
  static bool ReadFrame(const unsigned char* buffer, unsigned long length, uint16_t& code,
                        const unsigned char*& payload, unsigned long& payloadLength);
};

class CPingQueryTask : public CQuerySocketTask {
 public:
  static constexpr unsigned short kTaskCode = 240;

  CPingQueryTask() : CQuerySocketTask(kTaskCode) {}

  // Any reply code: the payload becomes the text ("Server response was
  // interrupted" when empty); true. The result code is not kept.
  bool CreateReceivedList(unsigned char* buffer, unsigned long length) override;
};

class CQueryGetPrintClientTask : public CQuerySocketTask {
 public:
  CQueryGetPrintClientTask(const CString& text, bool b) : CQueryGetPrintClientTask(b ? 19 : 16, text) {}

  // The request text without terminator.
  unsigned char* GetSearchBuffer(unsigned long& length) override;
  // The reply code must be 64, 65 or the task's own (else false, no text);
  // the text is then the payload, empty when there is none; true.
  bool CreateReceivedList(unsigned char* buffer, unsigned long length) override;

 protected:
  CQueryGetPrintClientTask(unsigned short code, const CString& text) : CQuerySocketTask(code), text_(text) {}

 private:
  CString text_;
};

class CQueryPrintLabelTask : public CQueryGetPrintClientTask {
 public:
  explicit CQueryPrintLabelTask(const CString& text) : CQueryGetPrintClientTask(18, text) {}
};
