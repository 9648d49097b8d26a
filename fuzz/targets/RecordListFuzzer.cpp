// Feeds arbitrary bytes to the record-tree decoders: the plain form with a
// length, the form that ends at a byte 13, and the remote service's form.
// Whatever decodes without an error must encode to a buffer that decodes to
// the same records again.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "recorddb/SmartByteRecordList.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// Encodes the list and decodes the result; the second encoding must equal
// the first.
void CheckStableEncoding(const CSmartByteRecordList& list) {
  unsigned long length = 0;
  std::unique_ptr<unsigned char[]> first(list.GetBuffer(length));
  if (first == nullptr) {
    Check(list.IsEmpty());
    return;
  }
  CSmartByteRecordList again(first.get(), length);
  Check(!again.WasError());
  unsigned long secondLength = 0;
  std::unique_ptr<unsigned char[]> second(again.GetBuffer(secondLength));
  Check(second != nullptr && secondLength == length && std::memcmp(first.get(), second.get(), length) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An exact-size copy, so that any read past the end is caught.
  std::unique_ptr<unsigned char[]> bytes(new unsigned char[size]);
  if (size > 0) std::memcpy(bytes.get(), data, size);
  const auto length = static_cast<unsigned long>(size);

  CSmartByteRecordList plain(bytes.get(), length);
  Check(plain.GetDecodedSize() <= length);
  if (!plain.WasError()) CheckStableEncoding(plain);

  CSmartByteRecordList terminated;
  Check(terminated.DecodeBuffer(bytes.get(), nullptr, 0, length) <= length);

  CSmartByteRecordList server(bytes.get(), length, true);
  Check(server.GetDecodedSize() <= length);
  return 0;
}
