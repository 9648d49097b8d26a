#pragma once
// Who watches the batch. The workstation's frame, views and forms implement
// these interfaces and register with the batch controller; they are told
// when the batch or the configuration changes, may veto a batch operation,
// and find each other for drag and drop.
//
// CBatchObserverList keeps two lists in registration order, neither owning
// its observers: batch observers (which also hear of configuration changes)
// and configuration observers. Every observer removes itself before it is
// destroyed.
//
// Walks: every notification and question walks its list in order. An
// observer may remove itself, or any other observer, during a call: a
// removed observer is not called from then on, and the lists close their
// gaps once the outermost walk has ended. An observer added during a walk
// is called by that walk too (it is at the end of the list).

#include <cstddef>
#include <cstdint>
#include <vector>

class CBasePackedSheet;
class CBatchedSheetsController;

class CConfigurationObserver {
 public:
  virtual ~CConfigurationObserver();
  virtual void OnConfigurationChanged() {}
  virtual void OnStatusChanged() {}

 protected:
  CConfigurationObserver() = default;
  CConfigurationObserver(const CConfigurationObserver&) = default;
  CConfigurationObserver& operator=(const CConfigurationObserver&) = default;
};

class CBatchObserver : public CConfigurationObserver {
 public:
  ~CBatchObserver() override;
  virtual void OnNotify(int32_t first, int32_t second);
  // The batch changed; sender is the observer that changed it, or null.
  virtual void OnBatchChanged(CBatchObserver* sender);
  // An observer that handles the request answers non-null.
  virtual CBatchObserver* QueryHandler(int32_t first, int32_t second);
  // True stops a batch operation (a form with edits not yet applied).
  virtual bool VetoBatchOperation();
  // The screen point lies in this observer's window (and it is not the
  // sender): non-null.
  virtual CBatchObserver* HitTest(CBatchObserver* sender, int x, int y);
  // The batch tree view answers non-null.
  virtual CBatchObserver* GetBatchView(CBatchObserver* sender);
  // A sheet was dropped on this observer's window; non-null when taken.
  virtual CBatchObserver* OnDrop(CBatchObserver* sender, CBasePackedSheet* sheet);
};

// The base of the views and forms that watch the batch.
class CBatchSheetObserver : public CBatchObserver {
 public:
  ~CBatchSheetObserver() override;
  // Rebuilds the batch after a settings change made by this observer: it
  // leaves the batch observers, the process-wide controller rebuilds, it
  // registers again (now last) and every batch observer hears of the change
  // with this one as sender. So this observer gets no configuration notice
  // of its own rebuild.
  void RebuildBatch();
  // The same with a given controller.
  void RebuildBatch(CBatchedSheetsController& controller);
};

class CBatchObserverList {
 public:
  CBatchObserverList();
  virtual ~CBatchObserverList();
  CBatchObserverList(const CBatchObserverList&) = delete;
  CBatchObserverList& operator=(const CBatchObserverList&) = delete;

  // Each appends the observer unless it is already listed.
  virtual void AddConfigObserver(CConfigurationObserver* observer);
  virtual void RemoveConfigObserver(CConfigurationObserver* observer);
  virtual void AddBatchObserver(CBatchObserver* observer);
  virtual void RemoveBatchObserver(CBatchObserver* observer);
  virtual void NotifyObservers(int32_t first, int32_t second);
  virtual void NotifyBatchChanged(CBatchObserver* sender);
  // OnConfigurationChanged on every batch observer, then on every
  // configuration observer.
  virtual void ConfigurationChanged();
  // Asks the batch observers in order; the first veto ends the question.
  virtual bool AnyObserverVetoes();
  // The first batch observer that answers (not its answer); null when none.
  virtual CBatchObserver* FindDropTarget(CBatchObserver* sender, int x, int y);
  virtual CBatchObserver* FindBatchView(CBatchObserver* sender);
  virtual CBatchObserver* FindHandler(int32_t first, int32_t second);
  // The notices of ConfigurationChanged without anything else.
  virtual void NotifyConfigurationChanged();

  int GetBatchObserverCount() const;
  int GetConfigObserverCount() const;
  // The batch observer at the index in registration order; null outside.
  CBatchObserver* GetBatchObserver(int index) const;

 private:
  // A registration-ordered list of observers that tolerates removal during
  // a walk: removed entries become empty slots until no walk is running.
  template <class T>
  class Registry {
   public:
    bool Add(T* observer);
    void Remove(T* observer);
    // Calls visit(observer) for each listed observer until it answers true;
    // answers that observer, or null.
    template <class Visit>
    T* FindFirst(Visit visit);
    template <class Visit>
    void ForEach(Visit visit) {
      FindFirst([&](T* observer) {
        visit(observer);
        return false;
      });
    }
    int Count() const;
    T* At(int index) const;

   private:
    std::vector<T*> m_entries;  // null: removed during a walk
    int m_nWalks = 0;
  };

  Registry<CBatchObserver> m_batchObservers;
  Registry<CConfigurationObserver> m_configObservers;
};
