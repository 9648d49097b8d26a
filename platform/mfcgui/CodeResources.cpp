// The tables of numbered resources kept in code, one per kind.

#include "mfcgui/CodeResources.h"

#include <mutex>
#include <vector>

#include "mfcgui/ControlBars.h"
#include "mfcgui/DialogTemplate.h"

namespace {

// Keeps one mutex-guarded list of tables per resource kind, created on first use so that static
// registrations can add to it during program start. The list holds spans, not copies, so Find
// hands out a pointer into the caller's own table, which stays usable after the lock is released.
template <class Resource>
struct Tables {
  std::mutex mutex;
  std::vector<std::span<const Resource>> tables;
};

template <class Resource>
Tables<Resource>& TheTables() {
  static Tables<Resource> tables;
  return tables;
}

}  // namespace

template <class Resource>
void CCodeResources<Resource>::Add(std::span<const Resource> table) {
  Tables<Resource>& tables = TheTables<Resource>();
  const std::lock_guard<std::mutex> lock(tables.mutex);
  tables.tables.push_back(table);
}

template <class Resource>
void CCodeResources<Resource>::Remove(std::span<const Resource> table) {
  Tables<Resource>& tables = TheTables<Resource>();
  const std::lock_guard<std::mutex> lock(tables.mutex);
  // Matches by address and length, not by content; a table added twice loses both entries.
  std::erase_if(tables.tables, [&](const std::span<const Resource>& entry) {
    return entry.data() == table.data() && entry.size() == table.size();
  });
}

template <class Resource>
const Resource* CCodeResources<Resource>::Find(UINT id) {
  Tables<Resource>& tables = TheTables<Resource>();
  const std::lock_guard<std::mutex> lock(tables.mutex);
  // With an id in two tables, the one added earlier wins.
  for (const auto& table : tables.tables) {
    for (const Resource& resource : table) {
      if (resource.id == id) return &resource;
    }
  }
  return nullptr;
}

template class CCodeResources<DialogTemplate>;
template class CCodeResources<ToolBarTemplate>;
