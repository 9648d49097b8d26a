#pragma once
// What the parts of the library share: the open handles, the process-wide
// lock, the error block and the statements on a store. Not for callers.

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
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
  Bytes setEnd;  // the least key above every key the prefix begins (see Reads.cpp)
  bool setActive = false;
  Bytes walkKey;  // key-only walk
  bool walkValid = false;
};

// A walk left open on a statement of the handle's own: while the file's read
// snapshot lasts (a lock bracket of the calling thread), the next step reads
// on from the row it stopped at instead of seeking again. Valid only while it
// last delivered the handle's current record (or key-walk key) and no write
// to the file came between (a write resets every cursor of the file).
struct Cursor {
  sqlite3_stmt* stmt = nullptr;  // stepped and not reset while live
  Store* store = nullptr;
  uint32_t walk = 0;     // which walk: see Reads.cpp
  uint64_t serial = 0;   // the serial of what it delivered last
  bool live = false;
  bool sameKey = false;  // still among the records of one key body (duplicates index)
  bool inSet = false;    // a set walk whose statement ends where the set ends
  Bytes body;            // that key body
};

struct Handle {
  FileNumber number = -1;
  int block = 0;
  Store* store = nullptr;
  int64_t currentPos = 0;
  Bytes currentImage;
  bool hasCurrent = false;
  uint64_t recordSerial = 0;  // grows with every new current record
  uint64_t keySerial = 0;     // grows with every key-only read that moves a key walk
  Bytes scratchKey, scratchBody;  // reused by the reads
  std::vector<std::pair<bool, Bytes>> scratchKeys;  // reused by the adds
  std::vector<IndexState> indexes;
  Cursor records, keys;
  std::unordered_map<uint32_t, sqlite3_stmt*> statements;  // the cursors' statements
};

// The process-wide transaction bracket: every file written in it carries its
// part in a write transaction of its own; the commit settles them together
// (Fence.h).
struct Bracket {
  int depth = 0;
  bool failed = false;
  std::vector<Store*> stores;    // the coordinator (first written) first
  std::vector<Store*> deferred;  // files whose last handle closed inside the bracket
  // Files whose fence, left by a dead bracket, waits for this bracket to end:
  // this bracket writes that bracket's coordinator (Fence.h).
  std::vector<std::pair<dev_t, ino_t>> unsettled;
};

struct Library {
  bool started = false;
  int nextNumber = 1;
  std::array<Handle*, kNumberSpace> byNumber{};
  std::vector<std::unique_ptr<Handle>> handles;
  Bracket bracket;
  std::vector<Store*> reading;  // stores with an open read snapshot
};

std::recursive_mutex& Mutex();
Library& Lib();

// The lock of one call: at its end, unless the thread holds a lock bracket,
// every read snapshot of the process ends.
class Guard {
 public:
  Guard();
  ~Guard();
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;

 private:
  bool locked_;
};
bool InLockBracket();
// Ends every read snapshot (and so every kept cursor) of the process.
void EndReads();
// A store began a snapshot (read or write): snapshots still held on other
// files whose data changed since they began are ended, so that no walk of
// this thread reads an older state of one file after a newer one of another.
void SnapshotBegan(Store& store);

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
void ReleaseCursor(Cursor& cursor);

// ---- statements ----

// Numbers of the statements kept per index: kind * 64 + index number.
// Statements of the record table use slot 0 of their kind.
enum StatementKind : uint32_t {
  kSelectBody = 1,
  kDeleteBody,
  kInsertBody,
  kUpdateBody,
  kCountRows,
  kSeekFirst  // the seek variants follow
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
// An empty bound is an empty blob, not NULL (which compares with nothing).
void BindBlob(sqlite3_stmt* stmt, int at, const uint8_t* data, size_t size);
// Deletes a record; the highest position given out is kept, so it never
// returns.
Code DeleteBody(Store& store, int64_t pos);

// A record's key bodies, one entry per index (absent when the key is null).
Code KeysOf(const Layout& layout, const uint8_t* record, size_t length, std::vector<std::pair<bool, Bytes>>& keys);
// Binds the body as ?1 and the keys as ?2, ?3, ... (NULL for a null key).
void BindRecord(sqlite3_stmt* stmt, const uint8_t* bytes, size_t size, const std::vector<std::pair<bool, Bytes>>& keys);
// INSERT INTO rec(body, k1, ..., kN, pos) for N indexes: body ?1, keys ?2.., position ?(N+2).
std::string InsertRecordSql(size_t count);

// Makes the store a part of the open bracket (once).
Code JoinBracket(Store& store);

// One write: its own transaction, or a part of the caller's bracket.
class WriteScope {
 public:
  explicit WriteScope(Store& store) : store_(store) {}
  Code Begin() {
    store_.ReleaseCursors();
    if (Lib().bracket.depth > 0) {
      own_ = false;
      return store_.Writing() ? kOk : JoinBracket(store_);
    }
    own_ = true;
    return store_.BeginWrite();
  }
  // undone: a failed write that has already taken its own steps back.
  Code Finish(Code result, bool undone = false) {
    if (own_) {
      if (result != kOk) {
        store_.Rollback();
        return result;
      }
      return store_.Commit();
    }
    if (result != kOk && !undone) Lib().bracket.failed = true;
    return result;
  }

 private:
  Store& store_;
  bool own_ = true;
};

}  // namespace isam::detail
