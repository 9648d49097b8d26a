// Start and stop, the process-wide lock, the error block and the transaction bracket.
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
thread_local ErrorBlock t_errors;
thread_local int t_lockDepth = 0;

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

Code JoinBracket(Store& store) {
  Bracket& b = Lib().bracket;
  Code code = kOk;
  if (b.stores.empty()) {
    code = store.Exec("BEGIN IMMEDIATE");
  } else {
    std::string schema(1, 'b');
    schema += std::to_string(b.stores.size());
    code = store.AttachTo(*b.stores.front(), schema);
  }
  if (code == kOk) b.stores.push_back(&store);
  return code;
}

}  // namespace detail

using namespace detail;

namespace {

// One commit (or rollback) on the carrier's connection settles every file of
// the bracket. With two or more files SQLite writes a super-journal beside
// the carrier and names it in each file's journal: after a crash, whoever
// next reads a file rolls its journal back while that super-journal exists
// and drops it once the super-journal is gone, so the files keep the bracket
// together or not at all.
Code EndBracket(bool commit) {
  Bracket& b = Lib().bracket;
  Code result = kOk;
  if (!b.stores.empty()) {
    Store* carrier = b.stores.front();
    if (commit && !b.failed) {
      result = carrier->Exec("COMMIT");
      if (result != kOk) carrier->Exec("ROLLBACK");
    } else {
      carrier->Exec("ROLLBACK");
    }
    for (size_t i = 1; i < b.stores.size(); ++i) b.stores[i]->Detach();
  }
  if (commit && b.failed) result = kTransactionAborted;
  b.stores.clear();
  b.failed = false;
  for (Store* store : b.deferred) Store::Release(store);
  b.deferred.clear();
  return result;
}

}  // namespace

// ---- session ----

Code Start(short, short, short, short, short, short, short, short) {
  Guard guard(Mutex());
  Lib().started = true;
  return FileLevel(kOk);
}

void Stop() {
  Guard guard(Mutex());
  Library& lib = Lib();
  if (lib.bracket.depth > 0) EndBracket(false);
  while (!lib.handles.empty()) CloseHandle(lib.handles.back().get());
  lib.started = false;
}

void LockControl(short mode) {
  if (mode == 2) {
    Mutex().lock();
    ++t_lockDepth;
  } else if (mode == 0 && t_lockDepth > 0) {
    --t_lockDepth;
    Mutex().unlock();
  }
}

void SetLockWait(int milliseconds) {
  Guard guard(Mutex());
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
  Mutex().lock();  // held until the bracket ends
  ++t_lockDepth;
  if (!Started()) {
    --t_lockDepth;
    Mutex().unlock();
    return Low(kNotStarted);
  }
  ++Lib().bracket.depth;
  return Low(kOk);
}

namespace {
Code LeaveBracket(bool commit) {
  Guard guard(Mutex());
  Bracket& b = Lib().bracket;
  if (b.depth == 0 || t_lockDepth == 0) return Low(kNoTransaction);
  Code code = kOk;
  if (--b.depth == 0) {
    code = EndBracket(commit);
  } else if (!commit) {
    b.failed = true;
  }
  --t_lockDepth;
  Mutex().unlock();
  return Low(code);
}
}  // namespace

Code CommitTransaction() { return LeaveBracket(true); }
Code AbortTransaction() { return LeaveBracket(false); }

}  // namespace isam
