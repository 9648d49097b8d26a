// Customer searches: request payload and the decoding of the customer list.

#include "netclient/CustomerTasks.h"

#include <cstring>

#include "mfc/StringFormat.h"
#include "netclient/ReplyTexts.h"

CClientByIDTask::CClientByIDTask(const CString& id) : CClientByIDTask(id, kTaskCode, true) {}

CClientByIDTask::CClientByIDTask(const CString& text, unsigned short code, bool serverForm)
    : CSocketTask(code, true), text_(text), serverForm_(serverForm) {}

CClientByIDTask::~CClientByIDTask() {
  // A list handed over stays with its new owner.
  if (!OwnsList()) (void)records_.release();
}

unsigned char* CClientByIDTask::GetSearchBuffer(unsigned long& length) {
  return corvane::NewTextPayload(text_, length);
}

// The caller receives the new[] array and must delete[] it. A second call answers null with length
// 0 until another reply is decoded.
unsigned char* CClientByIDTask::StealReceivedBuffer(unsigned long& length) {
  length = payloadLength_;
  payloadLength_ = 0;
  return payload_.release();
}

// Only the ownership flag changes; records_ keeps the pointer, so GetRecordList still answers the
// list, and the destructor releases it instead of deleting it.
CSmartByteRecordList* CClientByIDTask::StealRecordList() {
  SetOwnsList(false);
  return records_.get();
}

bool CClientByIDTask::CreateReceivedList(unsigned char* buffer, unsigned long length) {
  const ReplyCheck check = ParseReply(buffer, length);
  if (check == ReplyCheck::Unusable) return false;
  if (check == ReplyCheck::Refused) {
    SetInfoString(corvane::kTextNoResults);
    return false;
  }

  // The former list goes before the new one is decoded: deleted if still owned, merely let go if a
  // caller took it. A reply refused further down therefore leaves no list.
  if (OwnsList()) {
    records_.reset();
  } else {
    (void)records_.release();
  }
  const unsigned char* data = Header()->GetPayload();
  const unsigned long size = Header()->GetPayloadLength();
  std::unique_ptr<CSmartByteRecordList> records;
  if (data == nullptr || size == 0) {
    // An empty payload gives an empty list, not null, so a search without hits succeeds with a
    // count of 0.
    records = std::make_unique<CSmartByteRecordList>();
  } else if (serverForm_) {
    records = std::make_unique<CSmartByteRecordList>(data, size, true);
  } else {
    records = std::make_unique<CSmartByteRecordList>(data, size);
  }
  // Records cut short or of an unknown kind: the reply is not usable.
  if (records->WasError()) return false;
  records_ = std::move(records);
  SetOwnsList(true);

  payload_.reset();
  payloadLength_ = 0;
  if (size > 0) {
    // The bytes are copied because the payload lies in the reply and the copy must last until it
    // is taken.
    payload_.reset(new unsigned char[size]);
    std::memcpy(payload_.get(), data, size);
    payloadLength_ = size;
  }
  SetInfoString(mfc::FormatString(corvane::kTextRecordsFor, records_->GetCount(), text_.c_str()));
  return true;
}
