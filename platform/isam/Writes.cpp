// Adding, deleting and rewriting records with their keys in one statement.
#include "isam/Internal.h"

#include <string>

namespace isam {

using namespace detail;

namespace {

// INSERT INTO rec(body, k1, ..., pos) or UPDATE rec SET body, k1, ... WHERE
// pos for the file's present number of indexes: body ?1, keys ?2.., the
// position last.
sqlite3_stmt* RecordStatement(Store& store, bool update) {
  // The index count fixes both the text and the cached statement, so a changed count never reuses
  // one with the wrong columns.
  const size_t count = store.GetLayout().indexes.size();
  auto build = [count, update] {
    if (!update) return InsertRecordSql(count);
    std::string sql = "UPDATE rec SET body=?1";
    // With two indexes this gives UPDATE rec SET body=?1, k1=?2, k2=?3 WHERE pos=?4.
    for (size_t n = 1; n <= count; ++n) sql += ", " + Column(n) + "=?" + std::to_string(n + 1);
    return sql + " WHERE pos=?" + std::to_string(count + 2);
  };
  // From kIndexSlots on, the count would run into the number range of the next statement kind and
  // could fetch a foreign statement, so such files go by the text.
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
  // A fixed file takes its size from the layout; the length is ignored there, and the fixed calls
  // pass 0.
  size = layout.recordLength;
  if (variableCall) {
    // recordLength is the least size of a variable record. When it is 0, a length of 0 passes the
    // first test and is refused by the second.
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
  // The keys are built before the transaction opens, so a record whose keys cannot be made returns
  // with nothing to finish.
  Code code = KeysOf(store.GetLayout(), bytes, size, keys);
  if (code != kOk) return Low(code);
  WriteScope scope(store);
  code = scope.Begin();
  if (code != kOk) return Low(code);
  // A new record takes the position after the highest one ever given out
  // (Store::NextPosition), never a deleted one's.
  int64_t pos = 0;
  code = store.NextPosition(pos);
  if (code != kOk) return Low(scope.Finish(code, true));
  // Position 2147483647 is still given out; 2147483648 would not fit the 32-bit record position.
  if (pos > INT32_MAX) return Low(scope.Finish(kFileFull, true));
  if (store.Undoing()) {
    // Must run before the insert, while the position is still as it was before the change.
    code = store.KeepOldRecord(pos);
    if (code != kOk) return Low(scope.Finish(code));
  }
  sqlite3_stmt* insert = RecordStatement(store, false);
  if (insert == nullptr) return Low(scope.Finish(kStorageError, true));
  BindRecord(insert, bytes, size, keys);
  // The body is parameter 1 and the keys start at 2, so two keys put the position at 4. keys must
  // hold one entry per index, null keys included, or this number misses the one in the statement.
  sqlite3_bind_int64(insert, static_cast<int>(keys.size()) + 2, pos);
  code = StepDone(insert);
  if (code != kOk) return Low(scope.Finish(code, code == kDuplicateKey));
  code = scope.Finish(kOk);
  // The new record becomes current only when the scope has finished well; after a failure the
  // handle keeps the current record it had.
  if (code == kOk) {
    h->scratchBody.assign(bytes, bytes + size);
    SetCurrent(*h, pos, h->scratchBody);
  }
  return Low(code);
}

// Deletes the handle's current record. The body is read first, because the handle needs it as
// currentImage once the row is gone.
Code Remove(FileNumber dataFile, bool variableCall) {
  if (!Started()) return Low(kNotStarted);
  Handle* h = DataHandle(dataFile);
  if (h == nullptr) return Low(kBadNumber);
  Store& store = *h->store;
  if (variableCall != store.GetLayout().variable) return Low(kWrongRecordKind);
  if (!h->hasCurrent) return Low(kNoCurrentRecord);
  Bytes body;
  Code code = kOk;
  // The record may have gone since it became current; the caller then hears that there is no
  // current record.
  if (!FetchBody(store, h->currentPos, body, code)) return Low(code == kNoRecord ? kNoCurrentRecord : code);
  WriteScope scope(store);
  code = scope.Begin();
  if (code != kOk) return Low(code);
  code = scope.Finish(DeleteBody(store, h->currentPos));
  // The deleted record stays current, so that a walk goes on behind it.
  if (code == kOk) h->currentImage = std::move(body);
  return Low(code);
}

// Replaces the current record at its old position. Body and keys change in one UPDATE, so a taken
// unique key leaves the old row whole.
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
  if (store.Undoing()) {
    code = store.KeepOldRecord(h->currentPos);
    if (code != kOk) return Low(scope.Finish(code));
  }
  sqlite3_stmt* update = RecordStatement(store, true);
  if (update == nullptr) return Low(scope.Finish(kStorageError, true));
  BindRecord(update, bytes, size, keys);
  sqlite3_bind_int64(update, static_cast<int>(keys.size()) + 2, h->currentPos);
  code = StepDone(update);
  // SQLite reports an UPDATE that matches no row as done, so only the count of changed rows shows
  // that the record is gone.
  if (code == kOk && sqlite3_changes(sqlite3_db_handle(update)) == 0) code = kNoCurrentRecord;  // deleted meanwhile
  code = scope.Finish(code, code == kDuplicateKey || code == kNoCurrentRecord);
  if (code == kOk) h->currentImage.assign(bytes, bytes + size);
  return Low(code);
}

}  // namespace

// ---- writes ----

Code AddRecord(FileNumber dataFile, const void* record) {
  Guard guard;
  return Add(dataFile, record, 0, false);
}

Code AddVariableRecord(FileNumber dataFile, const void* record, Length length) {
  Guard guard;
  return Add(dataFile, record, length, true);
}

Code DeleteRecord(FileNumber dataFile) {
  Guard guard;
  return Remove(dataFile, false);
}

Code DeleteVariableRecord(FileNumber dataFile) {
  Guard guard;
  return Remove(dataFile, true);
}

Code RewriteRecord(FileNumber dataFile, const void* record) {
  Guard guard;
  return Rewrite(dataFile, record, 0, false);
}

Code RewriteVariableRecord(FileNumber dataFile, const void* record, Length length) {
  Guard guard;
  return Rewrite(dataFile, record, length, true);
}

// Rewrite has already written the keys together with the body, so only the file number is checked
// here; the second argument is ignored.
Code AfterRewrite(FileNumber dataFile, short) {
  Guard guard;
  return Low(DataHandle(dataFile) == nullptr ? kBadNumber : kOk);
}

}  // namespace isam
