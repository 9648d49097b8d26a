// Record reads by key, by walk and by set; key-only reads.
#include "isam/Internal.h"

#include <algorithm>
#include <cstring>

namespace isam {

using namespace detail;

namespace {

// ---- reads ----

// Copies a read record out: the fixed part, or as much as the buffer takes.
Code Deliver(Handle& h, int64_t pos, Bytes& body, void* out, Length* length, bool variableCall) {
  const Layout& layout = h.store->GetLayout();
  if (variableCall) {
    const size_t room = static_cast<size_t>(std::max<Length>(*length, 0));
    std::memcpy(out, body.data(), std::min(room, body.size()));
    *length = static_cast<Length>(body.size());
  } else {
    const size_t n = std::min<size_t>(layout.recordLength, body.size());
    std::memcpy(out, body.data(), n);
    if (n < layout.recordLength) std::memset(static_cast<uint8_t*>(out) + n, 0, layout.recordLength - n);
  }
  SetCurrent(h, pos, body);
  return kOk;
}

Code CheckRead(Handle* h, const void* out, Length* length, bool variableCall) {
  if (h == nullptr) return kBadNumber;
  if (out == nullptr || (variableCall && length == nullptr)) return kBadArgument;
  if (variableCall && !h->store->GetLayout().variable) return kWrongRecordKind;
  return kOk;
}

size_t TargetLength(const Index& index) { return index.BodyLength(); }

// Reads through index k: equal (prefix of the key body), at-or-after, at-or-before.
enum class KeyRead { kEqual, kGreaterOrEqual, kLessOrEqual };

Code ReadByKey(FileNumber keyNumber, const void* target, void* out, Length* length, KeyRead how, bool variableCall) {
  if (!Started()) return Low(kNotStarted);
  size_t k = 0;
  Handle* h = KeyHandle(keyNumber, k);
  Code code = CheckRead(h, out, length, variableCall);
  if (code == kOk && target == nullptr) code = kBadArgument;
  if (code != kOk) return Low(code);
  const Index& index = h->store->GetLayout().indexes[k - 1];
  Bytes bound = detail::TransformTarget(index, static_cast<const uint8_t*>(target), TargetLength(index));
  Bytes& key = h->scratchKey;
  Bytes& body = h->scratchBody;
  int64_t pos = 0;
  if (how == KeyRead::kEqual && !index.duplicates) {
    if (!SeekKey(*h->store, k, Seek::kEqual, bound, key, pos, &body, code)) return Low(code);
  } else if (how == KeyRead::kLessOrEqual) {
    if (index.duplicates) bound.insert(bound.end(), 4, 0xff);
    if (!SeekKey(*h->store, k, Seek::kLessOrEqual, bound, key, pos, &body, code)) return Low(code);
  } else {
    if (!SeekKey(*h->store, k, Seek::kGreaterOrEqual, bound, key, pos, &body, code)) return Low(code);
    if (how == KeyRead::kEqual && !StartsWith(key, bound)) return Low(kNoRecord);
  }
  return Low(Deliver(*h, pos, body, out, length, variableCall));
}

// First, last, next or previous record, by data file order or key order.
enum class Step { kFirst, kNext, kPrevious };

Code Walk(FileNumber fileOrKey, void* out, Length* length, Step step, bool variableCall) {
  if (!Started()) return Low(kNotStarted);
  size_t k = 0;
  Handle* h = Lookup(fileOrKey, k);
  Code code = CheckRead(h, out, length, variableCall);
  if (code != kOk) return Low(code);
  Store& store = *h->store;
  if (step != Step::kFirst && !h->hasCurrent) return Low(kNoCurrentRecord);
  Bytes& body = h->scratchBody;
  int64_t pos = 0;
  if (k == 0) {
    static const char* const kSql[] = {"SELECT pos, body FROM rec ORDER BY pos LIMIT 1",
                                       "SELECT pos, body FROM rec WHERE pos>?1 ORDER BY pos LIMIT 1",
                                       "SELECT pos, body FROM rec WHERE pos<?1 ORDER BY pos DESC LIMIT 1"};
    const int which = static_cast<int>(step);
    sqlite3_stmt* stmt = store.Statement((kWalk + static_cast<uint32_t>(which)) * kIndexSlots,
                                         [which] { return std::string(kSql[which]); });
    if (stmt == nullptr) return Low(kStorageError);
    if (step != Step::kFirst) sqlite3_bind_int64(stmt, 1, h->currentPos);
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      pos = sqlite3_column_int64(stmt, 0);
      const auto* b = static_cast<const uint8_t*>(sqlite3_column_blob(stmt, 1));
      body.assign(b, b + sqlite3_column_bytes(stmt, 1));
    }
    sqlite3_reset(stmt);
    if (rc != SQLITE_ROW) return Low(rc == SQLITE_DONE ? kNoRecord : Store::FromSqlite(rc));
  } else {
    const Layout& layout = store.GetLayout();
    Bytes current;
    Bytes& key = h->scratchKey;
    if (step != Step::kFirst) {
      bool missingSchema = false;
      detail::BuildKey(layout, layout.indexes[k - 1], h->currentImage.data(), h->currentImage.size(), h->currentPos,
                       current, missingSchema);
      if (missingSchema) return Low(kNoSchema);
    }
    const Seek seek = step == Step::kFirst ? Seek::kFirst : (step == Step::kNext ? Seek::kGreater : Seek::kLess);
    if (!SeekKey(store, k, seek, current, key, pos, &body, code)) return Low(code);
  }
  return Low(Deliver(*h, pos, body, out, length, variableCall));
}

Code SetRead(FileNumber keyNumber, const void* target, void* out, Length* length, short significantLength,
             bool first, bool variableCall) {
  if (!Started()) return Low(kNotStarted);
  size_t k = 0;
  Handle* h = KeyHandle(keyNumber, k);
  Code code = CheckRead(h, out, length, variableCall);
  if (code == kOk && first && target == nullptr && significantLength > 0) code = kBadArgument;
  if (code != kOk) return Low(code);
  Store& store = *h->store;
  const Layout& layout = store.GetLayout();
  const Index& index = layout.indexes[k - 1];
  IndexState& state = h->indexes[k - 1];
  Bytes from;
  Bytes& key = h->scratchKey;
  Bytes& body = h->scratchBody;
  int64_t pos = 0;
  Seek seek = Seek::kGreaterOrEqual;
  if (first) {
    const size_t n = std::min<size_t>(static_cast<size_t>(std::max<short>(significantLength, 0)),
                                      static_cast<size_t>(index.keyLength));
    state.setPrefix = detail::TransformTarget(index, static_cast<const uint8_t*>(target), std::min(n, index.BodyLength()));
    if (n > index.BodyLength()) {
      const auto* t = static_cast<const uint8_t*>(target);
      state.setPrefix.insert(state.setPrefix.end(), t + index.BodyLength(), t + n);
    }
    state.setActive = true;
    from = state.setPrefix;
  } else {
    if (!state.setActive || !h->hasCurrent) return Low(kNoCurrentRecord);
    bool missingSchema = false;
    detail::BuildKey(layout, index, h->currentImage.data(), h->currentImage.size(), h->currentPos, from,
                     missingSchema);
    if (missingSchema) return Low(kNoSchema);
    seek = Seek::kGreater;
  }
  if (!SeekKey(store, k, seek, from, key, pos, &body, code)) return Low(code);
  if (!StartsWith(key, state.setPrefix)) return Low(kNoRecord);
  return Low(Deliver(*h, pos, body, out, length, variableCall));
}

// ---- key-only reads ----

Position KeyResult(Handle& h, size_t k, bool found, const Bytes& key, int64_t pos, void* keyBuffer, Code code) {
  IndexState& state = h.indexes[k - 1];
  if (!found) {
    Low(code);
    return 0;
  }
  state.walkKey = key;
  state.walkValid = true;
  if (keyBuffer != nullptr) std::memcpy(keyBuffer, key.data(), key.size());
  Low(kOk);
  return static_cast<Position>(pos);
}

enum class KeyOnly { kFirst, kLast, kNext, kFind, kGreaterOrEqual };

Position KeyOnlyRead(FileNumber keyNumber, const void* target, void* keyBuffer, KeyOnly how) {
  if (!Started()) return Failed(kNotStarted, 0);
  size_t k = 0;
  Handle* h = KeyHandle(keyNumber, k);
  if (h == nullptr) return Failed(kBadNumber, 0);
  const bool needsTarget = how == KeyOnly::kFind || how == KeyOnly::kGreaterOrEqual;
  if ((needsTarget && target == nullptr) || (how != KeyOnly::kFind && keyBuffer == nullptr)) {
    return Failed(kBadArgument, 0);
  }
  const Index& index = h->store->GetLayout().indexes[k - 1];
  Bytes bound, key;
  int64_t pos = 0;
  Code code = kOk;
  Seek seek = Seek::kFirst;
  switch (how) {
    case KeyOnly::kFirst:
      break;
    case KeyOnly::kLast:
      seek = Seek::kLast;
      break;
    case KeyOnly::kNext:
      if (!h->indexes[k - 1].walkValid) return Failed(kNoCurrentRecord, 0);
      bound = h->indexes[k - 1].walkKey;
      seek = Seek::kGreater;
      break;
    case KeyOnly::kFind:
    case KeyOnly::kGreaterOrEqual:
      bound = detail::TransformTarget(index, static_cast<const uint8_t*>(target), TargetLength(index));
      seek = Seek::kGreaterOrEqual;
      break;
  }
  bool found = SeekKey(*h->store, k, seek, bound, key, pos, nullptr, code);
  if (found && how == KeyOnly::kFind && !StartsWith(key, bound)) {
    found = false;
    code = kNoRecord;
  }
  if (how == KeyOnly::kFind && found) {
    Low(kOk);
    return static_cast<Position>(pos);
  }
  return KeyResult(*h, k, found, key, pos, keyBuffer, code);
}

}  // namespace

