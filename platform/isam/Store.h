#pragma once
// One data file as an SQLite database in WAL mode, shared by every handle of
// this process that has the pair open. The store also holds the pair's open
// lock: a shared or exclusive flock on the data file, which other processes
// respect, and a holder count for the handles of this process.
//
// Tables: meta(name, value) with the layout; rec(pos, body, k1, k2, ...)
// with the records (pos is the 32-bit record position) and, per index N, the
// record's key body in column k<N> (NULL for a null key) under the SQL index
// x<N> (unique for a unique index). Keys compare bytewise; duplicates order
// by position. undo_rec and undo_meta hold the old rows of a file while a
// bracket over several files commits (Fence.h).
//
// Transactions: every read runs in a snapshot that the store opens with its
// first statement and keeps until the call ends, or while the calling thread
// holds a lock bracket (walks then step kept cursors); every write runs in a
// write transaction, which ends the file's read snapshot first.

#include <sqlite3.h>
#include <sys/types.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "isam/Layout.h"

namespace isam::detail {

struct Cursor;

class Store {
 public:
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // Opens the data file at a mapped path; kFileNotFound when it is missing
  // (or empty: a create that never finished), kFileLocked when the requested
  // access conflicts with a holder here or in another process.
  static Code Open(const std::string& path, bool exclusive, Store*& out);
  // Creates the data file (never over one that holds data) and opens it.
  static Code Create(const std::string& path, const Layout& layout, bool exclusive, Store*& out);
  // The handle gives its hold up; the last one closes the database.
  static void Release(Store* store);
  // The store of this process on the file with that identity, if any.
  static Store* Opened(dev_t device, ino_t inode);
  dev_t Device() const { return device_; }
  ino_t Inode() const { return inode_; }

  const std::string& Path() const { return path_; }
  // The data file's absolute path, as other processes find it.
  const std::string& AbsolutePath() const { return absolutePath_; }
  std::string Folder() const;
  Layout& GetLayout() { return layout_; }
  bool Exclusive() const { return exclusive_; }
  sqlite3* Db() const { return db_; }
  int LockFd() const { return lockFd_; }

  // A cached statement, reset; null when it cannot be prepared.
  sqlite3_stmt* Statement(const std::string& sql);
  // The same, found by a number of the caller's; the text is built only the
  // first time.
  template <class BuildSql>
  sqlite3_stmt* Statement(uint32_t id, BuildSql build) {
    auto it = byId_.find(id);
    if (it != byId_.end()) {
      sqlite3_reset(it->second);
      return it->second;
    }
    sqlite3_stmt* stmt = Statement(build());
    if (stmt != nullptr) byId_.emplace(id, stmt);
    return stmt;
  }
  Code Exec(const char* sql);
  Code SaveLayout();
  // Makes the key column of index n (1-based) with its SQL index, when missing.
  Code EnsureKeyColumn(size_t n);
  Code AddKeyColumn(size_t n);
  Code CreateKeyIndex(size_t n);
  Code DropKeyIndex(size_t n);
  // Sets every record's key of index n anew from the record.
  Code FillKeyColumn(size_t n);

  // ---- transactions
  // Opens the read snapshot (once; a write transaction serves as one). A
  // file fenced by a bracket of another connection is settled first.
  Code BeginRead();
  // Ends the read snapshot: every kept cursor on the file is reset.
  void EndRead();
  // Resets the kept cursors only (a write is about to change the file).
  void ReleaseCursors();
  void AddCursor(Cursor* cursor);
  void DropCursor(Cursor* cursor);
  // Opens a write transaction (BEGIN IMMEDIATE), waiting for other writers
  // up to the lock wait; a file fenced by another connection's bracket is
  // settled first (unless the caller owns the fence).
  Code BeginWrite(bool settleFence = true);
  // Commits the write transaction.
  Code Commit();
  // Whether the commits from now on are synced (FULL, the default) or may be
  // lost at a power cut, never half made (NORMAL). Outside a transaction.
  Code SetSynced(bool synced);
  void Rollback();
  bool Writing() const { return state_ == State::kWrite; }
  bool Reading() const { return state_ == State::kRead; }

  // ---- brackets over several files (Fence.cpp)
  // From now until the transaction ends, the old row of every record and
  // meta entry the file changes is kept in its undo tables.
  Code StartUndo();
  bool Undoing() const { return undoing_; }
  Code KeepOldRecord(int64_t pos);
  Code KeepOldMeta(const char* name);
  // The position the next added record takes; counted in memory while the
  // write transaction lasts.
  Code NextPosition(int64_t& pos);

  // The file's WAL-index header as last written by any connection; false
  // when it cannot be read. It changes with every commit to the file.
  bool ChangeStamp(std::array<uint8_t, 96>& stamp);
  // The stamp taken when the read snapshot began.
  const std::array<uint8_t, 96>& SnapshotStamp() const { return snapshotStamp_; }
  bool SnapshotStampValid() const { return snapshotStampValid_; }

  // A hold of the bracket on a file whose last handle closed inside it.
  void Hold() { ++holders_; }

  static Code FromSqlite(int rc);
  // The lock wait of every connection opened from now on, and of the open ones.
  static void SetLockWait(int milliseconds);
  static int LockWait();

 private:
  enum class State { kNone, kRead, kWrite };
  Store() = default;
  Code Connect();
  Code LoadLayout();
  Code Step(sqlite3_stmt* stmt);
  // Steps the fence probe; fenced tells whether a bracket's fence is there.
  Code ProbeFence(bool& fenced, bool keep);
  // Settles a fence left by another connection's bracket; reloads the layout
  // when the undo restored it. A fence that waits for this process's own
  // bracket to end is settled when it ends.
  Code SettleForeignFence();
  void SetWriting(bool writing);

  std::string path_;
  std::string absolutePath_;
  sqlite3* db_ = nullptr;
  Layout layout_;
  std::map<std::string, sqlite3_stmt*> bySql_;
  std::unordered_map<uint32_t, sqlite3_stmt*> byId_;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* probe_ = nullptr;  // the fence probe; held stepped as the read snapshot
  State state_ = State::kNone;
  std::vector<Cursor*> cursors_;
  bool undoing_ = false;
  bool undoTablesMade_ = false;
  int64_t nextPos_ = 0;  // 0: not counted yet in this write transaction
  std::array<uint8_t, 96> snapshotStamp_{};
  bool snapshotStampValid_ = false;
  const volatile uint8_t* shm_ = nullptr;  // SQLite's mapping of the shared memory
  int lockFd_ = -1;
  int holders_ = 0;
  bool exclusive_ = false;
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

// The descriptor of a data file shared by the stores and copy holds of this
// process: HoldDescriptor takes fd over and answers the file's descriptor in
// use; DropDescriptor gives one hold back (the last closes every descriptor
// of the file); OpenDescriptor opens the file for reading and writing and
// holds it (-1 with errno on failure).
int HoldDescriptor(int fd, dev_t device, ino_t inode);
void DropDescriptor(dev_t device, ino_t inode);
int OpenDescriptor(const std::string& path, dev_t& device, ino_t& inode);

// Write transactions this process holds on data files (stores and copy
// holds), by the file's identity: NoteWriteHold counts one up or down.
void NoteWriteHold(dev_t device, ino_t inode, int change);
bool WriteHeldHere(dev_t device, ino_t inode);

// Writes (or rewrites) the small marker file of an index file.
Code WriteMarker(const std::string& path, const std::string& dataName);

}  // namespace isam::detail
