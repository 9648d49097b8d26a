// The SQL statements on a store: record bodies and key seeks.
#include "isam/Internal.h"

#include <algorithm>

namespace isam {
namespace detail {

// Runs the SQL on table rec, which holds one row per record: its position, its body and a key
// column for each index. For a write, KeysOf derives the keys and BindRecord places them in the
// order InsertRecordSql numbers its parameters. For a lookup, SeekKey chooses bounds,
// SeekStatement supplies the statement and StepSeek copies the row out. Statements come from the
// store's cache and are shared between calls, so each one is reset right after its step, and
// results are copied before that.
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
  // Resetting ends the life of the column's memory, so the body has to be copied by now.
  sqlite3_reset(stmt);
  code = rc == SQLITE_ROW ? kOk : (rc == SQLITE_DONE ? kNoRecord : Store::FromSqlite(rc));
  return rc == SQLITE_ROW;
}

// SQLite binds a null pointer as NULL, which no comparison matches, and an empty buffer may have a
// null pointer. The static byte keeps an empty bound an empty blob. The data is not copied, so it
// must outlive the step.
void BindBlob(sqlite3_stmt* stmt, int at, const uint8_t* data, size_t size) {
  static const uint8_t kNone = 0;
  sqlite3_bind_blob(stmt, at, size == 0 ? &kNone : data, static_cast<int>(size), SQLITE_STATIC);
}

// The flag of each pair tells whether the record has a key in that index. After kNoSchema the
// entries from the failing index on are not usable.
Code KeysOf(const Layout& layout, const uint8_t* record, size_t length, std::vector<std::pair<bool, Bytes>>& keys) {
  keys.resize(layout.indexes.size());  // the key buffers are reused
  for (size_t i = 0; i < layout.indexes.size(); ++i) {
    bool missingSchema = false;
    keys[i].first = detail::BuildKey(layout, layout.indexes[i], record, length, 0, keys[i].second, missingSchema);
    if (missingSchema) return kNoSchema;
    keys[i].second.resize(layout.indexes[i].BodyLength());  // the position lives in its own column
  }
  return kOk;
}

// Parameter 1 is the body and index n takes parameter n + 1. The buffers are bound without a copy
// and must stay unchanged until the statement has run.
void BindRecord(sqlite3_stmt* stmt, const uint8_t* bytes, size_t size, const std::vector<std::pair<bool, Bytes>>& keys) {
  sqlite3_bind_blob(stmt, 1, bytes, static_cast<int>(size), SQLITE_STATIC);
  for (size_t i = 0; i < keys.size(); ++i) {
    const int at = static_cast<int>(i) + 2;
    if (keys[i].first) {
      sqlite3_bind_blob(stmt, at, keys[i].second.data(), static_cast<int>(keys[i].second.size()), SQLITE_STATIC);
    } else {
      // A unique index accepts any number of NULLs, and no seek matches them, so records without a
      // key never collide or turn up.
      sqlite3_bind_null(stmt, at);
    }
  }
}

// A count of 2 gives INSERT INTO rec(body, k1, k2, pos) VALUES(?1, ?2, ?3, ?4). BindRecord leaves
// the last parameter, the position, to the caller.
std::string InsertRecordSql(size_t count) {
  std::string sql = "INSERT INTO rec(body";
  std::string values = ") VALUES(?1";
  for (size_t n = 1; n <= count; ++n) {
    sql += ", " + Column(n);
    values += ", ?" + std::to_string(n + 1);
  }
  return sql + ", pos" + values + ", ?" + std::to_string(count + 2) + ')';
}

namespace {

// One seek on index n. With sameKey, the seek stays on the key body given
// and moves by position only (duplicates indexes).
sqlite3_stmt* SeekStatement(Store& store, size_t n, bool duplicates, Seek seek, bool withBody, bool sameKey) {
  auto build = [&] {
    const std::string k = Column(n);
    const bool down = seek == Seek::kLessOrEqual || seek == Seek::kLess || seek == Seek::kLast;
    // Records with equal keys are ordered by position, so both directions walk duplicates in one
    // fixed order.
    const std::string order = duplicates ? (down ? k + " DESC, pos DESC" : k + ", pos") : (down ? k + " DESC" : k);
    std::string sql = "SELECT " + k + ", pos" + (withBody ? ", body" : "") + " FROM rec WHERE ";
    if (sameKey) {
      // Both tables are indexed by the value of Seek and must follow its order. This one covers
      // just the four range seeks, so sameKey must not come with any other.
      static const char* const kStep[] = {">=", ">", "<=", "<"};
      sql += k + "=?1 AND pos" + kStep[static_cast<int>(seek)] + "?2 ORDER BY pos" + (down ? " DESC" : "");
    } else {
      static const char* const kWhere[] = {">=?1", ">?1", "<=?1", "<?1", " IS NOT NULL", " IS NOT NULL", "=?1"};
      sql += k + kWhere[static_cast<int>(seek)] + " ORDER BY " + order;
    }
    return sql + " LIMIT 1";
  };
  // The two low bits hold the flags, so variants cannot collide: seek value 3 with body and
  // without sameKey gives 14.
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
    // The position makes this a whole key, which SeekKey can take back as a bound to continue from
    // this very record.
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
    // The position is stored high byte first: 00 00 01 02 reads as 258.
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
  // Reached with no row yet; a row or an error from the first seek skips this one.
  if (rc == SQLITE_DONE) {
    // Past the key body (or the whole seek): strictly beyond it once the
    // records of the same body were tried.
    Seek beyond = seek;
    // With body A at positions 3 and 7, kGreaterOrEqual from A at 8 finds nothing in the first
    // seek. Repeating it as >= A would go back to position 3, so the second seek must be strict.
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

// An empty prefix matches every key.
bool StartsWith(const Bytes& key, const Bytes& prefix) {
  return key.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), key.begin());
}

Code StepDone(sqlite3_stmt* stmt) {
  if (stmt == nullptr) return kStorageError;
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  return rc == SQLITE_DONE ? kOk : Store::FromSqlite(rc);
}

Code DeleteBody(Store& store, int64_t pos) {
  if (store.Undoing()) {
    // The old row is read from rec, so it must be kept before the delete.
    Code kept = store.KeepOldRecord(pos);
    if (kept == kOk) kept = store.KeepOldMeta("lastpos");
    if (kept != kOk) return kept;
  }
  sqlite3_stmt* stmt = store.Statement(kDeleteBody * kIndexSlots, [] { return std::string("DELETE FROM rec WHERE pos=?1"); });
  if (stmt == nullptr) return kStorageError;
  sqlite3_bind_int64(stmt, 1, pos);
  const Code code = StepDone(stmt);
  if (code != kOk) return code;
  // Runs after the delete, so max(pos) no longer counts this record. With positions 1, 2 and 5,
  // deleting 5 stores 5 and NextPosition goes on with 6; deleting 2 instead stores nothing, which
  // still counts as success.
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
