// Start and stop, the process-wide lock, the error block, read snapshots and
// the transaction bracket.
#include "isam/Fence.h"
#include "isam/Internal.h"
#include "mfc/ByteOrder.h"

namespace isam {
namespace detail {

// The lock and the library state live until the process ends and are never
// destroyed: a database object held in a static of its own may still close
// its files during exit, after every other static of this library is gone.
std::recursive_mutex& Mutex() {
  static auto* mutex = new std::recursive_mutex;
  return *mutex;
}

Library& Lib() {
  static auto* library = new Library;
  return *library;
}

struct ErrorBlock {
  unsigned char bytes[128] = {};
};
// Touched by every call: the library is linked, never loaded later, so the
// thread's own block is reached directly.
__attribute__((tls_model("initial-exec"))) thread_local ErrorBlock t_errors;
// Lock brackets (LockControl(2), transaction brackets) the thread holds.
__attribute__((tls_model("initial-exec"))) thread_local int t_lockDepth = 0;

void PutError(int offset, Code code) { byteimage::PutI16(t_errors.bytes + offset, code); }
Code Low(Code code) {
  PutError(kLowLevelErrorOffset, code);
  return code;
}
Code FileLevel(Code code) {
  PutError(kFileErrorOffset, code);
  PutError(kLowLevelErrorOffset, code);
  return code;
}

bool Started() { return Lib().started; }

// A thread inside a lock bracket owns the process-wide lock already.
Guard::Guard() : locked_(t_lockDepth == 0) {
  if (locked_) Mutex().lock();
}

Guard::~Guard() {
  if (!locked_) return;
  if (!Lib().reading.empty()) EndReads();
  Mutex().unlock();
}

bool InLockBracket() { return t_lockDepth > 0; }

void EndReads() {
  auto& reading = Lib().reading;
  while (!reading.empty()) reading.back()->EndRead();  // each leaves the list
}

void SnapshotBegan(Store& store) {
  auto& reading = Lib().reading;
  std::array<uint8_t, 96> now{};
  for (size_t i = 0; i < reading.size();) {
    Store* other = reading[i];
    if (other != &store &&
        (!other->SnapshotStampValid() || !other->ChangeStamp(now) || now != other->SnapshotStamp())) {
      other->EndRead();  // leaves the list
    } else {
      ++i;
    }
  }
}

Code JoinBracket(Store& store) {
  Bracket& b = Lib().bracket;
  Code code = store.BeginWrite();
  // Every file but the first keeps the old rows of what the bracket changes.
  if (code == kOk && !b.stores.empty()) code = store.StartUndo();
  if (code != kOk) {
    store.Rollback();
    return code;
  }
  b.stores.push_back(&store);
  return kOk;
}

}  // namespace detail

using namespace detail;

namespace {

// The owner of a bracket settles one of its fenced files: the bracket's part
// stays when it was decided, else the old rows come back. A fence that cannot
// go stays for the next connection that meets it (false).
bool SettleOwnFence(Store& store, bool decided) {
  bool settled = false;
  if (store.BeginWrite(false) == kOk) {
    Layout restored;
    bool restoredLayout = false;
    Code code = SettleFence(store.Db(), decided, restored, restoredLayout);
    if (code == kOk) code = store.Commit();
    if (code == kOk && restoredLayout) store.GetLayout() = restored;
    if (store.Writing()) store.Rollback();
    settled = code == kOk;
  }
  FenceUnlock(store.LockFd());
  return settled;
}

// A bracket over several files (Fence.h): the fenced parts, the
// coordinator's decision, then the fences dropped.
Code CommitTogether(const std::vector<Store*>& stores) {
  Store& coordinator = *stores.front();
  const BracketId id = NewBracketId();
  size_t fenced = 0;  // stores[1..fenced] committed their part with a fence
  Code code = kOk;
  for (size_t i = 1; i < stores.size() && code == kOk; ++i) {
    Store& part = *stores[i];
    code = FenceLock(part.LockFd());
    if (code == kOk) code = WriteFence(part.Db(), id, coordinator.AbsolutePath());
    if (code == kOk) code = part.Commit();
    if (code == kOk) {
      fenced = i;
    } else {
      FenceUnlock(part.LockFd());
    }
  }
  if (code == kOk) code = WriteDecision(coordinator.Db(), id);
  const bool decisionTried = code == kOk;
  if (code == kOk) code = coordinator.Commit();
  for (Store* store : stores) {
    if (store->Writing()) store->Rollback();
  }
  bool decided = code == kOk;
  // A commit of the decision that failed may still have reached the log
  // (Fence.h): the outcome is sealed before a fenced part is undone. When it
  // cannot be, the fences stay for whoever meets them next.
  bool sealed = true;
  if (!decided && decisionTried && fenced > 0) {
    sealed = coordinator.BeginWrite() == kOk && SealOutcomeIn(coordinator.Db(), id, decided) == kOk &&
             coordinator.Commit() == kOk;
    if (coordinator.Writing()) coordinator.Rollback();
    if (!sealed) decided = false;
    if (decided) code = kOk;
  }
  bool settled = true;
  for (size_t i = 1; i <= fenced; ++i) {
    if (sealed) {
      settled = SettleOwnFence(*stores[i], decided) && settled;
    } else {
      FenceUnlock(stores[i]->LockFd());
    }
  }
  // A decision left behind names no fence: its drop need not be synced. It
  // stays while a fence that names it does.
  if (decided && settled && coordinator.SetSynced(false) == kOk) {
    if (coordinator.BeginWrite() == kOk && (DropDecision(coordinator.Db(), id) != kOk || coordinator.Commit() != kOk)) {
      coordinator.Rollback();
    }
    coordinator.SetSynced(true);
  }
  return code;
}

// Commits (or rolls back) every file of the bracket.
Code EndBracket(bool commit) {
  Bracket& b = Lib().bracket;
  Code result = kOk;
  if (!commit || b.failed) {
    for (Store* store : b.stores) store->Rollback();
  } else if (b.stores.size() == 1) {
    result = b.stores.front()->Commit();
  } else if (!b.stores.empty()) {
    result = CommitTogether(b.stores);
  }
  if (commit && b.failed) result = kTransactionAborted;
  b.stores.clear();
  b.failed = false;
  // Fences this bracket kept from being settled are settled now that its
  // write transactions are over.
  const auto unsettled = std::move(b.unsettled);
  b.unsettled.clear();
  for (const auto& [device, inode] : unsettled) {
    if (Store* store = Store::Opened(device, inode); store != nullptr && store->BeginRead() == kOk) store->EndRead();
  }
  for (Store* store : b.deferred) Store::Release(store);
  b.deferred.clear();
  return result;
}

}  // namespace

// ---- session ----

Code Start(short, short, short, short, short, short, short, short) {
  Guard guard;
  Lib().started = true;
  return FileLevel(kOk);
}

void Stop() {
  Guard guard;
  Library& lib = Lib();
  if (lib.bracket.depth > 0) EndBracket(false);
  EndReads();
  while (!lib.handles.empty()) CloseHandle(lib.handles.back().get());
  lib.started = false;
}

// The thread owns the lock while its depth is above 0: only the outermost
// bracket takes and gives back the lock itself.
void LockControl(short mode) {
  if (mode == 2) {
    if (t_lockDepth == 0) Mutex().lock();
    ++t_lockDepth;
  } else if (mode == 0 && t_lockDepth > 0) {
    if (--t_lockDepth > 0) return;
    // The outermost release ends the snapshots the bracket's reads kept.
    EndReads();
    Mutex().unlock();
  }
}

void SetLockWait(int milliseconds) {
  Guard guard;
  Store::SetLockWait(milliseconds);
}

void* CurrentInstance() { return &t_errors; }

const unsigned char* StateBlock(void* instance) {
  return instance == nullptr ? nullptr : static_cast<ErrorBlock*>(instance)->bytes;
}

short LastFileError() {
  return byteimage::GetI16(t_errors.bytes + kFileErrorOffset);
}

short LastLowLevelError() {
  return byteimage::GetI16(t_errors.bytes + kLowLevelErrorOffset);
}

Code BeginTransaction() {
  LockControl(2);  // held until the bracket ends
  if (!Started()) {
    LockControl(0);
    return Low(kNotStarted);
  }
  ++Lib().bracket.depth;
  return Low(kOk);
}

namespace {
Code LeaveBracket(bool commit) {
  Guard guard;
  Bracket& b = Lib().bracket;
  if (b.depth == 0 || t_lockDepth == 0) return Low(kNoTransaction);
  Code code = kOk;
  if (--b.depth == 0) {
    code = EndBracket(commit);
  } else if (!commit) {
    b.failed = true;
  }
  LockControl(0);
  return Low(code);
}
}  // namespace

Code CommitTransaction() { return LeaveBracket(true); }
Code AbortTransaction() { return LeaveBracket(false); }

}  // namespace isam
