#include "isam/Store.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "isam/Fence.h"
#include "isam/Internal.h"

namespace isam::detail {
namespace {

// Stores of this process by the data file's identity; never destroyed, for
// the same reason as the library state.
std::map<std::pair<dev_t, ino_t>, Store*>& Registry() {
  static auto* registry = new std::map<std::pair<dev_t, ino_t>, Store*>;
  return *registry;
}

int g_lockWaitMs = 10000;

// Descriptors of data files by the file's identity. Closing any descriptor
// of a file drops every POSIX lock this process holds on it, SQLite's among
// them (its connections keep one on the data file while they use the
// write-ahead log), so a descriptor of ours is closed only once nothing of
// ours that has a connection on the file is left: stores and copy holds
// count their holds, and every descriptor opened for a counted file stays
// open with it.
struct Descriptors {
  std::vector<int> fds;  // the first is the one in use
  int holds = 0;
};

std::map<std::pair<dev_t, ino_t>, Descriptors>& OpenDescriptors() {
  static auto* descriptors = new std::map<std::pair<dev_t, ino_t>, Descriptors>;
  return *descriptors;
}

std::map<std::pair<dev_t, ino_t>, int>& WriteHolds() {
  static auto* holds = new std::map<std::pair<dev_t, ino_t>, int>;
  return *holds;
}

// The shared memory of a database in WAL mode begins with the two copies of
// the WAL-index header (96 bytes), which every commit rewrites.
constexpr size_t kShmHeader = 96;

bool ReadIdentity(int fd, dev_t& device, ino_t& inode) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return false;
  device = st.st_dev;
  inode = st.st_ino;
  return true;
}

}  // namespace

int HoldDescriptor(int fd, dev_t device, ino_t inode) {
  Descriptors& d = OpenDescriptors()[{device, inode}];
  d.fds.push_back(fd);
  ++d.holds;
  return d.fds.front();
}

void DropDescriptor(dev_t device, ino_t inode) {
  auto found = OpenDescriptors().find({device, inode});
  if (found == OpenDescriptors().end() || --found->second.holds > 0) return;
  for (int fd : found->second.fds) ::close(fd);
  OpenDescriptors().erase(found);
}

int OpenDescriptor(const std::string& path, dev_t& device, ino_t& inode) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return -1;
  if (!ReadIdentity(fd, device, inode)) {
    ::close(fd);  // a file of no connection of ours: it has no identity to share
    errno = EIO;
    return -1;
  }
  return HoldDescriptor(fd, device, inode);
}

void NoteWriteHold(dev_t device, ino_t inode, int change) {
  auto& holds = WriteHolds();
  if ((holds[{device, inode}] += change) <= 0) holds.erase({device, inode});
}

bool WriteHeldHere(dev_t device, ino_t inode) { return WriteHolds().count({device, inode}) != 0; }

Code Store::FromSqlite(int rc) {
  switch (rc & 0xff) {
    case SQLITE_OK:
    case SQLITE_DONE:
    case SQLITE_ROW:
      return kOk;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return kFileLocked;
    case SQLITE_CONSTRAINT:
      return kDuplicateKey;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return kNotOurFile;
    default:
      return kStorageError;
  }
}

void Store::SetLockWait(int milliseconds) {
  g_lockWaitMs = milliseconds < 0 ? 0 : milliseconds;
  for (const auto& [identity, store] : Registry()) sqlite3_busy_timeout(store->db_, g_lockWaitMs);
}

int Store::LockWait() { return g_lockWaitMs; }

Code WriteMarker(const std::string& path, const std::string& dataName) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return errno == ENOENT ? kFileNotFound : kStorageError;
  const std::string text = "index file of " + dataName + "; the keys are kept in the data file\n";
  const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return ok ? kOk : kStorageError;
}

