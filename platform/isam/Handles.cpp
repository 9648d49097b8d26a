// File numbers and the handles behind them; the current record of a handle.
#include "isam/Internal.h"

#include <algorithm>

namespace isam {
namespace detail {

// ---- numbers and handles ----

Handle* Lookup(FileNumber number, size_t& k) {
  if (number < 0 || number >= kNumberSpace) return nullptr;
  Handle* h = Lib().byNumber[static_cast<size_t>(number)];
  if (h == nullptr) return nullptr;
  k = static_cast<size_t>(number - h->number);
  const size_t count = h->store->GetLayout().indexes.size();
  if (k > count) return nullptr;
  if (h->indexes.size() < count) h->indexes.resize(count);
  return h;
}

Handle* DataHandle(FileNumber number) {
  size_t k = 0;
  Handle* h = Lookup(number, k);
  return (h != nullptr && k == 0) ? h : nullptr;
}

Handle* KeyHandle(FileNumber number, size_t& k) {
  Handle* h = Lookup(number, k);
  return (h != nullptr && k >= 1) ? h : nullptr;
}

// File numbers grow and are not handed out again while unused ones remain;
// only once the 16-bit space is used up are numbers of closed files taken again.
int AllocateBlock(int size) {
  Library& lib = Lib();
  if (lib.nextNumber + size <= kNumberSpace) {
    const int n = lib.nextNumber;
    lib.nextNumber += size;
    return n;
  }
  int run = 0;
  for (int n = 1; n < kNumberSpace; ++n) {
    run = lib.byNumber[static_cast<size_t>(n)] == nullptr ? run + 1 : 0;
    if (run == size) return n - size + 1;
  }
  return -1;
}

Code AddHandle(Store* store, FileNumber& number) {
  const int block = 1 + static_cast<int>(store->GetLayout().indexes.size()) + kSpareIndexNumbers;
  const int first = AllocateBlock(block);
  if (first < 0) return kNoFileNumbers;
  auto h = std::make_unique<Handle>();
  h->number = static_cast<FileNumber>(first);
  h->block = block;
  h->store = store;
  h->indexes.resize(store->GetLayout().indexes.size());
  for (int n = first; n < first + block; ++n) Lib().byNumber[static_cast<size_t>(n)] = h.get();
  number = h->number;
  Lib().handles.push_back(std::move(h));
  return kOk;
}

void CloseHandle(Handle* h) {
  Library& lib = Lib();
  Store* store = h->store;
  bool lastHolder = true;
  for (const auto& other : lib.handles) {
    if (other.get() != h && other->store == store) lastHolder = false;
  }
  const auto& stores = lib.bracket.stores;
  if (lastHolder && std::find(stores.begin(), stores.end(), store) != stores.end()) {
    // A file written in the open bracket stays open until the bracket ends:
    // its part commits (or fails) with the bracket, also when it is the only
    // file, so the bracket's result tells what became of it.
    store->Hold();
    lib.bracket.deferred.push_back(store);
  }
  for (int n = h->number; n < h->number + h->block; ++n) lib.byNumber[static_cast<size_t>(n)] = nullptr;
  ReleaseCursor(h->records);
  ReleaseCursor(h->keys);
  for (auto& [id, stmt] : h->statements) sqlite3_finalize(stmt);
  h->statements.clear();
  Store::Release(store);
  lib.handles.erase(std::find_if(lib.handles.begin(), lib.handles.end(),
                                 [h](const std::unique_ptr<Handle>& p) { return p.get() == h; }));
}

// The image becomes current; the old one is left in image (its storage is reused).
void SetCurrent(Handle& h, int64_t pos, Bytes& image) {
  ++h.recordSerial;
  h.currentPos = pos;
  std::swap(h.currentImage, image);
  h.hasCurrent = true;
}

}  // namespace detail

using namespace detail;

}  // namespace isam
