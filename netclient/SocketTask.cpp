// The base of every request: header attachment, reply-code check and the
// connect-code texts.

#include "netclient/SocketTask.h"

#include <cstring>

#include "netclient/ReplyTexts.h"

// Gives requests their shared behaviour: sending is delegated to the attached header, and
// receiving runs through ParseReply, which has the header parse the bytes, stores the reply code
// and lets IsValid judge it. A header must be attached first, or there is no send buffer and each
// reply counts as unusable. The list and buffer operations answer with nothing here, so a derived
// task overrides those for the results it keeps. The free functions build payload arrays that the
// caller must delete[] and turn payload bytes back into text.
CSocketTask::CSocketTask(unsigned short taskCode, bool ownsList)
    : taskCode_(taskCode), result_(taskCode), ownsList_(ownsList) {}

CSocketTask::~CSocketTask() = default;

bool CSocketTask::HasProtocol() { return header_ != nullptr; }

int CSocketTask::GetLastEC() { return 0; }

bool CSocketTask::NoProtocol() { return false; }

void CSocketTask::SetProtocol(CProtocolHeader* header) { header_.reset(header); }

unsigned char* CSocketTask::GetSearchBuffer(unsigned long& length) {
  length = 0;
  return nullptr;
}

void* CSocketTask::GetDataPtr() { return nullptr; }

unsigned char* CSocketTask::GetReceivedBuffer(unsigned long& length) {
  length = 0;
  return nullptr;
}

unsigned char* CSocketTask::StealReceivedBuffer(unsigned long& length) {
  length = 0;
  return nullptr;
}

CSmartBufferReportList* CSocketTask::GetReportList() { return nullptr; }
CSmartBufferReportList* CSocketTask::StealReportList() { return nullptr; }
CSmartByteRecordList* CSocketTask::GetRecordList() { return nullptr; }
CSmartByteRecordList* CSocketTask::StealRecordList() { return nullptr; }

CString CSocketTask::GetInfoString() { return infoText_; }

unsigned char* CSocketTask::GetSendBuffer(unsigned long& length) {
  length = 0;
  if (header_ == nullptr) return nullptr;
  return header_->GetSendBuffer(*this, length);
}

CSocketTask* CSocketTask::Clone() { return nullptr; }

bool CSocketTask::IsValid(unsigned short code) {
  // Set on each check, so a later reply with code 64 clears the mark left by an earlier 65.
  bufferAtMax_ = code == ReplyBufferAtMax;
  return code == ReplyOK || code == ReplyBufferAtMax || code == taskCode_;
}

CSocketTask::ReplyCheck CSocketTask::ParseReply(unsigned char* buffer, unsigned long length) {
  // An unusable reply returns before result_ is touched, so the previous code, at first the task
  // code, stays.
  if (header_ == nullptr || !header_->ParseReceiveBuffer(buffer, length, false)) return ReplyCheck::Unusable;
  result_ = header_->GetReplyCode();
  return IsValid(result_) ? ReplyCheck::Accepted : ReplyCheck::Refused;
}

CString CSocketTask::RetrieveErrorString(int connectCode) {
  switch (connectCode) {
    case 0:
      return corvane::kTextNoError;
    case -1:
      return corvane::kTextSocketNotStarted;
    case -2:
      return corvane::kTextConnectFailed;
    case -3:
      return corvane::kTextReceiveFailed;
    case -4:
      return corvane::kTextNotResponding;
    default:
      return corvane::kTextUnspecified;
  }
}

namespace corvane {

unsigned char* NewTextPayload(const CString& text, unsigned long& length) {
  // strlen stops at a zero byte inside the text, so "ab", a zero byte and "cd" give length 2.
  length = static_cast<unsigned long>(std::strlen(text.c_str()));
  // An empty text still gets a one-byte array, so the caller has an array to delete[] in either
  // case.
  auto* bytes = new unsigned char[length == 0 ? 1 : length];
  if (length > 0) std::memcpy(bytes, text.data(), length);
  return bytes;
}

unsigned char* NewPayloadCopy(const unsigned char* bytes, unsigned long count, unsigned long& length) {
  // A null pointer overrides the count, so the copy below does not read through it.
  length = bytes == nullptr ? 0 : count;
  auto* copy = new unsigned char[length == 0 ? 1 : length];
  if (length > 0) std::memcpy(copy, bytes, length);
  return copy;
}

CString PayloadText(const unsigned char* payload, unsigned long length) {
  if (payload == nullptr || length == 0) return CString();
  return CString(reinterpret_cast<const char*>(payload), length);
}

CString ShownText(const CString& text) {
  if (text.size() <= kShownTextLimit) return text;
  // 1001 characters become 1003: the first 1000 and the three dots.
  return text.substr(0, kShownTextLimit) + "...";
}

}  // namespace corvane