Store::~Store() {
  EndRead();
  if (state_ == State::kWrite) NoteWriteHold(device_, inode_, -1);
  for (auto& [sql, stmt] : bySql_) sqlite3_finalize(stmt);
  for (sqlite3_stmt* stmt : {begin_, commit_, rollback_, probe_}) sqlite3_finalize(stmt);
  if (db_ != nullptr) sqlite3_close_v2(db_);
  // The lock descriptor goes last, once no connection of this store uses
  // the file; a copy hold may still share it.
  if (lockFd_ >= 0) {
    ::flock(lockFd_, LOCK_UN);
    DropDescriptor(device_, inode_);
  }
}

std::string Store::Folder() const {
  const size_t slash = path_.find_last_of('/');
  return slash == std::string::npos ? std::string() : path_.substr(0, slash + 1);
}

sqlite3_stmt* Store::Statement(const std::string& sql) {
  auto it = bySql_.find(sql);
  if (it != bySql_.end()) {
    sqlite3_reset(it->second);
    return it->second;
  }
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return nullptr;
  }
  bySql_.emplace(sql, stmt);
  return stmt;
}

Code Store::Exec(const char* sql) { return FromSqlite(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr)); }

Code Store::Step(sqlite3_stmt* stmt) {
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  return rc == SQLITE_DONE || rc == SQLITE_ROW ? kOk : FromSqlite(rc);
}

Code Store::Connect() {
  const int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) return FromSqlite(rc);
  sqlite3_busy_timeout(db_, g_lockWaitMs);
  sqlite3_extended_result_codes(db_, 1);
  // WAL: a commit appends its pages to the -wal file and syncs that file
  // once (FULL), so a returned write survives a crash of the process and a
  // power cut; readers and writers of other processes do not wait for each
  // other. A copy hold and the last close fold the -wal file back into the
  // data file (architecture notes: every sync of a commit).
  Code code = Exec("PRAGMA journal_mode=WAL");
  if (code == kOk) code = Exec("PRAGMA synchronous=FULL");
  char real[PATH_MAX];
  absolutePath_ = ::realpath(path_.c_str(), real) != nullptr ? std::string(real) : path_;
  for (auto [sql, stmt] : {std::pair{"BEGIN IMMEDIATE", &begin_}, std::pair{"COMMIT", &commit_},
                           std::pair{"ROLLBACK", &rollback_}}) {
    if (code == kOk && sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) != SQLITE_OK) {
      code = kStorageError;
    }
  }
  return code;
}

Code Store::LoadLayout() {
  sqlite3_stmt* stmt = Statement("SELECT value FROM meta WHERE name='layout'");
  if (stmt == nullptr) {
    // No tables at all: an empty file left by a create that never finished.
    sqlite3_stmt* any = nullptr;
    int count = -1;
    if (sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_master", -1, &any, nullptr) == SQLITE_OK &&
        sqlite3_step(any) == SQLITE_ROW) {
      count = sqlite3_column_int(any, 0);
    }
    sqlite3_finalize(any);
    if (count == 0) return kFileNotFound;
    return sqlite3_errcode(db_) == SQLITE_BUSY ? kFileLocked : kNotOurFile;
  }
  const int rc = sqlite3_step(stmt);
  if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? kNotOurFile : FromSqlite(rc);
  const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(stmt, 0));
  Bytes bytes(data, data + sqlite3_column_bytes(stmt, 0));
  sqlite3_reset(stmt);
  return DecodeLayout(bytes, layout_) ? kOk : kNotOurFile;
}