// ---- key-only reads ----

Position FindKey(FileNumber keyNumber, const void* target) {
  Guard guard(Mutex());
  return KeyOnlyRead(keyNumber, target, nullptr, KeyOnly::kFind);
}

Position FirstKey(FileNumber keyNumber, void* keyBuffer) {
  Guard guard(Mutex());
  return KeyOnlyRead(keyNumber, nullptr, keyBuffer, KeyOnly::kFirst);
}

Position LastKey(FileNumber keyNumber, void* keyBuffer) {
  Guard guard(Mutex());
  return KeyOnlyRead(keyNumber, nullptr, keyBuffer, KeyOnly::kLast);
}

Position NextKey(FileNumber keyNumber, void* keyBuffer) {
  Guard guard(Mutex());
  return KeyOnlyRead(keyNumber, nullptr, keyBuffer, KeyOnly::kNext);
}

Position GreaterOrEqualKey(FileNumber keyNumber, const void* target, void* keyBuffer) {
  Guard guard(Mutex());
  return KeyOnlyRead(keyNumber, target, keyBuffer, KeyOnly::kGreaterOrEqual);
}

void* CurrentKeyText(FileNumber keyNumber, void* buffer, Length* length) {
  Guard guard(Mutex());
  size_t k = 0;
  Handle* h = KeyHandle(keyNumber, k);
  if (h == nullptr) return Failed(kBadNumber, nullptr);
  if (buffer == nullptr || length == nullptr) return Failed(kBadArgument, nullptr);
  if (!h->hasCurrent) return Failed(kNoCurrentRecord, nullptr);
  const Layout& layout = h->store->GetLayout();
  Bytes key;
  bool missingSchema = false;
  if (!detail::BuildKey(layout, layout.indexes[k - 1], h->currentImage.data(), h->currentImage.size(), h->currentPos,
                        key, missingSchema)) {
    return Failed(missingSchema ? kNoSchema : kNoRecord, nullptr);
  }
  std::memcpy(buffer, key.data(), std::min(key.size(), static_cast<size_t>(std::max<Length>(*length, 0))));
  *length = static_cast<Length>(key.size());
  Low(kOk);
  return buffer;
}

