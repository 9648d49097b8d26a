#pragma once
// One data file as an SQLite database, shared by every handle of this process
// that has the pair open. The store also holds the pair's open lock: a shared
// or exclusive flock on the data file, which other processes respect, and a
// holder count for the handles of this process.
//
// Tables: meta(name, value) with the layout; rec(pos, body, k1, k2, ...)
// with the records (pos is the 32-bit record position) and, per index N, the
// record's key body in column k<N> (NULL for a null key) under the SQL index
// x<N> (unique for a unique index). Keys compare bytewise; duplicates order
// by position.
//
// A file that joins a transaction bracket already carried by another file's
// connection (the bracket's first file) is attached to that connection under
// a schema name, and every statement of the file goes there until the
// bracket ends: one SQLite commit then settles every file of the bracket
// together, through SQLite's own journal that spans attached files.

#include <sqlite3.h>
#include <sys/types.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "isam/Layout.h"

namespace isam::detail {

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

  const std::string& Path() const { return path_; }
  std::string Folder() const;
  Layout& GetLayout() { return layout_; }
  bool Exclusive() const { return exclusive_; }

  // A cached statement, reset; null when it cannot be prepared. The text
  // names the tables plainly; a file attached to a bracket's connection
  // gets them qualified with its schema name.
  sqlite3_stmt* Statement(const std::string& sql);
  // The same, found by a number of the caller's; the text is built only the
  // first time.
  template <class BuildSql>
  sqlite3_stmt* Statement(uint32_t id, BuildSql build) {
    auto& byId = Statements().byId;
    auto it = byId.find(id);
    if (it != byId.end()) {
      sqlite3_reset(it->second);
      return it->second;
    }
    sqlite3_stmt* stmt = Statement(build());
    if (stmt != nullptr) byId.emplace(id, stmt);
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

  // Open transaction of this file (for the process-wide bracket).
  bool InTransaction() const { return carrier_ != nullptr || !sqlite3_get_autocommit(db_); }

  // Attaches this file to the connection of carrier (which has the bracket's
  // transaction open) under schema; from then on every statement of this
  // file runs there. Detach goes back to the own connection, once the
  // carrier's transaction has ended.
  Code AttachTo(Store& carrier, const std::string& schema);
  void Detach();
  bool Attached() const { return carrier_ != nullptr; }
  // A hold of the bracket on a file whose last handle closed inside it.
  void Hold() { ++holders_; }

  static Code FromSqlite(int rc);
  // The lock wait of every connection opened from now on, and of the open ones.
  static void SetLockWait(int milliseconds);
  static int LockWait();

 private:
  Store() = default;
  Code Connect();
  Code LoadLayout();

  // Prepared statements of one connection, by text and by the caller's number.
  struct StatementCache {
    std::map<std::string, sqlite3_stmt*> bySql;
    std::unordered_map<uint32_t, sqlite3_stmt*> byId;
    void Clear();
  };
  StatementCache& Statements() { return carrier_ != nullptr ? attached_ : own_; }
  sqlite3* Connection() const { return carrier_ != nullptr ? carrier_->db_ : db_; }
  std::string Qualified(const std::string& sql) const;

  std::string path_;
  sqlite3* db_ = nullptr;
  Layout layout_;
  StatementCache own_;
  Store* carrier_ = nullptr;  // while attached to a bracket's connection
  std::string schema_;
  StatementCache attached_;
  int lockFd_ = -1;
  int holders_ = 0;
  bool exclusive_ = false;
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

// Writes (or rewrites) the small marker file of an index file.
Code WriteMarker(const std::string& path, const std::string& dataName);

}  // namespace isam::detail