Code Store::Open(const std::string& path, bool exclusive, Store*& out) {
  out = nullptr;
  // Read and write: the fence lock of brackets is a write lock on it.
  dev_t device = 0;
  ino_t inode = 0;
  const int fd = OpenDescriptor(path, device, inode);
  if (fd < 0) return errno == ENOENT ? kFileNotFound : kStorageError;
  auto found = Registry().find({device, inode});
  if (found != Registry().end()) {
    DropDescriptor(device, inode);  // the store's hold keeps the descriptor open
    Store* store = found->second;
    if (exclusive || store->exclusive_) return kFileLocked;
    ++store->holders_;
    out = store;
    return kOk;
  }
  if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
    const int error = errno;
    DropDescriptor(device, inode);
    return error == EWOULDBLOCK ? kFileLocked : kStorageError;
  }
  std::unique_ptr<Store> store(new Store());
  store->path_ = path;
  store->lockFd_ = fd;
  store->exclusive_ = exclusive;
  store->device_ = device;
  store->inode_ = inode;
  Code code = store->Connect();
  if (code == kOk) code = store->LoadLayout();
  // A bracket of a connection that died may have left a fence: settled now.
  if (code == kOk) code = store->BeginRead();
  store->EndRead();
  if (code != kOk) return code;
  store->holders_ = 1;
  Registry()[{device, inode}] = store.get();
  out = store.release();
  return kOk;
}

Code Store::Create(const std::string& path, const Layout& layout, bool exclusive, Store*& out) {
  out = nullptr;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0 && errno != EEXIST) return errno == ENOENT ? kFileNotFound : kStorageError;
  if (fd >= 0) ::close(fd);  // no connection of ours holds this file yet

  // An existing file is taken over only while it holds no tables (a create
  // that never finished); one that holds data is never touched.
  Store* existing = nullptr;
  Code code = Open(path, false, existing);
  if (code == kOk) Release(existing);
  if (code == kOk || code == kNotOurFile || code == kFileLocked) return kFileExists;
  if (code != kFileNotFound) return code;

  dev_t device = 0;
  ino_t inode = 0;
  const int lockFd = OpenDescriptor(path, device, inode);
  if (lockFd < 0) return kStorageError;
  std::unique_ptr<Store> store(new Store());
  store->path_ = path;
  store->lockFd_ = lockFd;
  store->exclusive_ = true;
  store->device_ = device;
  store->inode_ = inode;
  if (::flock(lockFd, LOCK_EX | LOCK_NB) != 0) return kFileLocked;
  code = store->Connect();
  if (code != kOk) return code;
  store->layout_ = layout;
  code = store->Exec("BEGIN IMMEDIATE");
  if (code != kOk) return code;
  sqlite3_stmt* tables = store->Statement("SELECT count(*) FROM sqlite_master");
  if (tables == nullptr || sqlite3_step(tables) != SQLITE_ROW || sqlite3_column_int(tables, 0) != 0) {
    store->Exec("ROLLBACK");
    return kFileExists;
  }
  sqlite3_reset(tables);
  code = store->Exec(
      "CREATE TABLE meta(name TEXT PRIMARY KEY, value BLOB NOT NULL);"
      "CREATE TABLE rec(pos INTEGER PRIMARY KEY, body BLOB NOT NULL);");
  if (code == kOk) code = MakeUndoTables(store->db_);
  for (size_t n = 1; code == kOk && n <= layout.indexes.size(); ++n) code = store->EnsureKeyColumn(n);
  if (code == kOk) code = store->SaveLayout();
  if (code == kOk) code = store->Exec("COMMIT");
  if (code != kOk) {
    store->Exec("ROLLBACK");
    return code;
  }
  store->undoTablesMade_ = true;
  if (!exclusive && ::flock(lockFd, LOCK_SH | LOCK_NB) != 0) return kStorageError;
  store->exclusive_ = exclusive;
  store->holders_ = 1;
  Registry()[{store->device_, store->inode_}] = store.get();
  out = store.release();
  return kOk;
}

Store* Store::Opened(dev_t device, ino_t inode) {
  auto found = Registry().find({device, inode});
  return found == Registry().end() ? nullptr : found->second;
}

void Store::Release(Store* store) {
  if (store == nullptr || --store->holders_ > 0) return;
  Registry().erase({store->device_, store->inode_});
  delete store;
}

