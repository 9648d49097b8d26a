// Fences, decisions and undo rows of brackets over several files (Fence.h).
#include "isam/Fence.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "isam/Internal.h"

namespace isam::detail {
namespace {

// Far above SQLite's lock bytes (from 1 GiB on), never read or written.
constexpr off_t kFenceByte = 0x50000000;

constexpr const char* kFenceName = "fence";

// The id is spelled as two lower-case hex digits a byte, high half first: bytes 0x0a, 0xff give
// "bracket 0aff". WriteDecision, DropDecision and FindDecision must all build the name here, or
// one would miss the row of another.
std::string DecisionName(const BracketId& id) {
  static const char kHex[] = "0123456789abcdef";
  std::string name = "bracket ";
  for (uint8_t b : id) {
    name += kHex[b >> 4];
    name += kHex[b & 15];
  }
  return name;
}

// One statement, prepared, bound by the caller, stepped to its end.
class OneShot {
 public:
  OneShot(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~OneShot() { sqlite3_finalize(stmt_); }
  OneShot(const OneShot&) = delete;
  OneShot& operator=(const OneShot&) = delete;
  sqlite3_stmt* operator*() const { return stmt_; }
  bool Ok() const { return rc_ == SQLITE_OK; }
  // A failed prepare is handed back here in place of a step, so callers that go straight to Step
  // or Run still get the error.
  int Step() { return rc_ == SQLITE_OK ? sqlite3_step(stmt_) : rc_; }
  // A row counts as success just as the end of the statement does; anything else becomes a library
  // code.
  Code Run() {
    const int rc = Step();
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? kOk : Store::FromSqlite(rc);
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_OK;
};

// The SQL may hold several statements, as in MakeUndoTables and SettleFence; sqlite3_exec stops at
// the first that fails.
Code Exec(sqlite3* db, const char* sql) { return Store::FromSqlite(sqlite3_exec(db, sql, nullptr, nullptr, nullptr)); }

// The lock belongs to the open file description, not to the process, so two separate opens of the
// file in one process shut each other out as well. F_OFD_SETLK doesn't wait: false means the lock
// wasn't obtained. The braces zero l_pid, which this kind of lock requires.
bool Lock(int fd, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = kFenceByte;
  lock.l_len = 1;
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// Puts the old rows back: meta entries first (the layout among them), then
// the records, whose keys are made with the layout so restored.
Code Undo(sqlite3* db, Layout& restored, bool& restoredLayout) {
  {
    OneShot meta(db,
                 "SELECT name, present, value FROM undo_meta");
    OneShot put(db, "INSERT OR REPLACE INTO meta(name, value) VALUES(?1, ?2)");
    OneShot drop(db, "DELETE FROM meta WHERE name=?1");
    if (!meta.Ok() || !put.Ok() || !drop.Ok()) return kStorageError;
    int rc;
    while ((rc = meta.Step()) == SQLITE_ROW) {
      const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(*meta, 0));
      if (std::strcmp(name, "layout") == 0) restoredLayout = true;
      // An entry with present 0 didn't exist before the bracket, so undoing means deleting it;
      // otherwise its old value is written back.
      sqlite3_stmt* target = sqlite3_column_int(*meta, 1) != 0 ? *put : *drop;
      sqlite3_bind_text(target, 1, name, -1, SQLITE_TRANSIENT);
      if (target == *put) sqlite3_bind_value(target, 2, sqlite3_column_value(*meta, 2));
      const int step = sqlite3_step(target);
      // A statement must be reset before it can be bound again for the next row, also when the
      // step failed.
      sqlite3_reset(target);
      if (step != SQLITE_DONE) return Store::FromSqlite(step);
    }
    if (rc != SQLITE_DONE) return Store::FromSqlite(rc);
  }
  Layout layout;
  {
    // Read only after the meta entries are back: the old bodies have to be cut into keys by the
    // layout they were stored under.
    OneShot read(db, "SELECT value FROM meta WHERE name='layout'");
    if (read.Step() != SQLITE_ROW) return kNotOurFile;
    const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(*read, 0));
    if (!DecodeLayout(Bytes(data, data + sqlite3_column_bytes(*read, 0)), layout)) return kNotOurFile;
  }
  // The caller's layout is touched only when the bracket had changed it; restoredLayout tells
  // which case it was.
  if (restoredLayout) restored = layout;
  // Every position the bracket touched is cleared first, then only rows with present set return.
  // With undo rows for 5 (present 1) and 9 (present 0), both records go and 5 comes back with its
  // old body, while 9, added by the bracket, stays away.
  Code code = Exec(db, "DELETE FROM rec WHERE pos IN (SELECT pos FROM undo_rec)");
  if (code != kOk) return code;
  OneShot old(db, "SELECT pos, body FROM undo_rec WHERE present<>0");
  OneShot insert(db, InsertRecordSql(layout.indexes.size()).c_str());
  if (!old.Ok() || !insert.Ok()) return kStorageError;
  std::vector<std::pair<bool, Bytes>> keys;
  int rc;
  while ((rc = old.Step()) == SQLITE_ROW) {
    const auto* body = static_cast<const uint8_t*>(sqlite3_column_blob(*old, 1));
    const auto size = static_cast<size_t>(sqlite3_column_bytes(*old, 1));
    code = KeysOf(layout, body, size, keys);
    if (code != kOk) return code;
    BindRecord(*insert, body, size, keys);
    // The record returns to its old position, bound after the body and the keys: with three keys
    // it is parameter 5.
    sqlite3_bind_int64(*insert, static_cast<int>(keys.size()) + 2, sqlite3_column_int64(*old, 0));
    const int step = sqlite3_step(*insert);
    sqlite3_reset(*insert);
    if (step != SQLITE_DONE) return Store::FromSqlite(step);
  }
  return rc == SQLITE_DONE ? kOk : Store::FromSqlite(rc);
}

}  // namespace

BracketId NewBracketId() {
  static std::mt19937_64 random(std::random_device{}());
  BracketId id{};
  // Each pass copies 8 random bytes, so the size of an id has to be a multiple of 8.
  for (size_t i = 0; i < id.size(); i += 8) {
    const uint64_t r = random();
    std::memcpy(id.data() + i, &r, 8);
  }
  return id;
}

bool TryFenceLock(int fd) { return Lock(fd, F_WRLCK); }

Code FenceLock(int fd) {
  return FenceLockUntil(fd, std::chrono::steady_clock::now() + std::chrono::milliseconds(Store::LockWait()));
}

// Polls once a millisecond. The lock is tried before the clock is read, so a deadline already past
// still gets one attempt.
Code FenceLockUntil(int fd, std::chrono::steady_clock::time_point until) {
  while (!TryFenceLock(fd)) {
    if (std::chrono::steady_clock::now() >= until) return kFileLocked;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return kOk;
}

void FenceUnlock(int fd) { Lock(fd, F_UNLCK); }

// The value is the raw id followed directly by the coordinator's path, with no length between;
// ReadFence splits it at the fixed size of an id.
Code WriteFence(sqlite3* db, const BracketId& id, const std::string& coordinator) {
  Bytes value(id.begin(), id.end());
  value.insert(value.end(), coordinator.begin(), coordinator.end());
  OneShot put(db, "INSERT OR REPLACE INTO meta(name, value) VALUES('fence', ?1)");
  sqlite3_bind_blob(*put, 1, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
  return put.Run();
}

// The presence of the row is the decision; FindDecision never looks at the value 1.
Code WriteDecision(sqlite3* db, const BracketId& id) {
  OneShot put(db, "INSERT OR REPLACE INTO meta(name, value) VALUES(?1, 1)");
  // SQLITE_TRANSIENT makes SQLite copy the name, since the temporary string is gone before Run
  // steps the statement.
  sqlite3_bind_text(*put, 1, DecisionName(id).c_str(), -1, SQLITE_TRANSIENT);
  return put.Run();
}

// Deleting a decision that isn't there succeeds too.
Code DropDecision(sqlite3* db, const BracketId& id) {
  OneShot drop(db, "DELETE FROM meta WHERE name=?1");
  sqlite3_bind_text(*drop, 1, DecisionName(id).c_str(), -1, SQLITE_TRANSIENT);
  return drop.Run();
}

Code MakeUndoTables(sqlite3* db) {
  return Exec(db,
              "CREATE TABLE IF NOT EXISTS undo_rec(pos INTEGER PRIMARY KEY, present INTEGER NOT NULL, body BLOB);"
              "CREATE TABLE IF NOT EXISTS undo_meta(name TEXT PRIMARY KEY, present INTEGER NOT NULL, value BLOB)");
}

// Having no fence is no error: the result is kOk with present false, and id and coordinator stay
// as they were.
Code ReadFence(sqlite3* db, bool& present, BracketId& id, std::string& coordinator) {
  present = false;
  OneShot read(db, "SELECT value FROM meta WHERE name='fence'");
  const int rc = read.Step();
  if (rc == SQLITE_DONE) return kOk;
  if (rc != SQLITE_ROW) return Store::FromSqlite(rc);
  const auto* value = static_cast<const uint8_t*>(sqlite3_column_blob(*read, 0));
  const auto size = static_cast<size_t>(sqlite3_column_bytes(*read, 0));
  if (size < id.size()) return kNotOurFile;
  std::memcpy(id.data(), value, id.size());
  coordinator.assign(reinterpret_cast<const char*>(value) + id.size(), size - id.size());
  present = true;
  return kOk;
}

// Decided keeps the bracket's new rows; undecided puts the old ones back first. The undo rows are
// cleared last because Undo reads them. Run it inside a write transaction, as ResolveFence does,
// so that a failure halfway can be rolled back with the fence still standing.
Code SettleFence(sqlite3* db, bool decided, Layout& restored, bool& restoredLayout) {
  restoredLayout = false;
  Code code = kOk;
  if (!decided) code = Undo(db, restored, restoredLayout);
  if (code == kOk) code = Exec(db, "DELETE FROM meta WHERE name='fence'");
  // A file fenced by an older version of a bracket always has the tables.
  if (code == kOk) code = Exec(db, "DELETE FROM undo_rec; DELETE FROM undo_meta");
  return code;
}

// Whether the decision is there, as the connection reads the file.
Code FindDecision(sqlite3* db, const BracketId& id, bool& decided) {
  decided = false;
  const std::string decision = DecisionName(id);
  OneShot find(db, "SELECT 1 FROM meta WHERE name=?1");
  sqlite3_bind_text(*find, 1, decision.c_str(), -1, SQLITE_STATIC);
  const int rc = find.Step();
  decided = rc == SQLITE_ROW;
  return rc == SQLITE_ROW || rc == SQLITE_DONE ? kOk : Store::FromSqlite(rc);
}

// The caller should hold the write transaction, so that no decision can arrive between the look
// and the mark. There is a single 'undecided' row, so a later id replaces an earlier one.
Code SealOutcomeIn(sqlite3* coordinatorDb, const BracketId& id, bool& decided) {
  const Code code = FindDecision(coordinatorDb, id, decided);
  if (code != kOk || decided) return code;
  OneShot mark(coordinatorDb, "INSERT OR REPLACE INTO meta(name, value) VALUES('undecided', ?1)");
  sqlite3_bind_blob(*mark, 1, id.data(), static_cast<int>(id.size()), SQLITE_STATIC);
  return mark.Run();
}

Code SealOutcome(const std::string& coordinator, const BracketId& id, bool& decided, bool& heldHere) {
  decided = false;
  heldHere = false;
  struct stat st {};
  if (::stat(coordinator.c_str(), &st) != 0) return kOk;  // no coordinator: nothing was committed there
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(coordinator.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_close_v2(db);
    return kOk;
  }
  // A decision seen is published, so for good: no write needed. Else no
  // wait for the write lock: the caller holds a fence lock, which the
  // coordinator's writer may be waiting for; and when that writer is this
  // process, the mark waits until its write transaction ends.
  Code code = FindDecision(db, id, decided);
  if (code == kOk && !decided && WriteHeldHere(st.st_dev, st.st_ino)) {
    heldHere = true;
    code = kFileLocked;
  }
  // Has to come before BEGIN, as SQLite doesn't change this setting inside a transaction. FULL
  // syncs the mark to disk at COMMIT, before the caller undoes rows on the strength of it.
  if (code == kOk && !decided) code = Exec(db, "PRAGMA synchronous=FULL");
  if (code == kOk && !decided) code = Exec(db, "BEGIN IMMEDIATE");
  if (code == kOk && !decided) {
    // Looks again under the write lock: the writer may have committed its decision since the first
    // look, and then decided turns true and no mark is made.
    code = SealOutcomeIn(db, id, decided);
    if (code == kOk) code = Exec(db, "COMMIT");
    if (code != kOk) Exec(db, "ROLLBACK");
  }
  sqlite3_close_v2(db);
  // After an error false doesn't mean undecided; the code has to be checked first.
  if (code != kOk) decided = false;
  return code;
}

// Takes the fence lock, then the file's write lock, and reads the fence, asks the coordinator and
// settles in one transaction. The deadline is set once and covers all rounds together, not each
// one.
Code ResolveFence(sqlite3* db, int lockFd, Layout& restored, bool& restoredLayout, bool* heldHere) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(Store::LockWait());
  for (;;) {
    restoredLayout = false;
    Code code = FenceLockUntil(lockFd, until);
    if (code != kOk) return code;
    bool held = false;
    bool retry = false;  // the coordinator's writer is busy
    code = Exec(db, "BEGIN IMMEDIATE");
    if (code == kOk) {
      bool present = false, decided = false;
      BracketId id{};
      std::string coordinator;
      code = ReadFence(db, present, id, coordinator);
      if (code == kOk && present) {
        code = SealOutcome(coordinator, id, decided, held);
        // Only a busy writer elsewhere is worth another round. When this process holds the
        // coordinator's write lock, the caller gets kFileLocked at once and learns the reason
        // through heldHere.
        retry = code == kFileLocked && !held;
      }
      if (code == kOk && present) code = SettleFence(db, decided, restored, restoredLayout);
      if (code == kOk) code = Exec(db, "COMMIT");
      // Takes back a half-done undo together with the removal of the fence, so the next attempt
      // finds the fence and all undo rows again.
      if (code != kOk) Exec(db, "ROLLBACK");
    }
    // The fence lock is given back before any wait, so that the
    // coordinator's writer, should it wait for it, goes on.
    FenceUnlock(lockFd);
    if (retry && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    // The rollback also took back the restored layout, so the caller must not adopt what Undo put
    // in restored.
    if (code != kOk) restoredLayout = false;
    if (heldHere != nullptr) *heldHere = held;
    return code;
  }
}

}  // namespace isam::detail
