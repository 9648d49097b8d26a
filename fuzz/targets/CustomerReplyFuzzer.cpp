// Feeds arbitrary replies to the customer searches: the first input byte
// chooses the server form (customer search) or the record-tree form
// (customer with feet), the rest is the reply. An accepted reply gives a
// list whose count the result text states, and the payload copy the task
// keeps is the very payload received.

#include "ReplyFuzzing.h"
#include "mfc/StringFormat.h"
#include "netclient/CustomerTasks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using replyfuzz::Require;
  if (size < 1) return 0;
  const bool serverForm = (data[0] & 1) == 0;
  replyfuzz::Received reply = replyfuzz::Copy(data + 1, size - 1);
  std::unique_ptr<CClientByIDTask> task;
  if (serverForm) {
    task = std::make_unique<CClientByIDTask>("A");
  } else {
    task = std::make_unique<CCustomerByIdWithFeetTask>("A");
  }
  if (!replyfuzz::Feed(*task, reply)) return 0;

  CSmartByteRecordList* records = task->GetRecordList();
  Require(records != nullptr && !records->WasError());
  Require(task->GetInfoString() == mfc::FormatString("%d record(s) for A", records->GetCount()));
  for (POSITION pos = records->GetHeadPosition(); pos != nullptr;) {
    CByteRecord* record = records->GetNext(pos);
    (void)record->GetIDString();
    (void)record->InfoString();
  }
  unsigned long length = 0;
  std::unique_ptr<unsigned char[]> payload(task->StealReceivedBuffer(length));
  Require(length == replyfuzz::AnnouncedPayload(data + 1));
  if (length > 0) Require(std::memcmp(payload.get(), data + 1 + 58, length) == 0);
  return 0;
}