Code Store::SaveLayout() {
  if (undoing_) {
    const Code kept = KeepOldMeta("layout");
    if (kept != kOk) return kept;
  }
  sqlite3_stmt* stmt = Statement("INSERT OR REPLACE INTO meta(name, value) VALUES('layout', ?1)");
  if (stmt == nullptr) return kStorageError;
  const Bytes bytes = EncodeLayout(layout_);
  sqlite3_bind_blob(stmt, 1, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  return rc == SQLITE_DONE ? kOk : FromSqlite(rc);
}

// ---- transactions

Code Store::ProbeFence(bool& fenced, bool keep) {
  fenced = false;
  if (probe_ == nullptr &&
      sqlite3_prepare_v3(db_, "SELECT (SELECT value FROM meta WHERE name='fence')", -1, SQLITE_PREPARE_PERSISTENT,
                         &probe_, nullptr) != SQLITE_OK) {
    sqlite3_finalize(probe_);
    probe_ = nullptr;
    return sqlite3_errcode(db_) == SQLITE_BUSY ? kFileLocked : kNotOurFile;
  }
  const int rc = sqlite3_step(probe_);
  if (rc != SQLITE_ROW) {
    sqlite3_reset(probe_);
    return FromSqlite(rc);
  }
  fenced = sqlite3_column_type(probe_, 0) != SQLITE_NULL;
  if (!keep || fenced) sqlite3_reset(probe_);
  return kOk;
}

Code Store::SettleForeignFence() {
  Layout restored;
  bool restoredLayout = false;
  bool heldHere = false;
  const Code code = ResolveFence(db_, lockFd_, restored, restoredLayout, &heldHere);
  // A bracket that died undone may have stored a schema: the old one is back.
  if (code == kOk && restoredLayout) layout_ = restored;
  if (heldHere && Lib().bracket.depth > 0) Lib().bracket.unsettled.emplace_back(device_, inode_);
  return code;
}

void Store::SetWriting(bool writing) {
  const bool was = state_ == State::kWrite;
  state_ = writing ? State::kWrite : State::kNone;
  if (was != writing) NoteWriteHold(device_, inode_, writing ? 1 : -1);
}

Code Store::BeginRead() {
  if (state_ != State::kNone) return kOk;
  for (int settled = 0;; ++settled) {
    // A snapshot kept past this call (a lock bracket) notes the file's
    // change stamp from before it began.
    const bool kept = InLockBracket();
    snapshotStampValid_ = kept && ChangeStamp(snapshotStamp_);
    bool fenced = false;
    // The probe's row, held, keeps the snapshot open until EndRead.
    const Code code = ProbeFence(fenced, true);
    if (code != kOk) return code;
    if (!fenced) {
      state_ = State::kRead;
      Lib().reading.push_back(this);
      if (kept) SnapshotBegan(*this);
      return kOk;
    }
    if (settled > 0) return kFileLocked;  // settled once, fenced again: a live bracket keeps it
    const Code resolved = SettleForeignFence();
    if (resolved != kOk) return resolved;
  }
}

void Store::ReleaseCursors() {
  for (Cursor* cursor : cursors_) {
    sqlite3_reset(cursor->stmt);
    cursor->live = false;
  }
  cursors_.clear();
}

void Store::AddCursor(Cursor* cursor) { cursors_.push_back(cursor); }

void Store::DropCursor(Cursor* cursor) {
  cursors_.erase(std::remove(cursors_.begin(), cursors_.end(), cursor), cursors_.end());
}

void Store::EndRead() {
  ReleaseCursors();
  if (state_ != State::kRead) return;
  sqlite3_reset(probe_);
  state_ = State::kNone;
  auto& reading = Lib().reading;
  reading.erase(std::remove(reading.begin(), reading.end(), this), reading.end());
}

Code Store::BeginWrite(bool settleFence) {
  EndRead();
  if (state_ == State::kWrite) return kOk;
  for (int settled = 0;; ++settled) {
    Code code = Step(begin_);
    if (code != kOk) return code;
    bool fenced = false;
    if (settleFence) code = ProbeFence(fenced, false);
    if (code == kOk && !fenced) {
      SetWriting(true);
      nextPos_ = 0;
      SnapshotBegan(*this);
      return kOk;
    }
    Step(rollback_);
    if (code != kOk) return code;
    if (settled > 0) return kFileLocked;
    code = SettleForeignFence();
    if (code != kOk) return code;
  }
}

Code Store::Commit() {
  ReleaseCursors();
  Code code = Step(commit_);
  if (code != kOk) Step(rollback_);
  SetWriting(false);
  undoing_ = false;
  nextPos_ = 0;
  return code;
}

// Outside a transaction only: the sync level cannot change inside one. In
// WAL mode NORMAL syncs the log only at checkpoints.
Code Store::SetSynced(bool synced) { return Exec(synced ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL"); }

void Store::Rollback() {
  ReleaseCursors();
  if (state_ == State::kWrite) Step(rollback_);
  SetWriting(false);
  undoing_ = false;
  nextPos_ = 0;
}

// ---- brackets over several files

Code Store::StartUndo() {
  if (!undoTablesMade_) {
    const Code code = MakeUndoTables(db_);
    if (code != kOk) return code;
    undoTablesMade_ = true;
  }
  undoing_ = true;
  return kOk;
}

Code Store::KeepOldRecord(int64_t pos) {
  sqlite3_stmt* stmt = Statement(
      "INSERT OR IGNORE INTO undo_rec(pos, present, body) VALUES(?1, EXISTS(SELECT 1 FROM rec WHERE pos=?1), "
      "(SELECT body FROM rec WHERE pos=?1))");
  if (stmt == nullptr) return kStorageError;
  sqlite3_bind_int64(stmt, 1, pos);
  return StepDone(stmt);
}

Code Store::KeepOldMeta(const char* name) {
  sqlite3_stmt* stmt = Statement(
      "INSERT OR IGNORE INTO undo_meta(name, present, value) VALUES(?1, EXISTS(SELECT 1 FROM meta WHERE name=?1), "
      "(SELECT value FROM meta WHERE name=?1))");
  if (stmt == nullptr) return kStorageError;
  sqlite3_bind_text(stmt, 1, name, -1, SQLITE_STATIC);
  return StepDone(stmt);
}

// SQLite would give a new record the highest present position + 1, so
// deleting the last record would free its position for a new one, and a
// handle still standing on the deleted record would then rewrite or delete
// the new one. The highest position ever given out is therefore kept in the
// meta table ("lastpos") whenever the record deleted was the last one; the
// write transaction, which keeps every other writer out, counts on from it.
Code Store::NextPosition(int64_t& pos) {
  if (nextPos_ == 0) {
    sqlite3_stmt* stmt = Statement(
        "SELECT max(ifnull((SELECT max(pos) FROM rec), 0), ifnull((SELECT value FROM meta WHERE name='lastpos'), 0))");
    if (stmt == nullptr) return kStorageError;
    const int rc = sqlite3_step(stmt);
    const int64_t last = rc == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
    sqlite3_reset(stmt);
    if (rc != SQLITE_ROW) return FromSqlite(rc);
    nextPos_ = last + 1;
  }
  pos = nextPos_++;
  return kOk;
}

bool Store::ChangeStamp(std::array<uint8_t, 96>& stamp) {
  if (shm_ == nullptr) {
    // SQLite's own mapping of the file's shared memory: opening the -shm
    // file here would drop SQLite's locks on it when closed.
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || file == nullptr ||
        file->pMethods == nullptr || file->pMethods->iVersion < 2) {
      return false;
    }
    volatile void* region = nullptr;
    if (file->pMethods->xShmMap(file, 0, 32768, 0, &region) != SQLITE_OK || region == nullptr) return false;
    shm_ = static_cast<const volatile uint8_t*>(region);
  }
  std::atomic_thread_fence(std::memory_order_acquire);
  for (size_t i = 0; i < kShmHeader; ++i) stamp[i] = shm_[i];
  return true;
}

Code Store::EnsureKeyColumn(size_t n) {
  const Code code = AddKeyColumn(n);
  return code == kOk ? CreateKeyIndex(n) : code;
}

Code Store::AddKeyColumn(size_t n) {
  std::string column(1, 'k');
  column += std::to_string(n);
  bool present = false;
  sqlite3_stmt* info = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT name FROM pragma_table_info('rec')", -1, &info, nullptr) != SQLITE_OK) {
    sqlite3_finalize(info);
    return kStorageError;
  }
  while (sqlite3_step(info) == SQLITE_ROW) {
    if (column == reinterpret_cast<const char*>(sqlite3_column_text(info, 0))) present = true;
  }
  sqlite3_finalize(info);
  return present ? kOk : Exec(("ALTER TABLE rec ADD COLUMN " + column + " BLOB").c_str());
}

Code Store::CreateKeyIndex(size_t n) {
  std::string sql = layout_.indexes[n - 1].duplicates ? "CREATE INDEX IF NOT EXISTS x" : "CREATE UNIQUE INDEX IF NOT EXISTS x";
  sql += std::to_string(n);
  sql += " ON rec(k";
  sql += std::to_string(n);
  sql += ')';
  return Exec(sql.c_str());
}

Code Store::DropKeyIndex(size_t n) {
  std::string sql = "DROP INDEX IF EXISTS x";
  sql += std::to_string(n);
  return Exec(sql.c_str());
}

Code Store::FillKeyColumn(size_t n) {
  const Index& index = layout_.indexes[n - 1];
  std::string column(1, 'k');
  column += std::to_string(n);
  // The keys are made first and written after the walk: a table is not
  // changed under a running walk of it.
  std::vector<std::pair<int64_t, Bytes>> keys;
  sqlite3_stmt* walk = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT pos, body FROM rec ORDER BY pos", -1, &walk, nullptr) != SQLITE_OK) {
    sqlite3_finalize(walk);
    return kStorageError;
  }
  Code code = kOk;
  Bytes key;
  int rc = SQLITE_OK;
  while (code == kOk && (rc = sqlite3_step(walk)) == SQLITE_ROW) {
    const int64_t pos = sqlite3_column_int64(walk, 0);
    const auto* body = static_cast<const uint8_t*>(sqlite3_column_blob(walk, 1));
    bool missingSchema = false;
    if (BuildKey(layout_, index, body, static_cast<size_t>(sqlite3_column_bytes(walk, 1)), pos, key, missingSchema)) {
      key.resize(index.BodyLength());
      keys.emplace_back(pos, key);
    } else if (missingSchema) {
      code = kNoSchema;
    }
  }
  if (code == kOk && rc != SQLITE_DONE) code = FromSqlite(rc);
  sqlite3_finalize(walk);
  if (code == kOk) code = Exec(("UPDATE rec SET " + column + "=NULL").c_str());
  sqlite3_stmt* update = code == kOk ? Statement("UPDATE rec SET " + column + "=?1 WHERE pos=?2") : nullptr;
  if (code == kOk && update == nullptr) code = kStorageError;
  for (size_t i = 0; code == kOk && i < keys.size(); ++i) {
    sqlite3_reset(update);
    sqlite3_bind_blob(update, 1, keys[i].second.data(), static_cast<int>(keys[i].second.size()), SQLITE_STATIC);
    sqlite3_bind_int64(update, 2, keys[i].first);
    const int urc = sqlite3_step(update);
    if (urc != SQLITE_DONE) code = FromSqlite(urc);
  }
  if (update != nullptr) sqlite3_reset(update);
  return code;
}

}  // namespace isam::detail
