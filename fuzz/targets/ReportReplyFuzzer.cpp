// Feeds arbitrary replies to a foot-report search. An accepted reply is
// covered byte for byte by its reports, each of which encodes back to the
// bytes it came from, and every customer made from them has an identifier
// of its own.

#include <set>
#include <string>

#include "ReplyFuzzing.h"
#include "netclient/FootReportTasks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using replyfuzz::Require;
  replyfuzz::Received reply = replyfuzz::Copy(data, size);
  CFootReportByIDTask task("A", true);
  if (!replyfuzz::Feed(task, reply)) return 0;

  CSmartBufferReportList* reports = task.GetReportList();
  Require(reports != nullptr);
  const unsigned long payload = replyfuzz::AnnouncedPayload(data);
  unsigned long offset = 0;
  int clientReports = 0;
  for (POSITION pos = reports->HeadPosition(); pos != nullptr;) {
    CBufferReport* report = reports->RetrieveNext(pos);
    const auto length = static_cast<unsigned long>(report->GetBufferSize());
    Require(offset + length <= payload);
    std::unique_ptr<unsigned char[]> encoded(report->GetBuffer());
    Require(std::memcmp(encoded.get(), data + 58 + offset, length) == 0);
    offset += length;
    if (dynamic_cast<CClientFootReport*>(report) != nullptr) ++clientReports;
  }
  Require(offset == payload);

  CSmartByteRecordList* customers = task.GetRecordList();
  Require((customers == nullptr) == reports->IsEmpty());
  if (customers == nullptr) return 0;
  Require(customers->GetCount() <= clientReports);
  std::set<std::string> ids;
  for (POSITION pos = customers->GetHeadPosition(); pos != nullptr;) {
    Require(ids.insert(customers->GetNext(pos)->GetIDString()).second);
  }
  return 0;
}
