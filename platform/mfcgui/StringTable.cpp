// The chain of string tables.

#include "mfcgui/StringTable.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

struct Chain {
  std::mutex mutex;
  std::vector<std::span<const StringTableEntry>> tables;
};

Chain& TheChain() {
  // Built on first use, so tables registered by static objects in other source files find it ready
  // whatever order those are initialised in.
  static Chain chain;
  return chain;
}

}  // namespace

void CStringTable::Add(std::span<const StringTableEntry> entries) {
  Chain& chain = TheChain();
  std::lock_guard lock(chain.mutex);
  chain.tables.push_back(entries);
}

void CStringTable::Remove(std::span<const StringTableEntry> entries) {
  Chain& chain = TheChain();
  std::lock_guard lock(chain.mutex);
  // Matches the same array, not equal contents, and drops one entry: a table added twice stays
  // once.
  auto found = std::find_if(chain.tables.begin(), chain.tables.end(), [&](const auto& table) {
    return table.data() == entries.data() && table.size() == entries.size();
  });
  if (found != chain.tables.end()) chain.tables.erase(found);
}

std::optional<CString> CStringTable::Find(uint32_t id) {
  Chain& chain = TheChain();
  std::lock_guard lock(chain.mutex);
  for (const auto& table : chain.tables) {
    for (const StringTableEntry& entry : table) {
      // An entry with a null text counts as absent, and the search goes on.
      if (entry.id == id && entry.text != nullptr) return CString(entry.text);
    }
  }
  return std::nullopt;
}
