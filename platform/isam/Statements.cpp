// The SQL statements on a store: record bodies, key seeks, key inserts and deletes.
#include "isam/Internal.h"

#include <algorithm>

namespace isam {
namespace detail {

std::string Table(size_t n) {
  std::string name(1, 'k');
  name += std::to_string(n);
  return name;
}

bool FetchBody(Store& store, int64_t pos, Bytes& body, Code& code) {
  sqlite3_stmt* stmt = store.Statement(kSelectBody * kIndexSlots, [] { return std::string("SELECT body FROM rec WHERE pos=?1"); });
  if (stmt == nullptr) {
    code = kStorageError;
    return false;
  }
  sqlite3_bind_int64(stmt, 1, pos);
  const int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(stmt, 0));
    body.assign(data, data + sqlite3_column_bytes(stmt, 0));
  }
  sqlite3_reset(stmt);
  code = rc == SQLITE_ROW ? kOk : (rc == SQLITE_DONE ? kNoRecord : Store::FromSqlite(rc));
  return rc == SQLITE_ROW;
}

// The key of index n next to a bound; with body, the record too (one step).
bool SeekKey(Store& store, size_t n, Seek seek, const Bytes& bound, Bytes& key, int64_t& pos, Bytes* body,
             Code& code) {
  static const char* const kWhere[] = {"WHERE k.key>=?1 ORDER BY k.key", "WHERE k.key>?1 ORDER BY k.key",
                                       "WHERE k.key<=?1 ORDER BY k.key DESC", "WHERE k.key<?1 ORDER BY k.key DESC",
                                       "ORDER BY k.key", "ORDER BY k.key DESC", "WHERE k.key=?1"};
  auto build = [&] {
    std::string sql = body != nullptr ? "SELECT k.key, k.pos, r.body FROM " + Table(n) + " AS k JOIN rec AS r ON r.pos=k.pos "
                                      : "SELECT k.key, k.pos FROM " + Table(n) + " AS k ";
    sql += kWhere[static_cast<int>(seek)];
    sql += " LIMIT 1";
    return sql;
  };
  const uint32_t kind = kSeekFirst + static_cast<uint32_t>(seek) * 2 + (body != nullptr ? 1 : 0);
  sqlite3_stmt* stmt = n < kIndexSlots ? store.Statement(kind * kIndexSlots + static_cast<uint32_t>(n), build)
                                       : store.Statement(build());
  if (stmt == nullptr) {
    code = kStorageError;
    return false;
  }
  if (seek != Seek::kFirst && seek != Seek::kLast) {
    // An empty bound is an empty blob, not NULL (which compares with nothing).
    static const uint8_t kNone = 0;
    sqlite3_bind_blob(stmt, 1, bound.empty() ? &kNone : bound.data(), static_cast<int>(bound.size()), SQLITE_STATIC);
  }
  const int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    const auto* k = static_cast<const uint8_t*>(sqlite3_column_blob(stmt, 0));
    key.assign(k, k + sqlite3_column_bytes(stmt, 0));
    pos = sqlite3_column_int64(stmt, 1);
    if (body != nullptr) {
      const auto* b = static_cast<const uint8_t*>(sqlite3_column_blob(stmt, 2));
      body->assign(b, b + sqlite3_column_bytes(stmt, 2));
    }
  }
  sqlite3_reset(stmt);
  code = rc == SQLITE_ROW ? kOk : (rc == SQLITE_DONE ? kNoRecord : Store::FromSqlite(rc));
  return rc == SQLITE_ROW;
}

bool StartsWith(const Bytes& key, const Bytes& prefix) {
  return key.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), key.begin());
}

Code StepDone(sqlite3_stmt* stmt) {
  if (stmt == nullptr) return kStorageError;
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  return rc == SQLITE_DONE ? kOk : Store::FromSqlite(rc);
}

Code InsertKey(Store& store, size_t n, const Bytes& key, int64_t pos) {
  auto build = [n] { return "INSERT INTO " + Table(n) + "(key, pos) VALUES(?1, ?2)"; };
  sqlite3_stmt* stmt =
      n < kIndexSlots ? store.Statement(kInsertKey * kIndexSlots + static_cast<uint32_t>(n), build) : store.Statement(build());
  if (stmt == nullptr) return kStorageError;
  sqlite3_bind_blob(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int64(stmt, 2, pos);
  return StepDone(stmt);
}

Code DeleteKey(Store& store, size_t n, const Bytes& key) {
  auto build = [n] { return "DELETE FROM " + Table(n) + " WHERE key=?1"; };
  sqlite3_stmt* stmt =
      n < kIndexSlots ? store.Statement(kDeleteKey * kIndexSlots + static_cast<uint32_t>(n), build) : store.Statement(build());
  if (stmt == nullptr) return kStorageError;
  sqlite3_bind_blob(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  return StepDone(stmt);
}

Code DeleteBody(Store& store, int64_t pos) {
  sqlite3_stmt* stmt = store.Statement(kDeleteBody * kIndexSlots, [] { return std::string("DELETE FROM rec WHERE pos=?1"); });
  if (stmt == nullptr) return kStorageError;
  sqlite3_bind_int64(stmt, 1, pos);
  return StepDone(stmt);
}

}  // namespace detail

using namespace detail;

}  // namespace isam
