// Record reads by key, by walk and by set; key-only reads.
//
// Walks (first, next, previous, set reads, reads at or beside a key, key-only
// walks) run on a cursor of the handle's own: a statement that orders the
// rest of the file from where the walk stands. While the calling thread holds
// a lock bracket, the file's read snapshot and the cursor stay open between
// calls, and each step of the walk reads the next row of the open statement;
// after a write to the file, a read that moved the handle elsewhere, or the
// end of the bracket, the next step seeks afresh from the current record.
#include <algorithm>
#include <cstring>

#include "isam/Internal.h"

namespace isam {

using namespace detail;

namespace detail {

void ReleaseCursor(Cursor& cursor) {
  if (!cursor.live) return;
  sqlite3_reset(cursor.stmt);
  cursor.store->DropCursor(&cursor);
  cursor.live = false;
}

}  // namespace detail

namespace {

// ---- cursors ----

// How a cursor starts: at the bound, strictly beyond it, among the records
// of one key body of a duplicates index beyond a position, or at the first
// key of a set, ending with the set's last (kInSet: the rows need no prefix
// check and the row beyond the set is never read).
enum class From { kAt, kBeyond, kSameKey, kInSet };
constexpr uint32_t kFromKinds = 4;

uint32_t WalkId(size_t k, bool forward) { return static_cast<uint32_t>(k) * 2 + (forward ? 0 : 1); }
// A set walk that ends with its set is a walk of its own: a plain walk on
// the same index seeks afresh rather than stop at the set's end.
uint32_t SetWalkId(size_t k) { return 0x80000000u | static_cast<uint32_t>(k); }

// The least key above every key that begins with prefix: the prefix with
// its trailing 0xFF bytes cut and its last byte raised. False when there is
// none (an empty prefix, or one made of 0xFF only).
bool SetEnd(const Bytes& prefix, Bytes& end) {
  end = prefix;
  while (!end.empty() && end.back() == 0xFF) end.pop_back();
  if (end.empty()) return false;
  ++end.back();
  return true;
}

// The statement of a walk on index k (0: data file order), its columns being
// the key body (NULL for the data file), the position and, withBody, the
// record. The statements belong to the handle, so that two handles can walk
// the same file at once.
sqlite3_stmt* CursorStatement(Handle& h, size_t k, bool forward, From from, bool withBody) {
  const uint32_t id = ((WalkId(k, forward) * kFromKinds + static_cast<uint32_t>(from)) << 1) | (withBody ? 1 : 0);
  auto found = h.statements.find(id);
  if (found != h.statements.end()) {
    sqlite3_reset(found->second);
    return found->second;
  }
  const std::string columns = withBody ? ", pos, body FROM rec WHERE " : ", pos FROM rec WHERE ";
  const char* down = forward ? "" : " DESC";
  std::string sql;
  if (k == 0) {
    sql = std::string("SELECT NULL") + columns + "pos" + (forward ? ">" : "<") + "?1 ORDER BY pos" + down;
  } else {
    const std::string c = Column(k);
    const bool duplicates = h.store->GetLayout().indexes[k - 1].duplicates;
    // A set walk that ends with its set never reads the key back.
    sql = "SELECT " + (from == From::kInSet ? std::string("NULL") : c) + columns;
    if (from == From::kInSet) {
      sql += c + ">=?1 AND " + c + "<?2 ORDER BY " + c;
      if (duplicates) sql += ", pos";
    } else if (from == From::kSameKey) {
      sql += c + "=?1 AND pos" + (forward ? ">" : "<") + "?2 ORDER BY pos" + down;
    } else {
      sql += c + (forward ? ">" : "<") + (from == From::kAt ? "=" : "") + "?1 ORDER BY " + c + down;
      if (duplicates) sql += std::string(", pos") + down;
    }
  }
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v3(h.store->Db(), sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return nullptr;
  }
  h.statements.emplace(id, stmt);
  return stmt;
}

struct Row {
  Bytes* key;   // null when the walk needs no key
  int64_t pos = 0;
  Bytes* body;  // null for key-only walks
  const Bytes* prefix = nullptr;  // a set walk: whether the key begins so
  bool inSet = true;
};

// The cursor's next row; SQLITE_ROW, or the end (SQLITE_DONE) or failure,
// after which the cursor is closed. A cursor among the records of one key
// body goes on beyond that body when they run out.
int StepCursor(Handle& h, Cursor& c, size_t k, bool forward, Row& row) {
  int rc = sqlite3_step(c.stmt);
  if (rc == SQLITE_DONE && c.sameKey) {
    sqlite3_reset(c.stmt);
    c.sameKey = false;
    c.stmt = CursorStatement(h, k, forward, From::kBeyond, row.body != nullptr);
    if (c.stmt == nullptr) {
      c.store->DropCursor(&c);
      c.live = false;
      return SQLITE_ERROR;
    }
    BindBlob(c.stmt, 1, c.body.data(), c.body.size());
    rc = sqlite3_step(c.stmt);
  }
  if (rc != SQLITE_ROW) {
    ReleaseCursor(c);
    return rc;
  }
  row.pos = sqlite3_column_int64(c.stmt, 1);
  if (c.inSet) row.prefix = nullptr;  // the statement ends with the set
  if (k > 0 && (row.key != nullptr || row.prefix != nullptr)) {
    const auto* key = static_cast<const uint8_t*>(sqlite3_column_blob(c.stmt, 0));
    const auto size = static_cast<size_t>(sqlite3_column_bytes(c.stmt, 0));
    if (row.prefix != nullptr && row.prefix->size() <= size) {
      row.inSet = std::equal(row.prefix->begin(), row.prefix->end(), key);
    } else if (row.prefix != nullptr) {
      // The prefix reaches into the position bytes of a duplicates key.
      Bytes whole(key, key + size);
      if (h.store->GetLayout().indexes[k - 1].duplicates) AppendPosition(whole, row.pos);
      row.inSet = StartsWith(whole, *row.prefix);
    }
    if (row.key != nullptr) {
      row.key->assign(key, key + size);
      if (h.store->GetLayout().indexes[k - 1].duplicates) AppendPosition(*row.key, row.pos);
    }
  }
  if (row.body != nullptr) {
    const auto* body = static_cast<const uint8_t*>(sqlite3_column_blob(c.stmt, 2));
    row.body->assign(body, body + sqlite3_column_bytes(c.stmt, 2));
  }
  return rc;
}

// Opens the cursor on index k (0: data file order, from position `at`) and
// reads its first row. From a whole key of a duplicates index (key body and
// position) the walk first takes the rest of that key body. With setEnd, the
// walk runs forward from the bound up to (not including) setEnd.
int OpenCursor(Handle& h, Cursor& c, size_t k, bool forward, const Bytes& bound, int64_t at, bool inclusive,
               Row& row, const Bytes* setEnd = nullptr) {
  ReleaseCursor(c);
  From from = setEnd != nullptr ? From::kInSet : (inclusive ? From::kAt : From::kBeyond);
  c.body.clear();
  if (k > 0 && from != From::kInSet) {
    const Index& index = h.store->GetLayout().indexes[k - 1];
    const size_t bodyLength = index.BodyLength();
    if (index.duplicates && !inclusive && bound.size() > bodyLength) {
      from = From::kSameKey;
      at = 0;
      for (size_t i = bodyLength; i < bodyLength + 4 && i < bound.size(); ++i) at = (at << 8) | bound[i];
      c.body.assign(bound.begin(), bound.begin() + static_cast<std::ptrdiff_t>(bodyLength));
    }
  }
  c.stmt = CursorStatement(h, k, forward, from, row.body != nullptr);
  if (c.stmt == nullptr) return SQLITE_ERROR;
  if (k == 0) {
    sqlite3_bind_int64(c.stmt, 1, at);
  } else if (from == From::kSameKey) {
    BindBlob(c.stmt, 1, c.body.data(), c.body.size());
    sqlite3_bind_int64(c.stmt, 2, at);
  } else {
    BindBlob(c.stmt, 1, bound.data(), bound.size());
    if (setEnd != nullptr) BindBlob(c.stmt, 2, setEnd->data(), setEnd->size());
  }
  c.store = h.store;
  c.walk = from == From::kInSet ? SetWalkId(k) : WalkId(k, forward);
  c.sameKey = from == From::kSameKey;
  c.inSet = from == From::kInSet;
  c.live = true;
  h.store->AddCursor(&c);
  return StepCursor(h, c, k, forward, row);
}

bool CursorStandsOnCurrent(const Handle& h, const Cursor& c, size_t k, bool forward) {
  return c.live && c.walk == WalkId(k, forward) && c.serial == h.recordSerial;
}

Code FromStep(int rc) { return rc == SQLITE_DONE ? kNoRecord : Store::FromSqlite(rc); }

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

// The same for a row of the handle's record cursor, which then stands on it.
Code DeliverRow(Handle& h, int64_t pos, Bytes& body, void* out, Length* length, bool variableCall) {
  const Code code = Deliver(h, pos, body, out, length, variableCall);
  h.records.serial = h.recordSerial;
  return code;
}

// The current record read again: a cursor that stood on it still does.
Code DeliverAgain(Handle& h, Bytes& body, void* out, Length* length, bool variableCall) {
  const bool stands = h.records.serial == h.recordSerial;
  const Code code = Deliver(h, h.currentPos, body, out, length, variableCall);
  if (stands) h.records.serial = h.recordSerial;
  return code;
}

Code CheckRead(Handle* h, const void* out, Length* length, bool variableCall) {
  if (h == nullptr) return kBadNumber;
  if (out == nullptr || (variableCall && length == nullptr)) return kBadArgument;
  if (variableCall && !h->store->GetLayout().variable) return kWrongRecordKind;
  return h->store->BeginRead();
}

size_t TargetLength(const Index& index) { return index.BodyLength(); }

// Reads through index k: equal (prefix of the key body), at-or-after, at-or-before.
enum class KeyRead { kEqual, kGreaterOrEqual, kLessOrEqual };

Code ReadByKey(FileNumber keyNumber, const void* target, void* out, Length* length, KeyRead how, bool variableCall) {
  if (!Started()) return Low(kNotStarted);
  size_t k = 0;
  Handle* h = KeyHandle(keyNumber, k);
  if (h != nullptr && target == nullptr) return Low(kBadArgument);
  Code code = CheckRead(h, out, length, variableCall);
  if (code != kOk) return Low(code);
  const Index& index = h->store->GetLayout().indexes[k - 1];
  const Bytes bound = detail::TransformTarget(index, static_cast<const uint8_t*>(target), TargetLength(index));
  Bytes& key = h->scratchKey;
  Bytes& body = h->scratchBody;
  int64_t pos = 0;
  if (how == KeyRead::kEqual && !index.duplicates) {
    if (!SeekKey(*h->store, k, Seek::kEqual, bound, key, pos, &body, code)) return Low(code);
    return Low(Deliver(*h, pos, body, out, length, variableCall));
  }
  // At or after the target (the first record of an equal key), or at or
  // before it: the walk goes on from there.
  const bool forward = how != KeyRead::kLessOrEqual;
  Row row{&key, 0, &body};
  const int rc = OpenCursor(*h, h->records, k, forward, bound, 0, true, row);
  if (rc != SQLITE_ROW) return Low(FromStep(rc));
  if (how == KeyRead::kEqual && !StartsWith(key, bound)) {
    ReleaseCursor(h->records);
    return Low(kNoRecord);
  }
  return Low(DeliverRow(*h, row.pos, body, out, length, variableCall));
}

// First, next or previous record, by data file order or key order.
enum class Step { kFirst, kNext, kPrevious };

Code Walk(FileNumber fileOrKey, void* out, Length* length, Step step, bool variableCall) {
  if (!Started()) return Low(kNotStarted);
  size_t k = 0;
  Handle* h = Lookup(fileOrKey, k);
  Code code = CheckRead(h, out, length, variableCall);
  if (code != kOk) return Low(code);
  if (step != Step::kFirst && !h->hasCurrent) return Low(kNoCurrentRecord);
  const bool forward = step != Step::kPrevious;
  Row row{nullptr, 0, &h->scratchBody};
  int rc;
  if (step != Step::kFirst && CursorStandsOnCurrent(*h, h->records, k, forward)) {
    rc = StepCursor(*h, h->records, k, forward, row);
  } else if (step == Step::kFirst) {
    rc = OpenCursor(*h, h->records, k, true, Bytes(), 0, k > 0, row);
  } else {
    Bytes current;
    if (k > 0) {
      const Layout& layout = h->store->GetLayout();
      bool missingSchema = false;
      detail::BuildKey(layout, layout.indexes[k - 1], h->currentImage.data(), h->currentImage.size(), h->currentPos,
                       current, missingSchema);
      if (missingSchema) return Low(kNoSchema);
    }
    rc = OpenCursor(*h, h->records, k, forward, current, h->currentPos, false, row);
  }
  if (rc != SQLITE_ROW) return Low(FromStep(rc));
  return Low(DeliverRow(*h, row.pos, h->scratchBody, out, length, variableCall));
}

Code SetRead(FileNumber keyNumber, const void* target, void* out, Length* length, short significantLength,
             bool first, bool variableCall) {
  if (!Started()) return Low(kNotStarted);
  size_t k = 0;
  Handle* h = KeyHandle(keyNumber, k);
  if (h != nullptr && first && target == nullptr && significantLength > 0) return Low(kBadArgument);
  Code code = CheckRead(h, out, length, variableCall);
  if (code != kOk) return Low(code);
  const Layout& layout = h->store->GetLayout();
  const Index& index = layout.indexes[k - 1];
  IndexState& state = h->indexes[k - 1];
  Row row{nullptr, 0, &h->scratchBody, &state.setPrefix};
  int rc;
  if (first) {
    const size_t n = std::min<size_t>(static_cast<size_t>(std::max<short>(significantLength, 0)),
                                      static_cast<size_t>(index.keyLength));
    state.setPrefix = detail::TransformTarget(index, static_cast<const uint8_t*>(target), std::min(n, index.BodyLength()));
    if (n > index.BodyLength()) {
      const auto* t = static_cast<const uint8_t*>(target);
      state.setPrefix.insert(state.setPrefix.end(), t + index.BodyLength(), t + n);
    }
    state.setActive = true;
    const size_t bodyLength = index.BodyLength();
    if (state.setPrefix.size() > bodyLength) {
      // The prefix holds a whole key body of a duplicates index and the
      // leading bytes of the position: the walk starts among that body's
      // records at the least position the prefix allows, each row checked.
      uint32_t least = 0;
      for (size_t i = bodyLength; i < bodyLength + 4; ++i) {
        least = (least << 8) | (i < state.setPrefix.size() ? state.setPrefix[i] : 0);
      }
      const uint32_t after = least == 0 ? 0 : least - 1;  // positions begin at 1
      Bytes from(state.setPrefix.begin(), state.setPrefix.begin() + static_cast<std::ptrdiff_t>(bodyLength));
      for (int shift = 24; shift >= 0; shift -= 8) from.push_back(static_cast<uint8_t>(after >> shift));
      rc = OpenCursor(*h, h->records, k, true, from, 0, false, row);
    } else {
      // A prefix within the key body bounds the walk in SQL, unless no key
      // lies above every key it begins (then each row is checked).
      const bool bounded = SetEnd(state.setPrefix, state.setEnd);
      rc = OpenCursor(*h, h->records, k, true, state.setPrefix, 0, true, row, bounded ? &state.setEnd : nullptr);
    }
  } else {
    if (!state.setActive || !h->hasCurrent) return Low(kNoCurrentRecord);
    const Cursor& c = h->records;
    if (c.live && c.serial == h->recordSerial && (c.walk == SetWalkId(k) || c.walk == WalkId(k, true))) {
      rc = StepCursor(*h, h->records, k, true, row);
    } else {
      Bytes from;
      bool missingSchema = false;
      detail::BuildKey(layout, index, h->currentImage.data(), h->currentImage.size(), h->currentPos, from,
                       missingSchema);
      if (missingSchema) return Low(kNoSchema);
      rc = OpenCursor(*h, h->records, k, true, from, 0, false, row);
    }
  }
  if (rc != SQLITE_ROW) return Low(FromStep(rc));
  if (!row.inSet) {
    ReleaseCursor(h->records);  // the row beyond the set is not the walk's
    return Low(kNoRecord);
  }
  return Low(DeliverRow(*h, row.pos, h->scratchBody, out, length, variableCall));
}

// ---- key-only reads ----

Position KeyResult(Handle& h, size_t k, const Bytes& key, int64_t pos, void* keyBuffer) {
  IndexState& state = h.indexes[k - 1];
  state.walkKey = key;
  state.walkValid = true;
  h.keys.serial = ++h.keySerial;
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
  Code code = h->store->BeginRead();
  if (code != kOk) return Failed(code, 0);
  const Index& index = h->store->GetLayout().indexes[k - 1];
  Bytes bound, key;
  int64_t pos = 0;
  if (how == KeyOnly::kFind || how == KeyOnly::kLast) {
    // Single reads: a find moves no walk; the last key ends a walk.
    if (how == KeyOnly::kFind) {
      bound = detail::TransformTarget(index, static_cast<const uint8_t*>(target), TargetLength(index));
    }
    const Seek seek = how == KeyOnly::kFind ? Seek::kGreaterOrEqual : Seek::kLast;
    bool found = SeekKey(*h->store, k, seek, bound, key, pos, nullptr, code);
    if (found && how == KeyOnly::kFind && !StartsWith(key, bound)) {
      found = false;
      code = kNoRecord;
    }
    if (!found) return Failed(code, 0);
    if (how == KeyOnly::kFind) {
      Low(kOk);
      return static_cast<Position>(pos);
    }
    ReleaseCursor(h->keys);
    return KeyResult(*h, k, key, pos, keyBuffer);
  }
  Cursor& c = h->keys;
  Row row{&key, 0, nullptr};
  int rc;
  if (how == KeyOnly::kNext) {
    IndexState& state = h->indexes[k - 1];
    if (!state.walkValid) return Failed(kNoCurrentRecord, 0);
    if (c.live && c.walk == WalkId(k, true) && c.serial == h->keySerial) {
      rc = StepCursor(*h, c, k, true, row);
    } else {
      rc = OpenCursor(*h, c, k, true, state.walkKey, 0, false, row);
    }
  } else {
    if (how == KeyOnly::kGreaterOrEqual) {
      bound = detail::TransformTarget(index, static_cast<const uint8_t*>(target), TargetLength(index));
    }
    rc = OpenCursor(*h, c, k, true, bound, 0, true, row);
  }
  if (rc != SQLITE_ROW) return Failed(FromStep(rc), 0);
  return KeyResult(*h, k, key, row.pos, keyBuffer);
}

// The handle's data file, in a read snapshot.
Code ReadingDataHandle(FileNumber dataFile, Handle*& h) {
  h = DataHandle(dataFile);
  if (h == nullptr) return kBadNumber;
  return h->store->BeginRead();
}

}  // namespace

// ---- key-only reads ----

Position FindKey(FileNumber keyNumber, const void* target) {
  Guard guard;
  return KeyOnlyRead(keyNumber, target, nullptr, KeyOnly::kFind);
}

Position FirstKey(FileNumber keyNumber, void* keyBuffer) {
  Guard guard;
  return KeyOnlyRead(keyNumber, nullptr, keyBuffer, KeyOnly::kFirst);
}

Position LastKey(FileNumber keyNumber, void* keyBuffer) {
  Guard guard;
  return KeyOnlyRead(keyNumber, nullptr, keyBuffer, KeyOnly::kLast);
}

Position NextKey(FileNumber keyNumber, void* keyBuffer) {
  Guard guard;
  return KeyOnlyRead(keyNumber, nullptr, keyBuffer, KeyOnly::kNext);
}

Position GreaterOrEqualKey(FileNumber keyNumber, const void* target, void* keyBuffer) {
  Guard guard;
  return KeyOnlyRead(keyNumber, target, keyBuffer, KeyOnly::kGreaterOrEqual);
}

void* CurrentKeyText(FileNumber keyNumber, void* buffer, Length* length) {
  Guard guard;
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
  Guard guard;
  return ReadByKey(keyNumber, target, record, nullptr, KeyRead::kEqual, false);
}

Code ReadEqualVariable(FileNumber keyNumber, const void* target, void* buffer, Length* length) {
  Guard guard;
  return ReadByKey(keyNumber, target, buffer, length, KeyRead::kEqual, true);
}

Code ReadGreaterOrEqual(FileNumber keyNumber, const void* target, void* record) {
  Guard guard;
  return ReadByKey(keyNumber, target, record, nullptr, KeyRead::kGreaterOrEqual, false);
}

Code ReadGreaterOrEqualVariable(FileNumber keyNumber, const void* target, void* buffer, Length* length) {
  Guard guard;
  return ReadByKey(keyNumber, target, buffer, length, KeyRead::kGreaterOrEqual, true);
}

Code ReadLessOrEqual(FileNumber keyNumber, const void* target, void* record) {
  Guard guard;
  return ReadByKey(keyNumber, target, record, nullptr, KeyRead::kLessOrEqual, false);
}

Code ReadLessOrEqualVariable(FileNumber keyNumber, const void* target, void* buffer, Length* length) {
  Guard guard;
  return ReadByKey(keyNumber, target, buffer, length, KeyRead::kLessOrEqual, true);
}

Code FirstRecord(FileNumber fileOrKey, void* record) {
  Guard guard;
  return Walk(fileOrKey, record, nullptr, Step::kFirst, false);
}

Code FirstVariableRecord(FileNumber fileOrKey, void* buffer, Length* length) {
  Guard guard;
  return Walk(fileOrKey, buffer, length, Step::kFirst, true);
}

Code NextRecord(FileNumber fileOrKey, void* record) {
  Guard guard;
  return Walk(fileOrKey, record, nullptr, Step::kNext, false);
}

Code NextVariableRecord(FileNumber fileOrKey, void* buffer, Length* length) {
  Guard guard;
  return Walk(fileOrKey, buffer, length, Step::kNext, true);
}

Code PreviousRecord(FileNumber fileOrKey, void* record) {
  Guard guard;
  return Walk(fileOrKey, record, nullptr, Step::kPrevious, false);
}

Code FirstInSet(FileNumber keyNumber, const void* target, void* record, short significantLength) {
  Guard guard;
  return SetRead(keyNumber, target, record, nullptr, significantLength, true, false);
}

Code FirstInVariableSet(FileNumber keyNumber, const void* target, void* buffer, short significantLength,
                        Length* length) {
  Guard guard;
  return SetRead(keyNumber, target, buffer, length, significantLength, true, true);
}

Code NextInSet(FileNumber keyNumber, void* record) {
  Guard guard;
  return SetRead(keyNumber, nullptr, record, nullptr, 0, false, false);
}

Code NextInVariableSet(FileNumber keyNumber, void* buffer, Length* length) {
  Guard guard;
  return SetRead(keyNumber, nullptr, buffer, length, 0, false, true);
}

Code ReadRecordAt(FileNumber dataFile, Position position, void* record) {
  Guard guard;
  if (!Started()) return Low(kNotStarted);
  Handle* h = DataHandle(dataFile);
  Code code = CheckRead(h, record, nullptr, false);
  if (code != kOk) return Low(code);
  Bytes body;
  if (position <= 0 || !FetchBody(*h->store, position, body, code)) return Low(position <= 0 ? kNoRecord : code);
  return Low(Deliver(*h, position, body, record, nullptr, false));
}

Length CurrentVariableLength(FileNumber dataFile) {
  Guard guard;
  Handle* h = nullptr;
  Code code = ReadingDataHandle(dataFile, h);
  if (code != kOk) return Failed(code, 0);
  if (!h->hasCurrent) return Failed(kNoCurrentRecord, 0);
  Bytes body;
  if (!FetchBody(*h->store, h->currentPos, body, code)) return Failed(code == kNoRecord ? kNoCurrentRecord : code, 0);
  Low(kOk);
  return static_cast<Length>(body.size());
}

Code ReadCurrentVariable(FileNumber dataFile, void* buffer, Length bufferLength) {
  Guard guard;
  if (!Started()) return Low(kNotStarted);
  Handle* h = DataHandle(dataFile);
  Length length = bufferLength;
  Code code = CheckRead(h, buffer, &length, true);
  if (code != kOk) return Low(code);
  if (!h->hasCurrent) return Low(kNoCurrentRecord);
  Bytes body;
  if (!FetchBody(*h->store, h->currentPos, body, code)) return Low(code == kNoRecord ? kNoCurrentRecord : code);
  if (static_cast<size_t>(std::max<Length>(bufferLength, 0)) < body.size()) return Low(kBufferTooSmall);
  return Low(DeliverAgain(*h, body, buffer, &length, true));
}

Code ReReadRecord(FileNumber dataFile, void* record) {
  Guard guard;
  if (!Started()) return Low(kNotStarted);
  Handle* h = DataHandle(dataFile);
  Code code = CheckRead(h, record, nullptr, false);
  if (code != kOk) return Low(code);
  if (!h->hasCurrent) return Low(kNoCurrentRecord);
  Bytes body;
  if (!FetchBody(*h->store, h->currentPos, body, code)) return Low(code == kNoRecord ? kNoCurrentRecord : code);
  return Low(DeliverAgain(*h, body, record, nullptr, false));
}

}  // namespace isam
