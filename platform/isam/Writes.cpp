// Adding, deleting and rewriting records with their keys in one statement.
#include "isam/Internal.h"

#include <climits>
#include <string>

namespace isam {

using namespace detail;

namespace {

// The record's key bodies, one entry per index (absent when the key is null).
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

// Binds the body as ?1 and the keys as ?2, ?3, ... (NULL for a null key).
void BindRecord(sqlite3_stmt* stmt, const uint8_t* bytes, size_t size, const std::vector<std::pair<bool, Bytes>>& keys) {
  sqlite3_bind_blob(stmt, 1, bytes, static_cast<int>(size), SQLITE_STATIC);
  for (size_t i = 0; i < keys.size(); ++i) {
    const int at = static_cast<int>(i) + 2;
    if (keys[i].first) {
      sqlite3_bind_blob(stmt, at, keys[i].second.data(), static_cast<int>(keys[i].second.size()), SQLITE_STATIC);
    } else {
      sqlite3_bind_null(stmt, at);
    }
  }
}

// INSERT INTO rec(pos, body, k1, ...) or UPDATE rec SET body, k1, ... for the
// file's present number of indexes. A new record takes the position after the
// highest one ever given out (see DeleteBody), never a deleted one's.
sqlite3_stmt* RecordStatement(Store& store, bool update) {
  const size_t count = store.GetLayout().indexes.size();
  auto build = [count, update] {
    std::string sql = update ? "UPDATE rec SET body=?1" : "INSERT INTO rec(pos, body";
    std::string values = "VALUES(" + NextPositionSql() + ", ?1";
    for (size_t n = 1; n <= count; ++n) {
      std::string at(1, '?');
      at += std::to_string(n + 1);
      sql += ", ";
      sql += Column(n);
      if (update) {
        sql += '=';
        sql += at;
      }
      values += ", ";
      values += at;
    }
    if (update) {
      sql += " WHERE pos=?";
      sql += std::to_string(count + 2);
    } else {
      sql += ") ";
      sql += values;
      sql += ')';
    }
    return sql;
  };
  if (count >= kIndexSlots) return store.Statement(build());
  return store.Statement((update ? kUpdateBody : kInsertBody) * kIndexSlots + static_cast<uint32_t>(count), build);
}

// The handle and record size of an add or rewrite, or why it cannot be made.
Code CheckWrite(FileNumber dataFile, const void* record, Length length, bool variableCall, Handle*& h, size_t& size) {
  if (!Started()) return kNotStarted;
  h = DataHandle(dataFile);
  if (h == nullptr) return kBadNumber;
  if (record == nullptr) return kBadArgument;
  const Layout& layout = h->store->GetLayout();
  if (variableCall != layout.variable) return kWrongRecordKind;
  size = layout.recordLength;
  if (variableCall) {
    if (length < static_cast<Length>(layout.recordLength) || length <= 0) return kRecordTooShort;
    size = static_cast<size_t>(length);
  }
  return kOk;
}

// One statement writes the record and all its keys: a taken unique key
// fails it whole (2), with nothing written.
Code Add(FileNumber dataFile, const void* record, Length length, bool variableCall) {
  Handle* h = nullptr;
  size_t size = 0;
  if (const Code code = CheckWrite(dataFile, record, length, variableCall, h, size); code != kOk) return Low(code);
  Store& store = *h->store;
  const auto* bytes = static_cast<const uint8_t*>(record);
  std::vector<std::pair<bool, Bytes>>& keys = h->scratchKeys;
  Code code = KeysOf(store.GetLayout(), bytes, size, keys);
  if (code != kOk) return Low(code);
  WriteScope scope(store);
  code = scope.Begin();
  if (code != kOk) return Low(code);
  // Taken once the write has begun: joining a bracket may move the file to
  // the bracket's connection.
  sqlite3_stmt* insert = RecordStatement(store, false);
  if (insert == nullptr) return Low(scope.Finish(kStorageError, true));
  BindRecord(insert, bytes, size, keys);
  code = StepDone(insert);
  if (code != kOk) return Low(scope.Finish(code, code == kDuplicateKey));
  const int64_t pos = sqlite3_last_insert_rowid(sqlite3_db_handle(insert));
  if (pos > INT32_MAX) return Low(scope.Finish(kFileFull, DeleteBody(store, pos) == kOk));
  code = scope.Finish(kOk);
  if (code == kOk) {
    h->scratchBody.assign(bytes, bytes + size);
    SetCurrent(*h, pos, h->scratchBody);
  }
  return Low(code);
}

Code Remove(FileNumber dataFile, bool variableCall) {
  if (!Started()) return Low(kNotStarted);
  Handle* h = DataHandle(dataFile);
  if (h == nullptr) return Low(kBadNumber);
  Store& store = *h->store;
  if (variableCall != store.GetLayout().variable) return Low(kWrongRecordKind);
  if (!h->hasCurrent) return Low(kNoCurrentRecord);
  Bytes body;
  Code code = kOk;
  if (!FetchBody(store, h->currentPos, body, code)) return Low(code == kNoRecord ? kNoCurrentRecord : code);
  WriteScope scope(store);
  code = scope.Begin();
  if (code != kOk) return Low(code);
  code = scope.Finish(DeleteBody(store, h->currentPos));
  // The deleted record stays current, so that a walk goes on behind it.
  if (code == kOk) h->currentImage = std::move(body);
  return Low(code);
}

Code Rewrite(FileNumber dataFile, const void* record, Length length, bool variableCall) {
  Handle* h = nullptr;
  size_t size = 0;
  if (const Code code = CheckWrite(dataFile, record, length, variableCall, h, size); code != kOk) return Low(code);
  Store& store = *h->store;
  if (!h->hasCurrent) return Low(kNoCurrentRecord);
  const auto* bytes = static_cast<const uint8_t*>(record);
  std::vector<std::pair<bool, Bytes>>& keys = h->scratchKeys;
  Code code = KeysOf(store.GetLayout(), bytes, size, keys);
  if (code != kOk) return Low(code);
  WriteScope scope(store);
  code = scope.Begin();
  if (code != kOk) return Low(code);
  sqlite3_stmt* update = RecordStatement(store, true);
  if (update == nullptr) return Low(scope.Finish(kStorageError, true));
  BindRecord(update, bytes, size, keys);
  sqlite3_bind_int64(update, static_cast<int>(keys.size()) + 2, h->currentPos);
  code = StepDone(update);
  if (code == kOk && sqlite3_changes(sqlite3_db_handle(update)) == 0) code = kNoCurrentRecord;  // deleted meanwhile
  code = scope.Finish(code, code == kDuplicateKey || code == kNoCurrentRecord);
  if (code == kOk) h->currentImage.assign(bytes, bytes + size);
  return Low(code);
}

}  // namespace

// ---- writes ----

Code AddRecord(FileNumber dataFile, const void* record) {
  Guard guard(Mutex());
  return Add(dataFile, record, 0, false);
}

Code AddVariableRecord(FileNumber dataFile, const void* record, Length length) {
  Guard guard(Mutex());
  return Add(dataFile, record, length, true);
}

Code DeleteRecord(FileNumber dataFile) {
  Guard guard(Mutex());
  return Remove(dataFile, false);
}

Code DeleteVariableRecord(FileNumber dataFile) {
  Guard guard(Mutex());
  return Remove(dataFile, true);
}

Code RewriteRecord(FileNumber dataFile, const void* record) {
  Guard guard(Mutex());
  return Rewrite(dataFile, record, 0, false);
}

Code RewriteVariableRecord(FileNumber dataFile, const void* record, Length length) {
  Guard guard(Mutex());
  return Rewrite(dataFile, record, length, true);
}

Code AfterRewrite(FileNumber dataFile, short) {
  Guard guard(Mutex());
  return Low(DataHandle(dataFile) == nullptr ? kBadNumber : kOk);
}

}  // namespace isam
