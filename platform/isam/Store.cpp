#include "isam/Store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <regex>
#include <utility>
#include <vector>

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

bool ReadIdentity(int fd, dev_t& device, ino_t& inode) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return false;
  device = st.st_dev;
  inode = st.st_ino;
  return true;
}

}  // namespace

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

void Store::StatementCache::Clear() {
  for (auto& [sql, stmt] : bySql) sqlite3_finalize(stmt);
  bySql.clear();
  byId.clear();  // the same statements
}

Store::~Store() {
  attached_.Clear();
  own_.Clear();
  if (db_ != nullptr) sqlite3_close_v2(db_);
  // The lock descriptor goes last, once no connection of ours uses the file.
  if (lockFd_ >= 0) ::close(lockFd_);
}

std::string Store::Folder() const {
  const size_t slash = path_.find_last_of('/');
  return slash == std::string::npos ? std::string() : path_.substr(0, slash + 1);
}

// The tables named in a statement's text, with the schema of an attached file.
std::string Store::Qualified(const std::string& sql) const {
  if (carrier_ == nullptr) return sql;
  static const std::regex kTable("(^| )(rec|meta)\\b");
  return std::regex_replace(sql, kTable, "$1" + schema_ + ".$2");
}

sqlite3_stmt* Store::Statement(const std::string& sql) {
  auto& bySql = Statements().bySql;
  auto it = bySql.find(sql);
  if (it != bySql.end()) {
    sqlite3_reset(it->second);
    return it->second;
  }
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v3(Connection(), Qualified(sql).c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) !=
      SQLITE_OK) {
    sqlite3_finalize(stmt);
    return nullptr;
  }
  bySql.emplace(sql, stmt);
  return stmt;
}

Code Store::Exec(const char* sql) {
  if (carrier_ == nullptr) return FromSqlite(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr));
  return FromSqlite(sqlite3_exec(Connection(), Qualified(sql).c_str(), nullptr, nullptr, nullptr));
}

Code Store::AttachTo(Store& carrier, const std::string& schema) {
  sqlite3_stmt* attach = nullptr;
  const std::string sql = "ATTACH DATABASE ?1 AS " + schema;
  int rc = sqlite3_prepare_v2(carrier.db_, sql.c_str(), -1, &attach, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_bind_text(attach, 1, path_.c_str(), -1, SQLITE_STATIC);
    rc = sqlite3_step(attach);
  }
  sqlite3_finalize(attach);
  if (rc != SQLITE_DONE) return FromSqlite(rc);
  // The rollback journal, as on the file's own connection. The sync level
  // cannot change inside the carrier's transaction and stays FULL: the
  // commit point is the removal of SQLite's super-journal, which syncs its
  // folder.
  const std::string pragma = "PRAGMA " + schema + ".journal_mode=DELETE";
  rc = sqlite3_exec(carrier.db_, pragma.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_exec(carrier.db_, ("DETACH DATABASE " + schema).c_str(), nullptr, nullptr, nullptr);
    return FromSqlite(rc);
  }
  carrier_ = &carrier;
  schema_ = schema;
  return kOk;
}

void Store::Detach() {
  if (carrier_ == nullptr) return;
  attached_.Clear();
  sqlite3_exec(carrier_->db_, ("DETACH DATABASE " + schema_).c_str(), nullptr, nullptr, nullptr);
  carrier_ = nullptr;
}

Code Store::Connect() {
  const int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, OwnerOnlyVfs());
  if (rc != SQLITE_OK) return FromSqlite(rc);
  sqlite3_busy_timeout(db_, g_lockWaitMs);
  sqlite3_extended_result_codes(db_, 1);
  // Rollback journal: after every commit the data file alone is complete, so
  // a plain copy of a pair taken between writes reopens with every record.
  // EXTRA also syncs the folder when the journal goes, so a commit survives
  // a power cut, not only a crash of the process.
  Code code = Exec("PRAGMA journal_mode=DELETE");
  if (code == kOk) code = Exec("PRAGMA synchronous=EXTRA");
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
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? kFileNotFound : kStorageError;
  dev_t device = 0;
  ino_t inode = 0;
  if (!ReadIdentity(fd, device, inode)) {
    ::close(fd);
    return kStorageError;
  }
  auto found = Registry().find({device, inode});
  if (found != Registry().end()) {
    // No connection of ours may lose its locks: this descriptor is the only
    // one we close while the store is open, and it never held a lock.
    ::close(fd);
    Store* store = found->second;
    if (exclusive || store->exclusive_) return kFileLocked;
    ++store->holders_;
    out = store;
    return kOk;
  }
  if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
    ::close(fd);
    return errno == EWOULDBLOCK ? kFileLocked : kStorageError;
  }
  std::unique_ptr<Store> store(new Store());
  store->path_ = path;
  store->lockFd_ = fd;
  store->exclusive_ = exclusive;
  store->device_ = device;
  store->inode_ = inode;
  Code code = store->Connect();
  if (code == kOk) code = store->LoadLayout();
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

  const int lockFd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (lockFd < 0) return kStorageError;
  std::unique_ptr<Store> store(new Store());
  store->path_ = path;
  store->lockFd_ = lockFd;
  store->exclusive_ = true;
  if (!ReadIdentity(lockFd, store->device_, store->inode_)) return kStorageError;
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
  for (size_t n = 1; code == kOk && n <= layout.indexes.size(); ++n) code = store->EnsureKeyColumn(n);
  if (code == kOk) code = store->SaveLayout();
  if (code == kOk) code = store->Exec("COMMIT");
  if (code != kOk) {
    store->Exec("ROLLBACK");
    return code;
  }
  if (!exclusive && ::flock(lockFd, LOCK_SH | LOCK_NB) != 0) return kStorageError;
  store->exclusive_ = exclusive;
  store->holders_ = 1;
  Registry()[{store->device_, store->inode_}] = store.get();
  out = store.release();
  return kOk;
}

void Store::Release(Store* store) {
  if (store == nullptr || --store->holders_ > 0) return;
  Registry().erase({store->device_, store->inode_});
  delete store;
}

Code Store::SaveLayout() {
  sqlite3_stmt* stmt = Statement("INSERT OR REPLACE INTO meta(name, value) VALUES('layout', ?1)");
  if (stmt == nullptr) return kStorageError;
  const Bytes bytes = EncodeLayout(layout_);
  sqlite3_bind_blob(stmt, 1, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  return rc == SQLITE_DONE ? kOk : FromSqlite(rc);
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
