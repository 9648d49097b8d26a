/*
 * Supplies the neutral answers of the observer interfaces and the lists that carry notices and
 * questions to them. Both kinds of call go through Registry::FindFirst: a question stops at the
 * first observer that answers, while a notice uses a visitor that never does. That shared walk
 * lets observers come and go during a call, because removal only blanks a slot until the last
 * running walk has ended.
 */
#include "engine/batch/BatchObservers.h"

#include <algorithm>

#include "engine/batch/BatchedSheetsController.h"

CConfigurationObserver::~CConfigurationObserver() = default;

// ---- CBatchObserver: by default nobody answers --------------------------------------

CBatchObserver::~CBatchObserver() = default;

void CBatchObserver::OnNotify(int32_t, int32_t) {}

void CBatchObserver::OnBatchChanged(CBatchObserver*) {}

CBatchObserver* CBatchObserver::QueryHandler(int32_t, int32_t) { return nullptr; }

bool CBatchObserver::VetoBatchOperation() { return false; }

CBatchObserver* CBatchObserver::HitTest(CBatchObserver*, int, int) { return nullptr; }

CBatchObserver* CBatchObserver::GetBatchView(CBatchObserver*) { return nullptr; }

CBatchObserver* CBatchObserver::OnDrop(CBatchObserver*, CBasePackedSheet*) { return nullptr; }

// ---- CBatchSheetObserver ----------------------------------------------------------

CBatchSheetObserver::~CBatchSheetObserver() = default;

void CBatchSheetObserver::RebuildBatch() { RebuildBatch(CBatchedSheetsController::GetReference()); }

// The order matters: the observer leaves first, so the configuration notice passes it by, and it
// is back in the list before the batch notice, which therefore reaches it too.
void CBatchSheetObserver::RebuildBatch(CBatchedSheetsController& controller) {
  controller.RemoveBatchObserver(this);
  controller.ConfigurationChanged();
  controller.AddBatchObserver(this);
  controller.NotifyBatchChanged(this);
}

// ---- the registry -------------------------------------------------------------------

template <class T>
bool CBatchObserverList::Registry<T>::Add(T* observer) {
  // Refuses null, which marks an emptied slot, and duplicates, which would be called twice in one
  // walk.
  if (observer == nullptr || std::find(m_entries.begin(), m_entries.end(), observer) != m_entries.end()) return false;
  m_entries.push_back(observer);
  return true;
}

template <class T>
void CBatchObserverList::Registry<T>::Remove(T* observer) {
  auto found = std::find(m_entries.begin(), m_entries.end(), observer);
  // The null test is needed as well: during a walk a search for null could find an emptied slot.
  if (observer == nullptr || found == m_entries.end()) return;
  // With A, B and C listed, A may remove B while it is being called. Erasing would move C into B's
  // place and the walk, going on by index, could skip an observer; a blanked slot leaves C at
  // index 2.
  if (m_nWalks > 0) {
    *found = nullptr;  // a walk is running: keep the places of the others
  } else {
    m_entries.erase(found);
  }
}

template <class T>
template <class Visit>
T* CBatchObserverList::Registry<T>::FindFirst(Visit visit) {
  // Counts the walks, which may be nested when an observer sends a notice of its own. The
  // destructor also runs on the early return and on an exception, and only the outermost walk
  // closes the gaps.
  struct WalkGuard {
    Registry& registry;
    explicit WalkGuard(Registry& r) : registry(r) { ++registry.m_nWalks; }
    ~WalkGuard() {
      if (--registry.m_nWalks == 0) {
        registry.m_entries.erase(std::remove(registry.m_entries.begin(), registry.m_entries.end(), nullptr),
                                 registry.m_entries.end());
      }
    }
  } guard(*this);
  // By index: the list may grow during a call, and removed entries stay as
  // empty slots until the walk ends.
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    // Copied out of the vector, since an observer added during the call may move the storage.
    T* observer = m_entries[i];
    if (observer != nullptr && visit(observer)) return observer;
  }
  return nullptr;
}

template <class T>
int CBatchObserverList::Registry<T>::Count() const {
  return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(), [](T* o) { return o != nullptr; }));
}

template <class T>
T* CBatchObserverList::Registry<T>::At(int index) const {
  // The index counts listed observers, not slots: with A, an empty slot and B, index 1 answers B.
  // A negative index never reaches 0 and so ends in null.
  for (T* observer : m_entries) {
    if (observer != nullptr && index-- == 0) return observer;
  }
  return nullptr;
}

// ---- CBatchObserverList -------------------------------------------------------------

CBatchObserverList::CBatchObserverList() = default;

CBatchObserverList::~CBatchObserverList() = default;

void CBatchObserverList::AddConfigObserver(CConfigurationObserver* observer) { m_configObservers.Add(observer); }

void CBatchObserverList::RemoveConfigObserver(CConfigurationObserver* observer) {
  m_configObservers.Remove(observer);
}

void CBatchObserverList::AddBatchObserver(CBatchObserver* observer) { m_batchObservers.Add(observer); }

void CBatchObserverList::RemoveBatchObserver(CBatchObserver* observer) { m_batchObservers.Remove(observer); }

void CBatchObserverList::NotifyObservers(int32_t first, int32_t second) {
  m_batchObservers.ForEach([&](CBatchObserver* observer) { observer->OnNotify(first, second); });
}

void CBatchObserverList::NotifyBatchChanged(CBatchObserver* sender) {
  m_batchObservers.ForEach([&](CBatchObserver* observer) { observer->OnBatchChanged(sender); });
}

// An observer registered in both lists is told twice, once by each walk.
void CBatchObserverList::ConfigurationChanged() {
  m_batchObservers.ForEach([](CBatchObserver* observer) { observer->OnConfigurationChanged(); });
  m_configObservers.ForEach([](CConfigurationObserver* observer) { observer->OnConfigurationChanged(); });
}

bool CBatchObserverList::AnyObserverVetoes() {
  return m_batchObservers.FindFirst([](CBatchObserver* observer) { return observer->VetoBatchOperation(); }) !=
         nullptr;
}

CBatchObserver* CBatchObserverList::FindDropTarget(CBatchObserver* sender, int x, int y) {
  // The visitor only tests the answer for null; what is returned is the observer that gave it.
  return m_batchObservers.FindFirst(
      [&](CBatchObserver* observer) { return observer->HitTest(sender, x, y) != nullptr; });
}

CBatchObserver* CBatchObserverList::FindBatchView(CBatchObserver* sender) {
  return m_batchObservers.FindFirst(
      [&](CBatchObserver* observer) { return observer->GetBatchView(sender) != nullptr; });
}

CBatchObserver* CBatchObserverList::FindHandler(int32_t first, int32_t second) {
  return m_batchObservers.FindFirst(
      [&](CBatchObserver* observer) { return observer->QueryHandler(first, second) != nullptr; });
}

// The qualified name bypasses the virtual call, so an override of ConfigurationChanged in a
// derived class does not run.
void CBatchObserverList::NotifyConfigurationChanged() { CBatchObserverList::ConfigurationChanged(); }

int CBatchObserverList::GetBatchObserverCount() const { return m_batchObservers.Count(); }

int CBatchObserverList::GetConfigObserverCount() const { return m_configObservers.Count(); }

CBatchObserver* CBatchObserverList::GetBatchObserver(int index) const { return m_batchObservers.At(index); }
