/*
 * Keeps one process-wide default store behind a mutex, built on first request unless one was set
 * before.
 */
#include "mill/MillConfigStore.h"

#include <mutex>

#include "mill/ConfigFolderMillConfigStore.h"

namespace tornvik {

namespace {
std::mutex g_storeMutex;
std::shared_ptr<CMillConfigStore> g_defaultStore;
// Kept apart from the pointer because a null store is a valid choice and must not be rebuilt.
bool g_storeChosen = false;
}  // namespace

std::shared_ptr<CMillConfigStore> DefaultMillConfigStore() {
  std::lock_guard<std::mutex> lock(g_storeMutex);
  if (!g_storeChosen) {
    g_defaultStore = std::make_shared<CConfigFolderMillConfigStore>(kMillConfigFolder);
    g_storeChosen = true;
  }
  return g_defaultStore;
}

void SetDefaultMillConfigStore(std::shared_ptr<CMillConfigStore> store) {
  std::lock_guard<std::mutex> lock(g_storeMutex);
  g_defaultStore = std::move(store);
  g_storeChosen = true;
}

}  // namespace tornvik
