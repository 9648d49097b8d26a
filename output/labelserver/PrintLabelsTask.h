#pragma once
// The request that hands a block of label data to the query server (the
// installation's label print server), task code 161, with a framing of its
// own (little-endian):
//
//   request  0  u16  161          reply  0  u16  reply code
//            2  u32  length n            2  u16  text length t
//            6  n    label data          4  t    text (no terminator)
//
// Two reply parses: CreateReceivedList (what the executor calls) takes any
// reply code; ParseReply refuses a code other than 64, 65 or 161. Neither
// reads past the bytes received: a reply shorter than its 4-byte head, or
// whose text would reach past them, is refused by both.
//
// The task takes the label data over (array new) and reads the query
// server's address and port when it is made.

#include <cstdint>
#include <memory>

#include "netclient/SocketTask.h"

class CPrintLabelsTask : public CSocketTask {
 public:
  static constexpr unsigned short kTaskCode = 161;

  CPrintLabelsTask(unsigned char* payload, unsigned long length);

  long DefaultReceiveSize() override { return 512; }
  CString GetServerAddress() override { return serverAddress_; }
  unsigned GetServerPortNumber() override { return serverPort_; }
  // The text becomes the reply text; an empty text leaves it as it was and
  // sets the task's own info text to "Server response was interrupted".
  bool CreateReceivedList(unsigned char* buffer, unsigned long length) override;
  // The reply text.
  CString GetInfoString() override { return replyText_; }
  unsigned char* GetSendBuffer(unsigned long& length) override;
  // The checked parse: an empty text gives "Label server response
  // unintelligible...".
  virtual bool ParseReply(unsigned char* buffer, unsigned long length);

 private:
  // The head and text of a reply; false when the bytes do not hold them.
  static bool ReadReply(const unsigned char* buffer, unsigned long length, uint16_t& code, CString& text);

  CString replyText_;
  std::unique_ptr<unsigned char[]> payload_;
  uint32_t payloadLength_;
  uint32_t serverPort_;
  CString serverAddress_;
};