// ---- record reads ----

Code ReadEqual(FileNumber keyNumber, const void* target, void* record) {
  Guard guard(Mutex());
  return ReadByKey(keyNumber, target, record, nullptr, KeyRead::kEqual, false);
}

Code ReadEqualVariable(FileNumber keyNumber, const void* target, void* buffer, Length* length) {
  Guard guard(Mutex());
  return ReadByKey(keyNumber, target, buffer, length, KeyRead::kEqual, true);
}

Code ReadGreaterOrEqual(FileNumber keyNumber, const void* target, void* record) {
  Guard guard(Mutex());
  return ReadByKey(keyNumber, target, record, nullptr, KeyRead::kGreaterOrEqual, false);
}

Code ReadGreaterOrEqualVariable(FileNumber keyNumber, const void* target, void* buffer, Length* length) {
  Guard guard(Mutex());
  return ReadByKey(keyNumber, target, buffer, length, KeyRead::kGreaterOrEqual, true);
}

Code ReadLessOrEqual(FileNumber keyNumber, const void* target, void* record) {
  Guard guard(Mutex());
  return ReadByKey(keyNumber, target, record, nullptr, KeyRead::kLessOrEqual, false);
}

Code ReadLessOrEqualVariable(FileNumber keyNumber, const void* target, void* buffer, Length* length) {
  Guard guard(Mutex());
  return ReadByKey(keyNumber, target, buffer, length, KeyRead::kLessOrEqual, true);
}

