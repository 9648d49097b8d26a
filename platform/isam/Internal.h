#pragma once
// What the parts of the library share: the open handles, the process-wide
// lock, the error block and the statements on a store. Not for callers.

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "isam/Isam.h"
#include "isam/Layout.h"
#include "isam/Store.h"

namespace isam::detail {


inline constexpr int kNumberSpace = 32768;
inline constexpr int kSpareIndexNumbers = 4;  // room for permanent indexes added while open
inline constexpr size_t kMaxName = 199;
inline constexpr size_t kMaxFullName = 254;

struct IndexState {
  Bytes setPrefix;
  bool setActive = false;
  Bytes walkKey;  // key-only walk
  bool walkValid = false;
};

struct Handle {
  FileNumber number = -1;
  int block = 0;
  Store* store = nullptr;
  int64_t currentPos = 0;
  Bytes currentImage;
  bool hasCurrent = false;
  Bytes scratchKey, scratchBody;  // reused by the reads
  std::vector<std::pair<bool, Bytes>> scratchKeys;  // reused by the adds
  std::vector<IndexState> indexes;
};

// The process-wide transaction bracket. Its first written file carries the
// transaction on its own connection; every further file is attached to that
// connection, so that one commit settles them all.
struct Bracket {
  int depth = 0;
  bool failed = false;
  std::vector<Store*> stores;    // the carrier first
  std::vector<Store*> deferred;  // files whose last handle closed inside the bracket
};

struct Library {
  bool started = false;
  int nextNumber = 1;
  std::array<Handle*, kNumberSpace> byNumber{};
  std::vector<std::unique_ptr<Handle>> handles;
  Bracket bracket;
};

// The name of the file layer every connection opens with (OwnerOnlyVfs.cpp).
const char* OwnerOnlyVfs();

std::recursive_mutex& Mutex();
Library& Lib();
using Guard = std::lock_guard<std::recursive_mutex>;

// Keep a call's code in the calling thread's error block and hand it back.
Code Low(Code code);        // low-level calls
Code FileLevel(Code code);  // file-level calls (also the low-level error)
bool Started();
// For calls that answer a value: keep the code, answer the value.
template <class T>
T Failed(Code code, T value) {
  Low(code);
  return value;
}
template <class T>
T FailedFile(Code code, T value) {
  FileLevel(code);
  return value;
}

// Handles.
Handle* Lookup(FileNumber number, size_t& k);  // k: 0 data file, else index k
Handle* DataHandle(FileNumber number);
Handle* KeyHandle(FileNumber number, size_t& k);
Code AddHandle(Store* store, FileNumber& number);
void CloseHandle(Handle* h);
void SetCurrent(Handle& h, int64_t pos, Bytes& image);

// Statements.
// ---- statements ----

// Numbers of the statements kept per index: kind * 64 + index number.
// Statements of the record table use slot 0 of their kind.
enum StatementKind : uint32_t {
  kSelectBody = 1,
  kDeleteBody,
  kInsertBody,
  kUpdateBody,
  kWalk,  // three kinds: first, next, previous
  kSeekFirst = kWalk + 3  // the seek variants follow
};
constexpr uint32_t kIndexSlots = 64;

enum class Seek { kGreaterOrEqual, kGreater, kLessOrEqual, kLess, kFirst, kLast, kEqual };

// The key column of index n in the record table (its SQL index is x<n>).
std::string Column(size_t n);
bool FetchBody(Store& store, int64_t pos, Bytes& body, Code& code);
bool SeekKey(Store& store, size_t n, Seek seek, const Bytes& bound, Bytes& key, int64_t& pos, Bytes* body,
             Code& code);
bool StartsWith(const Bytes& key, const Bytes& prefix);
Code StepDone(sqlite3_stmt* stmt);
// Deletes a record; the highest position given out is kept, so it never
// returns (NextPositionSql is the position of a new record).
Code DeleteBody(Store& store, int64_t pos);
std::string NextPositionSql();

// Makes the store a part of the open bracket (once).
Code JoinBracket(Store& store);

// One write: its own transaction, or a part of the caller's bracket.
class WriteScope {
 public:
  explicit WriteScope(Store& store) : store_(store) {}
  Code Begin() {
    if (Lib().bracket.depth > 0) {
      own_ = false;
      return store_.InTransaction() ? kOk : JoinBracket(store_);
    }
    own_ = true;
    return store_.Exec("BEGIN IMMEDIATE");
  }
  // undone: a failed write that has already taken its own steps back.
  Code Finish(Code result, bool undone = false) {
    if (own_) {
      if (result != kOk) {
        store_.Exec("ROLLBACK");
        return result;
      }
      const Code code = store_.Exec("COMMIT");
      if (code != kOk) store_.Exec("ROLLBACK");
      return code;
    }
    if (result != kOk && !undone) Lib().bracket.failed = true;
    return result;
  }

 private:
  Store& store_;
  bool own_ = true;
};

}  // namespace isam::detail
