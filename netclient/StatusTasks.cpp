// Foot deletion, fabrication status, status-flag set and ping.

#include "netclient/StatusTasks.h"

#include <algorithm>
#include <cstring>

#include "netclient/ReplyTexts.h"
#include "recorddb/ByteImage.h"

namespace {

// The common reply of the deletion and the status tasks.
bool TextReply(CSocketTask::ReplyCheck check, CProtocolHeader& header, CString& ownText) {
  if (check == CSocketTask::ReplyCheck::Unusable) return false;
  if (check == CSocketTask::ReplyCheck::Refused) {
    ownText = corvane::kTextNoResults;
    return false;
  }
  // An accepted code alone is not success here: code 64 without payload gives false, unlike the
  // ping.
  if (header.GetPayloadLength() == 0) {
    ownText = corvane::kTextInterrupted;
    return false;
  }
  ownText = corvane::PayloadText(header.GetPayload(), header.GetPayloadLength());
  return true;
}

void PutField(unsigned char* field, const CString& text, unsigned long width) {
  // Writes neither a terminator nor padding, so the field must be zeroed beforehand; a text of 50
  // or more characters fills a 50-byte field with no zero at its end.
  std::memcpy(field, text.c_str(), std::min<size_t>(std::strlen(text.c_str()), width));
}

}  // namespace

// The array must come from new[], since the task frees it with delete[]; a null array forces the
// length to 0 whatever was passed.
CDeleteFootTask::CDeleteFootTask(unsigned char* data, unsigned long length)
    : CSocketTask(53, false), data_(data), length_(data == nullptr ? 0 : length) {}

unsigned char* CDeleteFootTask::GetSearchBuffer(unsigned long& length) {
  return corvane::NewPayloadCopy(data_.get(), length_, length);
}

bool CDeleteFootTask::CreateReceivedList(unsigned char* buffer, unsigned long length) {
  const ReplyCheck check = ParseReply(buffer, length);
  return TextReply(check, *Header(), ownText_);
}

CSetFabStatusTask::CSetFabStatusTask(const CString& id, long first, long second)
    : CSocketTask(80, false), id_(id), first_(first), second_(second) {}

CSetFabStatusTask::CSetFabStatusTask(const CString& id, long first, long second, const char* text)
    : CSocketTask(58, false), id_(id), text_(text == nullptr ? "" : text), first_(first), second_(second) {}

unsigned char* CSetFabStatusTask::GetSearchBuffer(unsigned long& length) {
  // The constructor used has fixed the task code, so the code tells which layout to send.
  const bool withText = GetTaskID() == 58;
  // 4 + 50 + 4 makes 58 bytes, and 50 more for the text make 108; the offsets below follow from
  // these widths.
  length = withText ? 108 : 58;
  // The trailing () zeroes the array, which PutField relies on for its padding.
  auto* bytes = new unsigned char[length]();
  byteimage::PutI32(bytes, static_cast<int32_t>(first_));
  PutField(bytes + 4, id_, kFieldBytes);
  byteimage::PutI32(bytes + 54, static_cast<int32_t>(second_));
  if (withText) PutField(bytes + 58, text_, kFieldBytes);
  return bytes;
}

bool CSetFabStatusTask::CreateReceivedList(unsigned char* buffer, unsigned long length) {
  const ReplyCheck check = ParseReply(buffer, length);
  return TextReply(check, *Header(), ownText_);
}

unsigned char* CRetrieveStatusFlagSetTask::GetReceivedBuffer(unsigned long& length) {
  length = keptLength_;
  return keptLength_ == 0 ? nullptr : kept_.get();
}

unsigned char* CRetrieveStatusFlagSetTask::StealReceivedBuffer(unsigned long& length) {
  length = keptLength_;
  if (keptLength_ == 0) return nullptr;
  // Cleared along with the hand-over, so a second call returns null and length 0.
  keptLength_ = 0;
  return kept_.release();
}

bool CRetrieveStatusFlagSetTask::CreateReceivedList(unsigned char* buffer, unsigned long length) {
  const ReplyCheck check = ParseReply(buffer, length);
  if (check == ReplyCheck::Unusable) return false;
  if (check == ReplyCheck::Refused) {
    ownText_ = corvane::kTextNoResults;
    return false;
  }
  // The old bytes are dropped before the new length is set, so a reply of the header alone leaves
  // no array and length 0.
  kept_.reset();
  const unsigned long headerSize = Header()->GetHeaderSize();
  // Counts the bytes received, not the header's payload length; the subtraction depends on parsing
  // having turned away replies shorter than the header.
  keptLength_ = length - headerSize;
  if (keptLength_ == 0) return false;
  kept_.reset(new unsigned char[keptLength_]);
  std::memcpy(kept_.get(), buffer + headerSize, keptLength_);
  ownText_ = corvane::kTextDownloadSuccessful;
  return true;
}

bool CPingTask::CreateReceivedList(unsigned char* buffer, unsigned long length) {
  const ReplyCheck check = ParseReply(buffer, length);
  if (check == ReplyCheck::Unusable) return false;
  if (check == ReplyCheck::Refused) {
    ownText_ = corvane::kTextNotResponding;
    return false;
  }
  // The named local keeps the characters alive while ProcessReceiveData holds the pointer.
  const CString headerText = Header()->GetReplyText();
  return ProcessReceiveData(Header()->GetPayloadLength(), Header()->GetPayload(), headerText.c_str());
}

// A derived ping can override this to read the payload its own way; this one ignores the header
// text and counts an empty payload as success.
bool CPingTask::ProcessReceiveData(unsigned long length, unsigned char* data, const char*) {
  ownText_ = length == 0 ? CString(corvane::kTextInterrupted) : corvane::PayloadText(data, length);
  return true;
}