Code FirstRecord(FileNumber fileOrKey, void* record) {
  Guard guard(Mutex());
  return Walk(fileOrKey, record, nullptr, Step::kFirst, false);
}

Code FirstVariableRecord(FileNumber fileOrKey, void* buffer, Length* length) {
  Guard guard(Mutex());
  return Walk(fileOrKey, buffer, length, Step::kFirst, true);
}

Code NextRecord(FileNumber fileOrKey, void* record) {
  Guard guard(Mutex());
  return Walk(fileOrKey, record, nullptr, Step::kNext, false);
}

Code NextVariableRecord(FileNumber fileOrKey, void* buffer, Length* length) {
  Guard guard(Mutex());
  return Walk(fileOrKey, buffer, length, Step::kNext, true);
}

Code PreviousRecord(FileNumber fileOrKey, void* record) {
  Guard guard(Mutex());
  return Walk(fileOrKey, record, nullptr, Step::kPrevious, false);
}

Code FirstInSet(FileNumber keyNumber, const void* target, void* record, short significantLength) {
  Guard guard(Mutex());
  return SetRead(keyNumber, target, record, nullptr, significantLength, true, false);
}

Code FirstInVariableSet(FileNumber keyNumber, const void* target, void* buffer, short significantLength,
                        Length* length) {
  Guard guard(Mutex());
  return SetRead(keyNumber, target, buffer, length, significantLength, true, true);
}

Code NextInSet(FileNumber keyNumber, void* record) {
  Guard guard(Mutex());
  return SetRead(keyNumber, nullptr, record, nullptr, 0, false, false);
}

Code NextInVariableSet(FileNumber keyNumber, void* buffer, Length* length) {
  Guard guard(Mutex());
  return SetRead(keyNumber, nullptr, buffer, length, 0, false, true);
}

Code ReadRecordAt(FileNumber dataFile, Position position, void* record) {
  Guard guard(Mutex());
  if (!Started()) return Low(kNotStarted);
  Handle* h = DataHandle(dataFile);
  Code code = CheckRead(h, record, nullptr, false);
  if (code != kOk) return Low(code);
  Bytes body;
  if (position <= 0 || !FetchBody(*h->store, position, body, code)) return Low(position <= 0 ? kNoRecord : code);
  return Low(Deliver(*h, position, body, record, nullptr, false));
}

Length CurrentVariableLength(FileNumber dataFile) {
  Guard guard(Mutex());
  Handle* h = DataHandle(dataFile);
  if (h == nullptr) return Failed(kBadNumber, 0);
  if (!h->hasCurrent) return Failed(kNoCurrentRecord, 0);
  Bytes body;
  Code code = kOk;
  if (!FetchBody(*h->store, h->currentPos, body, code)) return Failed(code == kNoRecord ? kNoCurrentRecord : code, 0);
  Low(kOk);
  return static_cast<Length>(body.size());
}

Code ReadCurrentVariable(FileNumber dataFile, void* buffer, Length bufferLength) {
  Guard guard(Mutex());
  if (!Started()) return Low(kNotStarted);
  Handle* h = DataHandle(dataFile);
  Length length = bufferLength;
  Code code = CheckRead(h, buffer, &length, true);
  if (code != kOk) return Low(code);
  if (!h->hasCurrent) return Low(kNoCurrentRecord);
  Bytes body;
  if (!FetchBody(*h->store, h->currentPos, body, code)) return Low(code == kNoRecord ? kNoCurrentRecord : code);
  if (static_cast<size_t>(std::max<Length>(bufferLength, 0)) < body.size()) return Low(kBufferTooSmall);
  return Low(Deliver(*h, h->currentPos, body, buffer, &length, true));
}

Code ReReadRecord(FileNumber dataFile, void* record) {
  Guard guard(Mutex());
  if (!Started()) return Low(kNotStarted);
  Handle* h = DataHandle(dataFile);
  Code code = CheckRead(h, record, nullptr, false);
  if (code != kOk) return Low(code);
  if (!h->hasCurrent) return Low(kNoCurrentRecord);
  Bytes body;
  if (!FetchBody(*h->store, h->currentPos, body, code)) return Low(code == kNoRecord ? kNoCurrentRecord : code);
  return Low(Deliver(*h, h->currentPos, body, record, nullptr, false));
}

}  // namespace isam
