// Adding, deleting and rewriting records with their keys in one step.
#include "isam/Internal.h"

#include <climits>

namespace isam {

using namespace detail;

namespace {

// The record's keys, one entry per index (absent when the key is null).
Code KeysOf(const Layout& layout, const uint8_t* record, size_t length, int64_t pos,
            std::vector<std::pair<bool, Bytes>>& keys) {
  keys.resize(layout.indexes.size());  // the key buffers are reused
  for (size_t i = 0; i < layout.indexes.size(); ++i) {
    bool missingSchema = false;
    keys[i].first = detail::BuildKey(layout, layout.indexes[i], record, length, pos, keys[i].second, missingSchema);
    if (missingSchema) return kNoSchema;
  }
  return kOk;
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

Code Add(FileNumber dataFile, const void* record, Length length, bool variableCall) {
  Handle* h = nullptr;
  size_t size = 0;
  if (const Code code = CheckWrite(dataFile, record, length, variableCall, h, size); code != kOk) return Low(code);
  Store& store = *h->store;
  const Layout& layout = store.GetLayout();
  const auto* bytes = static_cast<const uint8_t*>(record);
  WriteScope scope(store);
  Code code = scope.Begin();
  if (code != kOk) return Low(code);
  sqlite3_stmt* insert = store.Statement(kInsertBody * kIndexSlots, [] { return std::string("INSERT INTO rec(body) VALUES(?1)"); });
  if (insert == nullptr) return Low(scope.Finish(kStorageError));
  sqlite3_bind_blob(insert, 1, bytes, static_cast<int>(size), SQLITE_STATIC);
  code = StepDone(insert);
  if (code != kOk) return Low(scope.Finish(code));
  sqlite3* db = sqlite3_db_handle(insert);
  const int64_t pos = sqlite3_last_insert_rowid(db);
  std::vector<std::pair<bool, Bytes>>& keys = h->scratchKeys;
  code = pos > INT32_MAX ? kFileFull : KeysOf(layout, bytes, size, pos, keys);
  size_t added = 0;
  for (; code == kOk && added < keys.size(); ++added) {
    if (keys[added].first) code = InsertKey(store, added + 1, keys[added].second, pos);
    if (code != kOk) break;
  }
  if (code != kOk) {
    // Take the record and the keys already made out again, so that a refused
    // add inside a bracket leaves the file as it was.
    bool undone = true;
    for (size_t i = 0; i < added; ++i) {
      if (keys[i].first && DeleteKey(store, i + 1, keys[i].second) != kOk) undone = false;
    }
    if (DeleteBody(store, pos) != kOk) undone = false;
    return Low(scope.Finish(code, undone && (code == kDuplicateKey || code == kNoSchema || code == kFileFull)));
  }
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
  const Layout& layout = store.GetLayout();
  if (variableCall != layout.variable) return Low(kWrongRecordKind);
  if (!h->hasCurrent) return Low(kNoCurrentRecord);
  Bytes body;
  Code code = kOk;
  if (!FetchBody(store, h->currentPos, body, code)) return Low(code == kNoRecord ? kNoCurrentRecord : code);
  std::vector<std::pair<bool, Bytes>> keys;
  code = KeysOf(layout, body.data(), body.size(), h->currentPos, keys);
  if (code != kOk) return Low(code);
  WriteScope scope(store);
  code = scope.Begin();
  if (code != kOk) return Low(code);
  for (size_t i = 0; code == kOk && i < keys.size(); ++i) {
    if (keys[i].first) code = DeleteKey(store, i + 1, keys[i].second);
  }
  if (code == kOk) code = DeleteBody(store, h->currentPos);
  code = scope.Finish(code);
  // The deleted record stays current, so that a walk goes on behind it.
  if (code == kOk) h->currentImage = std::move(body);
  return Low(code);
}

Code Rewrite(FileNumber dataFile, const void* record, Length length, bool variableCall) {
  Handle* h = nullptr;
  size_t size = 0;
  if (const Code code = CheckWrite(dataFile, record, length, variableCall, h, size); code != kOk) return Low(code);
  Store& store = *h->store;
  const Layout& layout = store.GetLayout();
  if (!h->hasCurrent) return Low(kNoCurrentRecord);
  const int64_t pos = h->currentPos;
  Bytes old;
  Code code = kOk;
  if (!FetchBody(store, pos, old, code)) return Low(code == kNoRecord ? kNoCurrentRecord : code);
  const auto* bytes = static_cast<const uint8_t*>(record);
  std::vector<std::pair<bool, Bytes>> oldKeys, newKeys;
  code = KeysOf(layout, old.data(), old.size(), pos, oldKeys);
  if (code == kOk) code = KeysOf(layout, bytes, size, pos, newKeys);
  if (code != kOk) return Low(code);
  // A changed unique key that another record holds refuses the rewrite
  // before anything is written.
  for (size_t i = 0; i < newKeys.size(); ++i) {
    if (!newKeys[i].first || newKeys[i] == oldKeys[i]) continue;
    Bytes key;
    int64_t other = 0;
    Code seek = kOk;
    if (SeekKey(store, i + 1, Seek::kGreaterOrEqual, newKeys[i].second, key, other, nullptr, seek) &&
        key == newKeys[i].second) {
      return Low(kDuplicateKey);
    }
    if (seek != kOk && seek != kNoRecord) return Low(seek);
  }
  WriteScope scope(store);
  code = scope.Begin();
  if (code != kOk) return Low(code);
  sqlite3_stmt* update = store.Statement(kUpdateBody * kIndexSlots, [] { return std::string("UPDATE rec SET body=?1 WHERE pos=?2"); });
  if (update == nullptr) return Low(scope.Finish(kStorageError));
  sqlite3_bind_blob(update, 1, bytes, static_cast<int>(size), SQLITE_STATIC);
  sqlite3_bind_int64(update, 2, pos);
  code = StepDone(update);
  for (size_t i = 0; code == kOk && i < newKeys.size(); ++i) {
    if (newKeys[i] == oldKeys[i]) continue;
    if (oldKeys[i].first) code = DeleteKey(store, i + 1, oldKeys[i].second);
    if (code == kOk && newKeys[i].first) code = InsertKey(store, i + 1, newKeys[i].second, pos);
  }
  code = scope.Finish(code);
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
