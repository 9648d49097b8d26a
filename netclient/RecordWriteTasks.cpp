// Record writes: the payload as given and the reply text.

#include "netclient/RecordWriteTasks.h"


#include "netclient/ReplyTexts.h"
#include "recorddb/ByteImage.h"

// Sends record bytes prepared by the caller and turns the reply into a text, plus identifiers for
// the foot task. The constructor takes over the array and counts a null one as length 0;
// GetSearchBuffer passes it on without giving up ownership. Each CreateReceivedList calls
// ParseReply first and reads the header only after the reply was accepted.
CAddNewRecordTask::CAddNewRecordTask(unsigned short code, unsigned char* data, unsigned long length)
    : CSocketTask(code, false), data_(data), length_(data == nullptr ? 0 : length) {}

unsigned char* CAddNewRecordTask::GetSearchBuffer(unsigned long& length) {
  return corvane::NewPayloadCopy(data_.get(), length_, length);
}

bool CAddNewRecordTask::CreateReceivedList(unsigned char* buffer, unsigned long length) {
  const ReplyCheck check = ParseReply(buffer, length);
  if (check == ReplyCheck::Unusable) return false;
  if (check == ReplyCheck::Refused) {
    SetInfoString(corvane::kTextUnableToPerform);
    return false;
  }
  SetInfoString(corvane::PayloadText(Header()->GetPayload(), Header()->GetPayloadLength()));
  return true;
}

bool CAddNewFootTask::CreateReceivedList(unsigned char* buffer, unsigned long length) {
  const ReplyCheck check = ParseReply(buffer, length);
  if (check == ReplyCheck::Unusable) return false;
  if (check == ReplyCheck::Refused) {
    SetInfoString(corvane::kTextNoResults);
    return false;
  }
  SetInfoString(Header()->GetReplyText());
  // Whole 32-bit numbers only; a shorter tail is ignored.
  const unsigned char* payload = Header()->GetPayload();
  // With 10 payload bytes this reads at 0 and 4, then stops because 8 + 4 exceeds 10.
  for (unsigned long at = 0; at + 4 <= Header()->GetPayloadLength(); at += 4) {
    ids_.push_back(byteimage::GetI32(payload + at));
  }
  return true;
}
