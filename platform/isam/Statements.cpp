// The SQL statements on a store: record bodies and key seeks.
#include "isam/Internal.h"

#include <algorithm>

namespace isam {
namespace detail {

std::string Column(size_t n) {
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

namespace {

void BindBlob(sqlite3_stmt* stmt, int at, const uint8_t* data, size_t size) {
  // An empty bound is an empty blob, not NULL (which compares with nothing).
  static const uint8_t kNone = 0;
  sqlite3_bind_blob(stmt, at, size == 0 ? &kNone : data, static_cast<int>(size), SQLITE_STATIC);
}

// One seek on index n. With sameKey, the seek stays on the key body given
// and moves by position only (duplicates indexes).
sqlite3_stmt* SeekStatement(Store& store, size_t n, bool duplicates, Seek seek, bool withBody, bool sameKey) {
  auto build = [&] {
    const std::string k = Column(n);
    const bool down = seek == Seek::kLessOrEqual || seek == Seek::kLess || seek == Seek::kLast;
    const std::string order = duplicates ? (down ? k + " DESC, pos DESC" : k + ", pos") : (down ? k + " DESC" : k);
    std::string sql = "SELECT " + k + ", pos" + (withBody ? ", body" : "") + " FROM rec WHERE ";
    if (sameKey) {
      static const char* const kStep[] = {">=", ">", "<=", "<"};
      sql += k + "=?1 AND pos" + kStep[static_cast<int>(seek)] + "?2 ORDER BY pos" + (down ? " DESC" : "");
    } else {
      static const char* const kWhere[] = {">=?1", ">?1", "<=?1", "<?1", " IS NOT NULL", " IS NOT NULL", "=?1"};
      sql += k + kWhere[static_cast<int>(seek)] + " ORDER BY " + order;
    }
    return sql + " LIMIT 1";
  };
  const uint32_t variant = static_cast<uint32_t>(seek) * 4 + (withBody ? 2 : 0) + (sameKey ? 1 : 0);
  if (n >= kIndexSlots) return store.Statement(build());
  return store.Statement((kSeekFirst + variant) * kIndexSlots + static_cast<uint32_t>(n), build);
}

int StepSeek(sqlite3_stmt* stmt, bool duplicates, Bytes& key, int64_t& pos, Bytes* body) {
  const int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    const auto* k = static_cast<const uint8_t*>(sqlite3_column_blob(stmt, 0));
    key.assign(k, k + sqlite3_column_bytes(stmt, 0));
    pos = sqlite3_column_int64(stmt, 1);
    if (duplicates) AppendPosition(key, pos);
    if (body != nullptr) {
      const auto* b = static_cast<const uint8_t*>(sqlite3_column_blob(stmt, 2));
      body->assign(b, b + sqlite3_column_bytes(stmt, 2));
    }
  }
  sqlite3_reset(stmt);
  return rc;
}

}  // namespace

// The key of index n next to a bound; with body, the record too. A bound of
// a duplicates index may end with a position (a whole key): the seek then
// first moves among the records of that key body, then beyond it.
bool SeekKey(Store& store, size_t n, Seek seek, const Bytes& bound, Bytes& key, int64_t& pos, Bytes* body,
             Code& code) {
  const Index& index = store.GetLayout().indexes[n - 1];
  const size_t bodyLength = index.BodyLength();
  const bool ranged = seek != Seek::kFirst && seek != Seek::kLast;
  const bool withPosition = index.duplicates && ranged && seek != Seek::kEqual && bound.size() > bodyLength;
  const size_t boundLength = withPosition ? bodyLength : bound.size();
  int rc = SQLITE_DONE;
  if (withPosition) {
    int64_t at = 0;
    for (size_t i = bodyLength; i < bodyLength + 4 && i < bound.size(); ++i) at = (at << 8) | bound[i];
    sqlite3_stmt* same = SeekStatement(store, n, true, seek, body != nullptr, true);
    if (same == nullptr) {
      code = kStorageError;
      return false;
    }
    BindBlob(same, 1, bound.data(), boundLength);
    sqlite3_bind_int64(same, 2, at);
    rc = StepSeek(same, true, key, pos, body);
  }
  if (rc == SQLITE_DONE) {
    // Past the key body (or the whole seek): strictly beyond it once the
    // records of the same body were tried.
    Seek beyond = seek;
    if (withPosition) beyond = (seek == Seek::kGreaterOrEqual || seek == Seek::kGreater) ? Seek::kGreater : Seek::kLess;
    sqlite3_stmt* stmt = SeekStatement(store, n, index.duplicates, beyond, body != nullptr, false);
    if (stmt == nullptr) {
      code = kStorageError;
      return false;
    }
    if (ranged) BindBlob(stmt, 1, bound.data(), boundLength);
    rc = StepSeek(stmt, index.duplicates, key, pos, body);
  }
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

// SQLite would give the next record the highest present position + 1, so
// deleting the last record would free its position for a new one, and a
// handle still standing on the deleted record would then rewrite or delete
// the new one. The highest position ever given out is therefore kept in the
// meta table ("lastpos") whenever the record deleted was the last one.
std::string NextPositionSql() {
  return "(SELECT max(ifnull((SELECT max(pos) FROM rec), 0), ifnull((SELECT value FROM meta WHERE "
         "name='lastpos'), 0)) + 1)";
}

Code DeleteBody(Store& store, int64_t pos) {
  sqlite3_stmt* stmt = store.Statement(kDeleteBody * kIndexSlots, [] { return std::string("DELETE FROM rec WHERE pos=?1"); });
  if (stmt == nullptr) return kStorageError;
  sqlite3_bind_int64(stmt, 1, pos);
  const Code code = StepDone(stmt);
  if (code != kOk) return code;
  sqlite3_stmt* keep = store.Statement(
      "INSERT OR REPLACE INTO meta(name, value) SELECT 'lastpos', ?1 WHERE ?1 > ifnull((SELECT max(pos) FROM rec), 0) "
      "AND ?1 > ifnull((SELECT value FROM meta WHERE name='lastpos'), 0)");
  if (keep == nullptr) return kStorageError;
  sqlite3_bind_int64(keep, 1, pos);
  return StepDone(keep);
}

}  // namespace detail

using namespace detail;

}  // namespace isam
