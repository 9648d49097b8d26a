#include "mill/MillConfigStore.h"

#include <mutex>

namespace tornvik {

namespace {
std::mutex g_storeMutex;
std::shared_ptr<CMillConfigStore> g_defaultStore;
}  // namespace

std::shared_ptr<CMillConfigStore> DefaultMillConfigStore() {
  std::lock_guard<std::mutex> lock(g_storeMutex);
  return g_defaultStore;
}

void SetDefaultMillConfigStore(std::shared_ptr<CMillConfigStore> store) {
  std::lock_guard<std::mutex> lock(g_storeMutex);
  g_defaultStore = std::move(store);
}

}  // namespace tornvik
