// Feeds arbitrary bytes to the reader of a foot's complete stored form. A
// foot read without an error must write a stored form that reads back to
// the same bytes.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "recorddb/Foot.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<unsigned char[]> bytes(new unsigned char[size]);
  if (size > 0) std::memcpy(bytes.get(), data, size);
  const auto length = static_cast<unsigned long>(size);

  CFoot skipping(bytes.get(), length, true, 0);
  CFoot foot(bytes.get(), length, true);
  unsigned long treeSize = 0;
  std::unique_ptr<unsigned char[]> tree(foot.GetCompleteBuffer(treeSize));
  if (foot.GetComponentList()->WasError()) return 0;

  unsigned long storedSize = 0;
  std::unique_ptr<unsigned char[]> stored(foot.CopyCompleteDataBuffer(storedSize));
  if (stored == nullptr) return 0;  // more component bytes than the count holds
  CFoot again(stored.get(), storedSize, true);
  Check(!again.GetComponentList()->WasError());
  unsigned long secondSize = 0;
  std::unique_ptr<unsigned char[]> second(again.CopyCompleteDataBuffer(secondSize));
  Check(second != nullptr && secondSize == storedSize && std::memcmp(stored.get(), second.get(), storedSize) == 0);
  return 0;
}
