// Feeds arbitrary bytes to the decoder of reports stored back to back. Every
// report it builds must encode back to the very bytes it was decoded from.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "recorddb/BufferReportList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An exact-size copy, so a read past the end is caught by the sanitizer.
  auto bytes = std::make_unique<unsigned char[]>(size);
  if (size > 0) std::memcpy(bytes.get(), data, size);
  CSmartBufferReportList list(bytes.get(), static_cast<unsigned long>(size));

  size_t offset = 0;
  POSITION pos = list.GetHeadPosition();
  while (pos != nullptr) {
    CBufferReport* report = list.GetNext(pos);
    const auto length = static_cast<size_t>(report->GetBufferSize());
    if (offset + length > size) std::abort();
    std::unique_ptr<unsigned char[]> encoded(report->GetBuffer());
    if (std::memcmp(encoded.get(), data + offset, length) != 0) std::abort();
    offset += length;
    (void)report->GetStringView();
    if (auto* foot = dynamic_cast<CClientFootReport*>(report)) {
      db_ClientFootInfo info{};
      foot->GetData(&info);
      delete[] info.comment;
      (void)foot->GetLastFirst();
      (void)foot->GetFootComment();
    }
  }
  return 0;
}
