/*
 * Keeps record files with indexes on top of SQLite: a file's records are rows of one table, and an
 * index is a further table of key bytes and record positions. File calls take one recursive mutex,
 * turn a file number into a handle and hand the work to shared workers for adding, removing,
 * rewriting, keyed reads, walks and set reads. Record reads and adds leave a current record on the
 * handle, and next, previous, delete and rewrite start from it. Writes run in their own
 * transaction or join the caller's bracket. Start has to precede opening and record work, and
 * results also land in a per-thread error block.
 */
#include "isam/Isam.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "isam/Layout.h"
#include "isam/Store.h"
#include "kabrin/PathMap.h"

namespace isam {
namespace {

using detail::Bytes;
using detail::Index;
using detail::Layout;
using detail::Store;

// Size of the number table. Numbers are handed out from 1, so 0 stays unassigned and the highest
// one is 32767.
constexpr int kNumberSpace = 32768;
constexpr int kSpareIndexNumbers = 4;  // room for permanent indexes added while open
// Both limits count bytes without the terminating zero: this one is for the bare name, the next
// for name plus extension.
constexpr size_t kMaxName = 199;
constexpr size_t kMaxFullName = 254;

// Read state of one index within one handle, so two opens of the same file walk independently. The
// prefix belongs to set reads, the walk key to the key-only reads.
struct IndexState {
  Bytes setPrefix;
  bool setActive = false;
  Bytes walkKey;  // key-only walk
  bool walkValid = false;
};

// One open of a file. The numbers from number to number + block - 1 lead here: offset 0 is the
// data file, offset k its k-th index.
struct Handle {
  FileNumber number = -1;
  int block = 0;
  // Several handles can share one Store. It goes back through Store::Release, not by delete.
  Store* store = nullptr;
  int64_t currentPos = 0;
  // A full copy of the current record. Walks and set reads rebuild their starting key from it,
  // which still works after the row was deleted.
  Bytes currentImage;
  bool hasCurrent = false;
  std::vector<IndexState> indexes;
};

// The open transaction bracket. Nested begins raise depth, and failed turns the outermost commit
// into a rollback. The list holds the stores that have joined with a write so far.
struct Bracket {
  int depth = 0;
  bool failed = false;
  std::vector<Store*> stores;
};

// Process-wide state, guarded by Mutex(). The handles vector owns the handles while byNumber holds
// bare pointers to them; unique_ptr keeps those addresses steady when the vector grows.
struct Library {
  bool started = false;
  int nextNumber = 1;
  std::array<Handle*, kNumberSpace> byNumber{};
  std::vector<std::unique_ptr<Handle>> handles;
  Bracket bracket;
};

// Recursive because a thread may re-enter: CloseFiles calls CloseFile under the lock, and
// BeginTransaction or LockControl keep it held across later calls of the same thread.
std::recursive_mutex& Mutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

Library& Lib() {
  static Library library;
  return library;
}

struct ErrorBlock {
  unsigned char bytes[128] = {};
};
// Per thread, so a call on one thread doesn't overwrite the codes another thread is about to read.
thread_local ErrorBlock t_errors;
// Holds this thread took that outlive a call, from BeginTransaction and LockControl. Unlocking a
// mutex the thread doesn't hold is undefined, so both release paths test this count first.
thread_local int t_lockDepth = 0;

// Stores the code low byte first, whatever the machine's byte order. Code 300 is 0x012C and
// becomes the bytes 2C 01; the cast to uint16_t keeps the bit pattern of negative codes.
void PutError(int offset, Code code) {
  t_errors.bytes[offset] = static_cast<unsigned char>(static_cast<uint16_t>(code) & 0xff);
  t_errors.bytes[offset + 1] = static_cast<unsigned char>(static_cast<uint16_t>(code) >> 8);
}
// Hands the code back so that a return statement can record and return in one go. Successes are
// recorded too, which clears the code of an earlier failure.
Code Low(Code code) {
  PutError(kLowLevelErrorOffset, code);
  return code;
}
// File-level calls set both slots, so either error getter gives the same answer after them.
Code FileLevel(Code code) {
  PutError(kFileErrorOffset, code);
  PutError(kLowLevelErrorOffset, code);
  return code;
}

using Guard = std::lock_guard<std::recursive_mutex>;

// ---- numbers and handles ----

Handle* Lookup(FileNumber number, size_t& k) {
  // The range test must come before the table access, since callers can pass any number.
  if (number < 0 || number >= kNumberSpace) return nullptr;
  Handle* h = Lib().byNumber[static_cast<size_t>(number)];
  if (h == nullptr) return nullptr;
  // The offset in the block tells what is meant: with a first number of 8, number 8 gives k = 0
  // (data) and number 10 gives k = 2 (second index).
  k = static_cast<size_t>(number - h->number);
  const size_t count = h->store->GetLayout().indexes.size();
  // Spare numbers lead to the handle before an index exists for them; until then they are refused
  // here.
  if (k > count) return nullptr;
  // An index may have been added through another handle on the same store. The state vector must
  // catch up here, because callers go straight to indexes[k - 1].
  if (h->indexes.size() < count) h->indexes.resize(count);
  return h;
}

// Refuses index numbers, so calls that need the data file can't be run on a key.
Handle* DataHandle(FileNumber number) {
  size_t k = 0;
  Handle* h = Lookup(number, k);
  return (h != nullptr && k == 0) ? h : nullptr;
}

// A returned handle means k is at least 1: the index is layout.indexes[k - 1] and its table is
// Table(k).
Handle* KeyHandle(FileNumber number, size_t& k) {
  Handle* h = Lookup(number, k);
  return (h != nullptr && k >= 1) ? h : nullptr;
}

// File numbers grow and are not handed out again while unused ones remain;
// only once the 16-bit space is used up are numbers of closed files taken again.
int AllocateBlock(int size) {
  Library& lib = Lib();
  // The normal case takes the next unused stretch: with nextNumber 1 and size 7 the block is 1 to
  // 7 and nextNumber becomes 8.
  if (lib.nextNumber + size <= kNumberSpace) {
    const int n = lib.nextNumber;
    lib.nextNumber += size;
    return n;
  }
  // Looks for the first run of free numbers that is long enough; a number in use sets the run back
  // to 0. A run of 7 that ends at n = 9 starts at 9 - 7 + 1 = 3.
  int run = 0;
  for (int n = 1; n < kNumberSpace; ++n) {
    run = lib.byNumber[static_cast<size_t>(n)] == nullptr ? run + 1 : 0;
    if (run == size) return n - size + 1;
  }
  // AddHandle reports this as kNoFileNumbers.
  return -1;
}

// Takes over the store only on success. On failure number is untouched and the caller has to
// release the store itself.
Code AddHandle(Store* store, FileNumber& number) {
  // One number for the data file, one per index, plus the spares: a file with two indexes takes 1
  // + 2 + 4 = 7.
  const int block = 1 + static_cast<int>(store->GetLayout().indexes.size()) + kSpareIndexNumbers;
  const int first = AllocateBlock(block);
  if (first < 0) return kNoFileNumbers;
  auto h = std::make_unique<Handle>();
  h->number = static_cast<FileNumber>(first);
  h->block = block;
  h->store = store;
  h->indexes.resize(store->GetLayout().indexes.size());
  // The spares are entered as well, so an index added later already has its number next to the
  // others.
  for (int n = first; n < first + block; ++n) Lib().byNumber[static_cast<size_t>(n)] = h.get();
  // Read before the move below, which leaves h empty.
  number = h->number;
  Lib().handles.push_back(std::move(h));
  return kOk;
}

// ---- paths ----

std::string MappedPath(const std::string& name) { return kabrin::MapPath(name); }

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A failing stat counts as missing, whatever the cause, and a folder of that name counts as
// present.
bool Exists(const std::string& mapped) {
  struct stat st {};
  return ::stat(mapped.c_str(), &st) == 0;
}

// Markers are plain files; a missing one is written again (the keys live in
// the data file).
void RestoreMarkers(Store& store) {
  const Layout& layout = store.GetLayout();
  const std::string folder = store.Folder();
  const std::string dataName = BaseName(store.Path());
  auto restore = [&](const std::string& name) {
    // A name can be empty, for instance indexFileName when CreateFiles got no index extension;
    // then there is nothing to write.
    if (name.empty()) return;
    // Names starting with a slash are full paths, others lie in the data file's folder.
    // AddPermanentIndex picks between the two forms when it stores a name.
    const std::string path = name.front() == '/' ? name : folder + name;
    if (!Exists(path)) detail::WriteMarker(path, dataName);
  };
  restore(layout.indexFileName);
  for (const Index& index : layout.indexes) restore(index.markerName);
}

// ---- statements ----

std::string Table(size_t n) { return "k" + std::to_string(n); }

// On a miss body stays untouched and code tells why: kNoRecord when the row is gone, else a
// storage code.
bool FetchBody(Store& store, int64_t pos, Bytes& body, Code& code) {
  sqlite3_stmt* stmt = store.Statement("SELECT body FROM rec WHERE pos=?1");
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
  // The reset must follow the copy, because it ends the life of the blob pointer. Without it the
  // statement would keep its read open.
  sqlite3_reset(stmt);
  code = rc == SQLITE_ROW ? kOk : (rc == SQLITE_DONE ? kNoRecord : Store::FromSqlite(rc));
  return rc == SQLITE_ROW;
}

// The values index kWhere in SeekKey, so both have to keep the same order.
enum class Seek { kGreaterOrEqual, kGreater, kLessOrEqual, kLess, kFirst, kLast };

// The key of index n next to a bound; with body, the record too (one step).
bool SeekKey(Store& store, size_t n, Seek seek, const Bytes& bound, Bytes& key, int64_t& pos, Bytes* body,
             Code& code) {
  // One entry per Seek value. SQLite compares blobs byte by byte, so ORDER BY with LIMIT 1 gives
  // the nearest key on the wanted side of the bound.
  static const char* const kWhere[] = {"WHERE k.key>=?1 ORDER BY k.key", "WHERE k.key>?1 ORDER BY k.key",
                                       "WHERE k.key<=?1 ORDER BY k.key DESC", "WHERE k.key<?1 ORDER BY k.key DESC",
                                       "ORDER BY k.key", "ORDER BY k.key DESC"};
  // A table name can't be a bound parameter, so it goes into the text; it is built from the index
  // number alone. The join saves a second lookup when the record is wanted too.
  std::string sql = body != nullptr ? "SELECT k.key, k.pos, r.body FROM " + Table(n) + " AS k JOIN rec AS r ON r.pos=k.pos "
                                    : "SELECT k.key, k.pos FROM " + Table(n) + " AS k ";
  sql += kWhere[static_cast<int>(seek)];
  sql += " LIMIT 1";
  sqlite3_stmt* stmt = store.Statement(sql);
  if (stmt == nullptr) {
    code = kStorageError;
    return false;
  }
  // The first and last forms have no ?1 to bind.
  if (seek != Seek::kFirst && seek != Seek::kLast) {
    // An empty bound is an empty blob, not NULL (which compares with nothing).
    static const uint8_t kNone = 0;
    // SQLITE_STATIC means SQLite doesn't copy the bytes, so bound must stay alive and unchanged
    // until the step is done.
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
  // The end of the table in the wanted direction is kNoRecord, which callers tell apart from a
  // storage error.
  code = rc == SQLITE_ROW ? kOk : (rc == SQLITE_DONE ? kNoRecord : Store::FromSqlite(rc));
  return rc == SQLITE_ROW;
}

// The size test comes first so that std::equal can't run past a short key. An empty prefix matches
// any key.
bool StartsWith(const Bytes& key, const Bytes& prefix) {
  return key.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), key.begin());
}

// ---- writes ----

// One write: its own transaction, or a part of the caller's bracket.
class WriteScope {
 public:
  // Use Begin, then the writes, then Finish. There is no destructor that ends the transaction, so
  // each path after a successful Begin has to reach Finish.
  explicit WriteScope(Store& store) : store_(store) {}
  Code Begin() {
    Bracket& b = Lib().bracket;
    if (b.depth > 0) {
      // A store joins the bracket with its first write; later writes in the bracket find the
      // transaction open and just carry on in it.
      if (!store_.InTransaction()) {
        // IMMEDIATE takes the write lock at once, so a busy file is reported here and not halfway
        // through the write.
        const Code code = store_.Exec("BEGIN IMMEDIATE");
        if (code != kOk) return code;
        // Listed only after BEGIN worked, since EndBracket sends COMMIT or ROLLBACK to each listed
        // store.
        b.stores.push_back(&store_);
      }
      // With own_ false, Finish leaves the transaction open for the end of the bracket.
      own_ = false;
      return kOk;
    }
    own_ = true;
    return store_.Exec("BEGIN IMMEDIATE");
  }
  // undone: a failed write that has already taken its own steps back.
  Code Finish(Code result, bool undone = false) {
    if (own_) {
      if (result != kOk) {
        store_.Exec("ROLLBACK");
        return result;
      }
      const Code code = store_.Exec("COMMIT");
      // A failed COMMIT can leave the transaction open in SQLite, which would make the next BEGIN
      // fail.
      if (code != kOk) store_.Exec("ROLLBACK");
      return code;
    }
    // No rollback here, as that would drop the bracket's earlier writes as well. The mark makes
    // the outermost commit roll back, unless the write has removed its own traces.
    if (result != kOk && !undone) Lib().bracket.failed = true;
    return result;
  }

 private:
  Store& store_;
  bool own_ = true;
};

// For statements that give no rows. The result is kept before the reset, which makes the statement
// ready for new values.
Code StepDone(sqlite3_stmt* stmt) {
  if (stmt == nullptr) return kStorageError;
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  return rc == SQLITE_DONE ? kOk : Store::FromSqlite(rc);
}

// Here n counts from 1 like the tables, while the callers' loops count from 0 and pass i + 1.
Code InsertKey(Store& store, size_t n, const Bytes& key, int64_t pos) {
  sqlite3_stmt* stmt = store.Statement("INSERT INTO " + Table(n) + "(key, pos) VALUES(?1, ?2)");
  if (stmt == nullptr) return kStorageError;
  sqlite3_bind_blob(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int64(stmt, 2, pos);
  return StepDone(stmt);
}

// Deleting a key that isn't there also gives kOk, as SQLite ends such a DELETE with SQLITE_DONE.
Code DeleteKey(Store& store, size_t n, const Bytes& key) {
  sqlite3_stmt* stmt = store.Statement("DELETE FROM " + Table(n) + " WHERE key=?1");
  if (stmt == nullptr) return kStorageError;
  sqlite3_bind_blob(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  return StepDone(stmt);
}

Code DeleteBody(Store& store, int64_t pos) {
  sqlite3_stmt* stmt = store.Statement("DELETE FROM rec WHERE pos=?1");
  if (stmt == nullptr) return kStorageError;
  sqlite3_bind_int64(stmt, 1, pos);
  return StepDone(stmt);
}

// The record's keys, one entry per index (absent when the key is null).
Code KeysOf(const Layout& layout, const uint8_t* record, size_t length, int64_t pos,
            std::vector<std::pair<bool, Bytes>>& keys) {
  // Starts with all entries absent, so keys matches the indexes one to one even when a missing
  // schema stops the loop early.
  keys.assign(layout.indexes.size(), {false, Bytes()});
  for (size_t i = 0; i < layout.indexes.size(); ++i) {
    bool missingSchema = false;
    keys[i].first = detail::BuildKey(layout, layout.indexes[i], record, length, pos, keys[i].second, missingSchema);
    if (missingSchema) return kNoSchema;
  }
  return kOk;
}

bool Started() { return Lib().started; }

// Takes the bytes by move; the caller must be done copying from them.
void SetCurrent(Handle& h, int64_t pos, Bytes&& image) {
  h.currentPos = pos;
  h.currentImage = std::move(image);
  h.hasCurrent = true;
}

// Inserts the body first, because the row's position goes into building the keys, then the keys,
// and makes the record current once Finish succeeds.
Code Add(FileNumber dataFile, const void* record, Length length, bool variableCall) {
  if (!Started()) return Low(kNotStarted);
  Handle* h = DataHandle(dataFile);
  if (h == nullptr) return Low(kBadNumber);
  if (record == nullptr) return Low(kBadArgument);
  Store& store = *h->store;
  const Layout& layout = store.GetLayout();
  if (variableCall != layout.variable) return Low(kWrongRecordKind);
  size_t size = layout.recordLength;
  if (variableCall) {
    // For variable files the layout's recordLength is the minimum: with 64, a length of 63 is
    // refused and 64 passes. The second test catches lengths of 0 or less when that minimum is 0.
    if (length < static_cast<Length>(layout.recordLength) || length <= 0) return Low(kRecordTooShort);
    size = static_cast<size_t>(length);
  }
  const auto* bytes = static_cast<const uint8_t*>(record);
  WriteScope scope(store);
  Code code = scope.Begin();
  if (code != kOk) return Low(code);
  sqlite3_stmt* insert = store.Statement("INSERT INTO rec(body) VALUES(?1)");
  if (insert == nullptr) return Low(scope.Finish(kStorageError));
  sqlite3_bind_blob(insert, 1, bytes, static_cast<int>(size), SQLITE_STATIC);
  code = StepDone(insert);
  if (code != kOk) return Low(scope.Finish(code));
  sqlite3* db = sqlite3_db_handle(insert);
  // Asked for before the key inserts, since they run on the same connection and could change its
  // last rowid.
  const int64_t pos = sqlite3_last_insert_rowid(db);
  std::vector<std::pair<bool, Bytes>> keys;
  // Positions have to fit in 31 bits. A record beyond that is already in the table here and is
  // taken out again below.
  code = pos > INT32_MAX ? kFileFull : KeysOf(layout, bytes, size, pos, keys);
  // Counts the indexes dealt with. If the third of three refuses its key, added is 2 and the keys
  // in k1 and k2 are removed again; if KeysOf fails it is 0 and only the body goes.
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
      // An index with a null key got no entry, so there is nothing to take back.
      if (keys[i].first && DeleteKey(store, i + 1, keys[i].second) != kOk) undone = false;
    }
    if (DeleteBody(store, pos) != kOk) undone = false;
    // Only a refusal of the record itself leaves the bracket usable. After another error the
    // bracket counts as failed, even if the deletes went through.
    return Low(scope.Finish(code, undone && (code == kDuplicateKey || code == kNoSchema || code == kFileFull)));
  }
  code = scope.Finish(kOk);
  if (code == kOk) SetCurrent(*h, pos, Bytes(bytes, bytes + size));
  return Low(code);
}

// Removes the keys first and the body last, in one scope. The keys are worked out before the scope
// opens, so a missing schema needs no rollback.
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
  // Read afresh and not taken from currentImage: another handle may have rewritten the record, and
  // the keys to delete must match what is stored. A second delete finds no row and ends here.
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

// Replaces the current record in place: its position stays, and only the index entries that differ
// are touched.
Code Rewrite(FileNumber dataFile, const void* record, Length length, bool variableCall) {
  if (!Started()) return Low(kNotStarted);
  Handle* h = DataHandle(dataFile);
  if (h == nullptr) return Low(kBadNumber);
  if (record == nullptr) return Low(kBadArgument);
  Store& store = *h->store;
  const Layout& layout = store.GetLayout();
  if (variableCall != layout.variable) return Low(kWrongRecordKind);
  size_t size = layout.recordLength;
  if (variableCall) {
    if (length < static_cast<Length>(layout.recordLength) || length <= 0) return Low(kRecordTooShort);
    size = static_cast<size_t>(length);
  }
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
    // The pair compares both presence and bytes. An unchanged key is skipped, as it would
    // otherwise find its own entry and look like a duplicate.
    if (!newKeys[i].first || newKeys[i] == oldKeys[i]) continue;
    Bytes key;
    int64_t other = 0;
    Code seek = kOk;
    // The first key at or above the new one equals it exactly when it is taken. The record's own
    // old key differs at this point, so a hit belongs to another record.
    if (SeekKey(store, i + 1, Seek::kGreaterOrEqual, newKeys[i].second, key, other, nullptr, seek) &&
        key == newKeys[i].second) {
      return Low(kDuplicateKey);
    }
    // kNoRecord means that no key lies at or above the new one, so it is free.
    if (seek != kOk && seek != kNoRecord) return Low(seek);
  }
  WriteScope scope(store);
  code = scope.Begin();
  if (code != kOk) return Low(code);
  sqlite3_stmt* update = store.Statement("UPDATE rec SET body=?1 WHERE pos=?2");
  if (update == nullptr) return Low(scope.Finish(kStorageError));
  sqlite3_bind_blob(update, 1, bytes, static_cast<int>(size), SQLITE_STATIC);
  sqlite3_bind_int64(update, 2, pos);
  code = StepDone(update);
  for (size_t i = 0; code == kOk && i < newKeys.size(); ++i) {
    if (newKeys[i] == oldKeys[i]) continue;
    // A key that goes from A to B becomes a delete of A and an insert of B. A key that turns null
    // is only deleted, one that was null only inserted.
    if (oldKeys[i].first) code = DeleteKey(store, i + 1, oldKeys[i].second);
    if (code == kOk && newKeys[i].first) code = InsertKey(store, i + 1, newKeys[i].second, pos);
  }
  // An error in the update or the key loop arrives here and is rolled back, or marks the bracket
  // failed.
  code = scope.Finish(code);
  // The position doesn't change, so only the image follows; later walks by key go on from the new
  // key.
  if (code == kOk) h->currentImage.assign(bytes, bytes + size);
  return Low(code);
}

// ---- reads ----

// Copies a read record out: the fixed part, or as much as the buffer takes.
Code Deliver(Handle& h, int64_t pos, Bytes&& body, void* out, Length* length, bool variableCall) {
  const Layout& layout = h.store->GetLayout();
  if (variableCall) {
    // On entry *length is the room in the buffer; a negative value counts as 0.
    const size_t room = static_cast<size_t>(std::max<Length>(*length, 0));
    // A longer record is cut without an error: with room 10 and a body of 25 bytes, 10 are copied
    // and *length becomes 25, which tells the caller.
    std::memcpy(out, body.data(), std::min(room, body.size()));
    *length = static_cast<Length>(body.size());
  } else {
    // A fixed call on a variable file gets just the first recordLength bytes. A shorter body is
    // filled up with zeros, so the caller's buffer has no stale bytes.
    const size_t n = std::min<size_t>(layout.recordLength, body.size());
    std::memcpy(out, body.data(), n);
    if (n < layout.recordLength) std::memset(static_cast<uint8_t*>(out) + n, 0, layout.recordLength - n);
  }
  // Must come after the copies, as the move empties body. The image is the whole record even if
  // the caller got a cut one.
  SetCurrent(h, pos, std::move(body));
  return kOk;
}

// A fixed call may read either kind of file, but a variable call needs a variable one. The handle
// test has to stay first, since the last test goes through it.
Code CheckRead(Handle* h, const void* out, Length* length, bool variableCall) {
  if (h == nullptr) return kBadNumber;
  if (out == nullptr || (variableCall && length == nullptr)) return kBadArgument;
  if (variableCall && !h->store->GetLayout().variable) return kWrongRecordKind;
  return kOk;
}

size_t TargetLength(const Index& index) { return index.BodyLength(); }

// Reads through index k: equal (prefix of the key body), at-or-after, at-or-before.
enum class KeyRead { kEqual, kGreaterOrEqual, kLessOrEqual };

// Finds one key next to the target and delivers its record, which becomes current. On a miss the
// old current record stays.
Code ReadByKey(FileNumber keyNumber, const void* target, void* out, Length* length, KeyRead how, bool variableCall) {
  if (!Started()) return Low(kNotStarted);
  size_t k = 0;
  Handle* h = KeyHandle(keyNumber, k);
  Code code = CheckRead(h, out, length, variableCall);
  if (code == kOk && target == nullptr) code = kBadArgument;
  if (code != kOk) return Low(code);
  const Index& index = h->store->GetLayout().indexes[k - 1];
  // Brings the target into the form of the stored keys so that plain byte comparison works. It
  // takes BodyLength() bytes, so the caller's target must be at least that long.
  Bytes bound = detail::TransformTarget(index, static_cast<const uint8_t*>(target), TargetLength(index));
  Bytes key, body;
  int64_t pos = 0;
  if (how == KeyRead::kLessOrEqual) {
    // With duplicates a stored key goes on behind the body. The added bytes lift the bound over
    // such tails: a body of 41 gives 41 FF FF FF FF, and 41 00 00 00 07 sorts below it. Without
    // them equal bodies would be missed.
    if (index.duplicates) bound.insert(bound.end(), 4, 0xff);
    if (!SeekKey(*h->store, k, Seek::kLessOrEqual, bound, key, pos, &body, code)) return Low(code);
  } else {
    if (!SeekKey(*h->store, k, Seek::kGreaterOrEqual, bound, key, pos, &body, code)) return Low(code);
    // Keys with the same beginning lie together, so if the first one at or above the bound doesn't
    // start with it, none does.
    if (how == KeyRead::kEqual && !StartsWith(key, bound)) return Low(kNoRecord);
  }
  return Low(Deliver(*h, pos, std::move(body), out, length, variableCall));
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
  // Next and previous start from the handle's current record, whichever call set it.
  if (step != Step::kFirst && !h->hasCurrent) return Low(kNoCurrentRecord);
  Bytes body;
  int64_t pos = 0;
  if (k == 0) {
    // In the order of Step. Strict comparison with the current position needs no row there, so a
    // walk goes on after a delete.
    static const char* const kSql[] = {"SELECT pos, body FROM rec ORDER BY pos LIMIT 1",
                                       "SELECT pos, body FROM rec WHERE pos>?1 ORDER BY pos LIMIT 1",
                                       "SELECT pos, body FROM rec WHERE pos<?1 ORDER BY pos DESC LIMIT 1"};
    sqlite3_stmt* stmt = store.Statement(kSql[static_cast<int>(step)]);
    if (stmt == nullptr) return Low(kStorageError);
    if (step != Step::kFirst) sqlite3_bind_int64(stmt, 1, h->currentPos);
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      pos = sqlite3_column_int64(stmt, 0);
      const auto* b = static_cast<const uint8_t*>(sqlite3_column_blob(stmt, 1));
      body.assign(b, b + sqlite3_column_bytes(stmt, 1));
    }
    sqlite3_reset(stmt);
    // Running off either end is kNoRecord and leaves the current record where it was.
    if (rc != SQLITE_ROW) return Low(rc == SQLITE_DONE ? kNoRecord : Store::FromSqlite(rc));
  } else {
    const Layout& layout = store.GetLayout();
    Bytes current, key;
    if (step != Step::kFirst) {
      bool missingSchema = false;
      // The starting key comes from the record image, not from a stored cursor. So a walk can
      // change to another index, or go on by key after a read by data file number.
      detail::BuildKey(layout, layout.indexes[k - 1], h->currentImage.data(), h->currentImage.size(), h->currentPos,
                       current, missingSchema);
      if (missingSchema) return Low(kNoSchema);
    }
    const Seek seek = step == Step::kFirst ? Seek::kFirst : (step == Step::kNext ? Seek::kGreater : Seek::kLess);
    if (!SeekKey(store, k, seek, current, key, pos, &body, code)) return Low(code);
  }
  return Low(Deliver(*h, pos, std::move(body), out, length, variableCall));
}

// Reads the set of records whose keys begin with a prefix. The first call fixes the prefix in the
// index state, later calls go on from the handle's current record.
Code SetRead(FileNumber keyNumber, const void* target, void* out, Length* length, short significantLength,
             bool first, bool variableCall) {
  if (!Started()) return Low(kNotStarted);
  size_t k = 0;
  Handle* h = KeyHandle(keyNumber, k);
  Code code = CheckRead(h, out, length, variableCall);
  // A null target is accepted with a significant length of 0; the prefix is then empty and the set
  // is the whole index.
  if (code == kOk && first && target == nullptr && significantLength > 0) code = kBadArgument;
  if (code != kOk) return Low(code);
  Store& store = *h->store;
  const Layout& layout = store.GetLayout();
  const Index& index = layout.indexes[k - 1];
  IndexState& state = h->indexes[k - 1];
  Bytes from, key, body;
  int64_t pos = 0;
  Seek seek = Seek::kGreaterOrEqual;
  if (first) {
    // Keeps the length between 0 and keyLength, so a negative value acts as 0.
    const size_t n = std::min<size_t>(static_cast<size_t>(std::max<short>(significantLength, 0)),
                                      static_cast<size_t>(index.keyLength));
    state.setPrefix = detail::TransformTarget(index, static_cast<const uint8_t*>(target), std::min(n, index.BodyLength()));
    // What reaches past the body is compared as it stands: with a body of 10, a key length of 14
    // and 12 significant bytes, 10 are transformed and the last 2 copied raw.
    if (n > index.BodyLength()) {
      const auto* t = static_cast<const uint8_t*>(target);
      state.setPrefix.insert(state.setPrefix.end(), t + index.BodyLength(), t + n);
    }
    // Set before the search, so the set counts as active even if its first read finds nothing.
    state.setActive = true;
    from = state.setPrefix;
  } else {
    // The set must have been started on this same index through this handle. Other reads in
    // between move the current record and with it the place where the set goes on.
    if (!state.setActive || !h->hasCurrent) return Low(kNoCurrentRecord);
    bool missingSchema = false;
    detail::BuildKey(layout, index, h->currentImage.data(), h->currentImage.size(), h->currentPos, from,
                     missingSchema);
    if (missingSchema) return Low(kNoSchema);
    seek = Seek::kGreater;
  }
  if (!SeekKey(store, k, seek, from, key, pos, &body, code)) return Low(code);
  // The next key in order lies outside the prefix: the set is at its end, and the current record
  // doesn't move.
  if (!StartsWith(key, state.setPrefix)) return Low(kNoRecord);
  return Low(Deliver(*h, pos, std::move(body), out, length, variableCall));
}

// ---- key-only reads ----

Position KeyResult(Handle& h, size_t k, bool found, const Bytes& key, int64_t pos, void* keyBuffer, Code code) {
  IndexState& state = h.indexes[k - 1];
  // Position 0 stands for no key. The old walk key stays, so NextKey asked again at the end looks
  // from the same place.
  if (!found) {
    Low(code);
    return 0;
  }
  state.walkKey = key;
  state.walkValid = true;
  // No buffer length comes with this call, so the caller's buffer must have room for a whole
  // stored key.
  if (keyBuffer != nullptr) std::memcpy(keyBuffer, key.data(), key.size());
  Low(kOk);
  return static_cast<Position>(pos);
}

enum class KeyOnly { kFirst, kLast, kNext, kFind, kGreaterOrEqual };

// Searches an index without reading the record or changing the handle's current record. The comma
// returns record the error first and then give position 0.
Position KeyOnlyRead(FileNumber keyNumber, const void* target, void* keyBuffer, KeyOnly how) {
  if (!Started()) return Low(kNotStarted), 0;
  size_t k = 0;
  Handle* h = KeyHandle(keyNumber, k);
  if (h == nullptr) return Low(kBadNumber), 0;
  const bool needsTarget = how == KeyOnly::kFind || how == KeyOnly::kGreaterOrEqual;
  // A find has no key buffer to fill; the other kinds require one.
  if ((needsTarget && target == nullptr) || (how != KeyOnly::kFind && keyBuffer == nullptr)) {
    return Low(kBadArgument), 0;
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
      // Needs an earlier successful first, last, next or at-or-above read on this index and
      // handle.
      if (!h->indexes[k - 1].walkValid) return Low(kNoCurrentRecord), 0;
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
  // A find returns before KeyResult, so a lookup in the middle of a walk doesn't move it.
  if (how == KeyOnly::kFind && found) {
    Low(kOk);
    return static_cast<Position>(pos);
  }
  return KeyResult(*h, k, found, key, pos, keyBuffer, code);
}

// ---- files ----

bool ValidName(const char* name, const char* ext) {
  // The null test guards both strlen calls. A null extension counts as empty.
  return name != nullptr && std::strlen(name) <= kMaxName &&
         std::strlen(name) + (ext == nullptr ? 0 : std::strlen(ext)) <= kMaxFullName;
}

std::string Join(const char* name, const char* ext) { return std::string(name) + (ext == nullptr ? "" : ext); }

// Settles the file's part in an open bracket, frees its numbers and destroys the handle; h is
// dangling afterwards.
void CloseHandle(Handle* h) {
  Library& lib = Lib();
  Store* store = h->store;
  bool lastHolder = true;
  for (const auto& other : lib.handles) {
    // While another handle shares the store, its transaction has to stay open for the rest of the
    // bracket.
    if (other.get() != h && other->store == store) lastHolder = false;
  }
  if (lastHolder) {
    auto& stores = lib.bracket.stores;
    auto it = std::find(stores.begin(), stores.end(), store);
    if (it != stores.end()) {
      // Leaving a bracket early: this file's part is settled now.
      store->Exec(lib.bracket.failed ? "ROLLBACK" : "COMMIT");
      // Must leave the list before the release, or EndBracket would later use a store this handle
      // has already given back.
      stores.erase(it);
    }
  }
  // Clears the spares as well, so the whole block can be found again by the scan in AllocateBlock.
  for (int n = h->number; n < h->number + h->block; ++n) lib.byNumber[static_cast<size_t>(n)] = nullptr;
  Store::Release(store);
  lib.handles.erase(std::find_if(lib.handles.begin(), lib.handles.end(),
                                 [h](const std::unique_ptr<Handle>& p) { return p.get() == h; }));
}

// Opens the store, puts missing markers back and gives it numbers. A result of -1 means code holds
// the reason and no store is kept.
FileNumber OpenMapped(const std::string& mapped, bool exclusive, Code& code) {
  Store* store = nullptr;
  code = Store::Open(mapped, exclusive, store);
  if (code != kOk) return -1;
  RestoreMarkers(*store);
  FileNumber number = -1;
  code = AddHandle(store, number);
  if (code != kOk) {
    Store::Release(store);
    return -1;
  }
  return number;
}

// Settles the joined stores and clears the bracket; counting depth is left to the caller.
Code EndBracket(bool commit) {
  Bracket& b = Lib().bracket;
  Code result = kOk;
  const bool doCommit = commit && !b.failed;
  for (Store* store : b.stores) {
    // SQLite commits one file at a time. If the second of three commits fails, the first stays
    // committed, while the second and third are rolled back.
    if (doCommit && result == kOk) {
      result = store->Exec("COMMIT");
      if (result != kOk) store->Exec("ROLLBACK");
    } else {
      store->Exec("ROLLBACK");
    }
  }
  // Tells a caller who asked for a commit that the writes are gone. A wanted abort returns kOk.
  if (commit && b.failed) result = kTransactionAborted;
  b.stores.clear();
  b.failed = false;
  return result;
}

}  // namespace

// ---- session ----

Code Start(short, short, short, short, short, short, short, short) {
  // The eight parameters are accepted but not used. Calling it again only resets the error codes.
  Guard guard(Mutex());
  Lib().started = true;
  return FileLevel(kOk);
}

void Stop() {
  Guard guard(Mutex());
  Library& lib = Lib();
  // Rolls back before the handles close, because CloseHandle would commit the part of a bracket
  // that hasn't failed.
  if (lib.bracket.depth > 0) EndBracket(false);
  while (!lib.handles.empty()) CloseHandle(lib.handles.back().get());
  lib.started = false;
}

// Mode 2 takes the lock beyond the end of the call, so other threads wait; mode 0 gives back one
// such hold and is ignored without one. Other modes do nothing.
void LockControl(short mode) {
  if (mode == 2) {
    Mutex().lock();
    ++t_lockDepth;
  } else if (mode == 0 && t_lockDepth > 0) {
    --t_lockDepth;
    Mutex().unlock();
  }
}

// Points to the calling thread's own block, which lives as long as that thread.
void* CurrentInstance() { return &t_errors; }

const unsigned char* StateBlock(void* instance) {
  return instance == nullptr ? nullptr : static_cast<ErrorBlock*>(instance)->bytes;
}

// Puts the two bytes together again, low byte first: 2C 01 gives 0x012C, which is 300.
short LastFileError() {
  return static_cast<short>(t_errors.bytes[kFileErrorOffset] | (t_errors.bytes[kFileErrorOffset + 1] << 8));
}

short LastLowLevelError() {
  return static_cast<short>(t_errors.bytes[kLowLevelErrorOffset] | (t_errors.bytes[kLowLevelErrorOffset + 1] << 8));
}

// Sends no BEGIN itself; a store joins with its first write. The lock is taken by hand, as a guard
// would drop it on return and let other threads write into the bracket.
Code BeginTransaction() {
  Mutex().lock();  // held until the bracket ends
  ++t_lockDepth;
  if (!Started()) {
    --t_lockDepth;
    Mutex().unlock();
    return Low(kNotStarted);
  }
  ++Lib().bracket.depth;
  return Low(kOk);
}

namespace {
// Ends one level, and only the outermost one settles the stores. With depth 2, an inner abort just
// marks the bracket, and the outer commit then reports kTransactionAborted.
Code LeaveBracket(bool commit) {
  Guard guard(Mutex());
  Bracket& b = Lib().bracket;
  // The second test refuses a thread that has no lasting hold on the lock.
  if (b.depth == 0 || t_lockDepth == 0) return Low(kNoTransaction);
  Code code = kOk;
  if (--b.depth == 0) {
    code = EndBracket(commit);
  } else if (!commit) {
    b.failed = true;
  }
  --t_lockDepth;
  // Gives back the hold from BeginTransaction. The guard has its own, so the count goes from 2 to
  // 1 here and to 0 on return.
  Mutex().unlock();
  return Low(code);
}
}  // namespace

Code CommitTransaction() { return LeaveBracket(true); }
Code AbortTransaction() { return LeaveBracket(false); }

// ---- files ----

Code CreateFiles(ifil* d, const char* dataExt, const char* indexExt, unsigned short, short, short) {
  Guard guard(Mutex());
  if (!Started()) return FileLevel(kNotStarted);
  if (d == nullptr || d->name == nullptr || d->recordLength == 0 || d->numIndexes < 0 ||
      (d->numIndexes > 0 && d->indexes == nullptr)) {
    return FileLevel(kBadArgument);
  }
  // Set early, so that the later error returns leave no usable number in the description.
  d->resultFileNumber = -1;
  if (!ValidName(d->name, dataExt) || !ValidName(d->name, indexExt)) return FileLevel(kNameTooLong);
  Layout layout;
  layout.recordLength = d->recordLength;
  layout.variable = (d->dataFileMode & kModeVariable) != 0;
  layout.dataFileMode = d->dataFileMode;
  const bool hasIndexFile = d->numIndexes > 0 && indexExt != nullptr && indexExt[0] != '\0';
  // The index file is a marker next to the data file, so its bare name is enough.
  if (hasIndexFile) layout.indexFileName = BaseName(Join(d->name, indexExt));
  for (int i = 0; i < d->numIndexes; ++i) {
    layout.indexes.push_back(detail::IndexFromDescription(d->indexes[i]));
    if (detail::CheckIndex(layout.indexes.back()) != kOk) return FileLevel(kBadArgument);
  }
  const std::string mapped = MappedPath(Join(d->name, dataExt));
  Store* store = nullptr;
  // Opens exclusively unless the caller's mode has the shared bit.
  Code code = Store::Create(mapped, layout, (d->dataFileMode & kModeShared) == 0, store);
  if (code != kOk) return FileLevel(code);
  RestoreMarkers(*store);
  FileNumber number = -1;
  code = AddHandle(store, number);
  if (code != kOk) {
    Store::Release(store);
    return FileLevel(code);
  }
  d->resultFileNumber = number;
  return FileLevel(kOk);
}

// Opens by description and checks it against the stored layout. Only record length and record kind
// are compared, not the indexes.
Code OpenFiles(ifil* d, const char* dataExt, const char* indexExt, short) {
  Guard guard(Mutex());
  if (!Started()) return FileLevel(kNotStarted);
  if (d == nullptr || d->name == nullptr) return FileLevel(kBadArgument);
  d->resultFileNumber = -1;
  if (!ValidName(d->name, dataExt) || !ValidName(d->name, indexExt)) return FileLevel(kNameTooLong);
  Code code = kOk;
  const FileNumber number = OpenMapped(MappedPath(Join(d->name, dataExt)), (d->dataFileMode & kModeShared) == 0, code);
  if (number < 0) return FileLevel(code);
  const Layout& layout = Lib().byNumber[static_cast<size_t>(number)]->store->GetLayout();
  if (layout.recordLength != d->recordLength || layout.variable != ((d->dataFileMode & kModeVariable) != 0)) {
    // The file is already open with numbers assigned, so a mismatch has to close it again.
    CloseHandle(Lib().byNumber[static_cast<size_t>(number)]);
    return FileLevel(kBadArgument);
  }
  d->resultFileNumber = number;
  return FileLevel(kOk);
}

Code CloseFiles(ifil* d) {
  Guard guard(Mutex());
  if (d == nullptr) return FileLevel(kBadArgument);
  // The number from CreateFiles or OpenFiles comes first; dataFileNumber serves when that is
  // negative.
  const Code code = CloseFile(d->resultFileNumber >= 0 ? d->resultFileNumber : d->dataFileNumber);
  return FileLevel(code);
}

// The requested number in the first parameter is ignored; AddHandle picks one. On failure the
// result is -1 and the reason is in the error block.
FileNumber OpenFileByName(FileNumber, const char* fullName, short mode) {
  Guard guard(Mutex());
  if (!Started()) return FileLevel(kNotStarted), -1;
  if (fullName == nullptr) return FileLevel(kBadArgument), -1;
  if (std::strlen(fullName) > kMaxFullName) return FileLevel(kNameTooLong), -1;
  Code code = kOk;
  const FileNumber number = OpenMapped(MappedPath(fullName), (mode & kModeShared) == 0, code);
  FileLevel(code);
  return number;
}

Code CloseFile(FileNumber dataFile) {
  Guard guard(Mutex());
  Handle* h = DataHandle(dataFile);
  if (h == nullptr) return FileLevel(kBadNumber);
  CloseHandle(h);
  return FileLevel(kOk);
}

Code RebuildFiles(ifil* d, const char* dataExt, const char* indexExt, unsigned short, short, short) {
  Guard guard(Mutex());
  if (!Started()) return FileLevel(kNotStarted);
  if (d == nullptr || d->name == nullptr) return FileLevel(kBadArgument);
  if (!ValidName(d->name, dataExt) || !ValidName(d->name, indexExt)) return FileLevel(kNameTooLong);
  Store* store = nullptr;
  // Opened exclusively and without a handle, so a rebuild uses up no file numbers.
  Code code = Store::Open(MappedPath(Join(d->name, dataExt)), true, store);
  if (code != kOk) return FileLevel(code);
  // One transaction spans all the indexes, so an error in a later one also takes back those before
  // it.
  code = store->Exec("BEGIN IMMEDIATE");
  for (size_t n = 1; code == kOk && n <= store->GetLayout().indexes.size(); ++n) {
    code = store->CreateIndexTable(n);
    if (code == kOk) code = store->FillIndexTable(n);
  }
  if (code == kOk) {
    code = store->Exec("COMMIT");
  } else {
    store->Exec("ROLLBACK");
  }
  if (code == kOk) RestoreMarkers(*store);
  Store::Release(store);
  return FileLevel(code);
}

// Adds the first described index to an open file, or refills it if its marker name is already
// known. It finds the file by dataFileNumber, not by resultFileNumber.
Code AddPermanentIndex(ifil* d) {
  Guard guard(Mutex());
  if (!Started()) return FileLevel(kNotStarted);
  if (d == nullptr || d->numIndexes < 1 || d->indexes == nullptr || d->indexes[0].alternateFileName == nullptr) {
    return FileLevel(kBadArgument);
  }
  Handle* h = DataHandle(d->dataFileNumber);
  if (h == nullptr) return FileLevel(kBadNumber);
  Store& store = *h->store;
  Layout& layout = store.GetLayout();
  Index index = detail::IndexFromDescription(d->indexes[0]);
  if (detail::CheckIndex(index) != kOk) return FileLevel(kBadArgument);
  const std::string markerPath = MappedPath(d->indexes[0].alternateFileName);
  const size_t slash = markerPath.find_last_of('/');
  const std::string markerFolder = slash == std::string::npos ? std::string() : markerPath.substr(0, slash + 1);
  // A marker in the data file's folder is kept by name alone: with the folder /data/, the path
  // /data/a.ix becomes a.ix. Others keep the full path, as RestoreMarkers expects.
  index.markerName = markerFolder == store.Folder() ? markerPath.substr(markerFolder.size()) : markerPath;

  // The same index again (its marker went missing): fill it anew.
  size_t n = 0;
  for (size_t i = 0; i < layout.indexes.size(); ++i) {
    if (layout.indexes[i].markerName == index.markerName) n = i + 1;
  }
  const bool adding = n == 0;
  if (adding) {
    n = layout.indexes.size() + 1;
    // The number must stay within the handle's block: opened with two indexes, the block is 7 and
    // n may go up to 6.
    if (static_cast<int>(n) >= h->block) return FileLevel(kNoFileNumbers);
    // Goes into the layout before the tables are made, as the store works from its layout when it
    // fills and saves.
    layout.indexes.push_back(index);
  }
  WriteScope scope(store);
  Code code = scope.Begin();
  if (code == kOk) code = store.CreateIndexTable(n);
  if (code == kOk) code = store.FillIndexTable(n);
  if (code == kOk && adding) code = store.SaveLayout();
  code = scope.Finish(code);
  if (code != kOk) {
    // Brings the layout in memory back in line with the file, where the new index was not kept.
    if (adding) layout.indexes.pop_back();
    return FileLevel(code);
  }
  // Makes room for the new index's state here; other handles on the store catch up in Lookup.
  h->indexes.resize(layout.indexes.size());
  // The marker is a plain file outside the transaction, so it is written only after the index
  // itself has succeeded.
  code = detail::WriteMarker(markerPath, BaseName(store.Path()));
  return FileLevel(code);
}

// Nothing is left to do: AddPermanentIndex has already filled the index when it returns.
void AfterPermanentIndex(short) {}

Code StoreSchema(FileNumber dataFile, const DATOBJ* fields, unsigned short count) {
  Guard guard(Mutex());
  if (!Started()) return FileLevel(kNotStarted);
  Handle* h = DataHandle(dataFile);
  if (h == nullptr) return FileLevel(kBadNumber);
  if (fields == nullptr && count > 0) return FileLevel(kBadArgument);
  std::vector<detail::Field> list;
  // The list is complete before the layout is touched, so a bad field changes nothing.
  for (unsigned short i = 0; i < count; ++i) {
    if (fields[i].name == nullptr) return FileLevel(kBadArgument);
    list.push_back({fields[i].name, fields[i].type, fields[i].length});
  }
  Store& store = *h->store;
  // After the swap list holds the old fields, and the same swap below puts them back if saving
  // fails.
  std::swap(store.GetLayout().fields, list);
  WriteScope scope(store);
  Code code = scope.Begin();
  if (code == kOk) code = store.SaveLayout();
  code = scope.Finish(code);
  if (code != kOk) std::swap(store.GetLayout().fields, list);
  return FileLevel(code);
}

namespace {
Length HandOut(const Bytes& bytes, Length bufferLength, void* buffer) {
  // Length 0 with a null buffer asks for the size: a caller gets, say, 120 and then calls again
  // with 120 bytes of room.
  if (bufferLength == 0 && buffer == nullptr) return static_cast<Length>(bytes.size());
  if (buffer == nullptr || bufferLength < static_cast<Length>(bytes.size())) {
    // A buffer that is too small gets nothing, not a cut copy; the 0 has to be read together with
    // the error code.
    Low(kBufferTooSmall);
    return 0;
  }
  std::memcpy(buffer, bytes.data(), bytes.size());
  return static_cast<Length>(bytes.size());
}
}  // namespace

Length GetSchema(FileNumber dataFile, Length bufferLength, void* buffer, short form) {
  Guard guard(Mutex());
  Handle* h = DataHandle(dataFile);
  if (h == nullptr) return Low(kBadNumber), 0;
  const Layout& layout = h->store->GetLayout();
  if (form != kSchemaNames && form != kSchemaMap) return Low(kBadArgument), 0;
  if (layout.fields.empty()) return Low(kNoSchema), 0;
  // Recorded before HandOut, which may replace it with kBufferTooSmall.
  Low(kOk);
  return HandOut(form == kSchemaNames ? detail::SchemaNames(layout) : detail::SchemaMap(layout), bufferLength, buffer);
}

Length GetFileDescription(FileNumber dataFile, Length bufferLength, void* buffer) {
  Guard guard(Mutex());
  Handle* h = DataHandle(dataFile);
  if (h == nullptr) return FileLevel(kBadNumber), 0;
  FileLevel(kOk);
  const Length n = HandOut(detail::DescriptionBytes(h->store->GetLayout()), bufferLength, buffer);
  // HandOut records its failure in the low-level slot only, so the file-level slot is set here.
  if (n == 0) FileLevel(kBufferTooSmall);
  return n;
}

Length GetIndexProperty(FileNumber keyNumber, short property) {
  Guard guard(Mutex());
  size_t k = 0;
  Handle* h = KeyHandle(keyNumber, k);
  if (h == nullptr) return Low(kBadNumber), 0;
  if (property != 1) return Low(kBadArgument), 0;
  Low(kOk);
  return h->store->GetLayout().indexes[k - 1].keyLength;
}

namespace {
// An empty table and a failure both give 0; the low-level code tells them apart.
int32_t Count(Store& store, const std::string& table) {
  sqlite3_stmt* stmt = store.Statement("SELECT count(*) FROM " + table);
  if (stmt == nullptr) return Low(kStorageError), 0;
  const int rc = sqlite3_step(stmt);
  const int64_t n = rc == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
  sqlite3_reset(stmt);
  Low(rc == SQLITE_ROW ? kOk : Store::FromSqlite(rc));
  return static_cast<int32_t>(n);
}
}  // namespace

int32_t CountRecords(FileNumber dataFile) {
  Guard guard(Mutex());
  Handle* h = DataHandle(dataFile);
  if (h == nullptr) return Low(kBadNumber), 0;
  return Count(*h->store, "rec");
}

// Can be lower than the record count, as records with a null key have no entry in the index.
int32_t CountKeys(FileNumber keyNumber) {
  Guard guard(Mutex());
  size_t k = 0;
  Handle* h = KeyHandle(keyNumber, k);
  if (h == nullptr) return Low(kBadNumber), 0;
  return Count(*h->store, Table(k));
}

// ---- writes ----

Code AddRecord(FileNumber dataFile, const void* record) {
  Guard guard(Mutex());
  // The length of 0 is not used: for fixed files Add takes the layout's recordLength, so the
  // buffer must hold that many bytes.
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

// Rewrite has already updated the index entries, so only the number is checked.
Code AfterRewrite(FileNumber dataFile, short) {
  Guard guard(Mutex());
  return Low(DataHandle(dataFile) == nullptr ? kBadNumber : kOk);
}

// ---- key-only reads ----

Position FindKey(FileNumber keyNumber, const void* target) {
  // Gives a position that ReadRecordAt accepts; the record itself is neither read nor made
  // current.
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

// A hit also sets the walk key, so NextKey goes on from there.
Position GreaterOrEqualKey(FileNumber keyNumber, const void* target, void* keyBuffer) {
  Guard guard(Mutex());
  return KeyOnlyRead(keyNumber, target, keyBuffer, KeyOnly::kGreaterOrEqual);
}

void* CurrentKeyText(FileNumber keyNumber, void* buffer, Length* length) {
  Guard guard(Mutex());
  size_t k = 0;
  Handle* h = KeyHandle(keyNumber, k);
  if (h == nullptr) return Low(kBadNumber), nullptr;
  if (buffer == nullptr || length == nullptr) return Low(kBadArgument), nullptr;
  if (!h->hasCurrent) return Low(kNoCurrentRecord), nullptr;
  const Layout& layout = h->store->GetLayout();
  Bytes key;
  bool missingSchema = false;
  // The key is built from the current record, so that record may have been read by another index.
  // No key, as with a null value, is kNoRecord.
  if (!detail::BuildKey(layout, layout.indexes[k - 1], h->currentImage.data(), h->currentImage.size(), h->currentPos,
                        key, missingSchema)) {
    return Low(missingSchema ? kNoSchema : kNoRecord), nullptr;
  }
  // Copies what fits, while *length gets the full size, so a larger value on return means the key
  // was cut.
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

// The number picks the order: a data file number walks by position, an index number by key.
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

// With a significant length of 3 the set holds the keys that match the first 3 target bytes.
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
  // Key reads return 0 when they find nothing, so 0 and negative positions are turned away without
  // a query.
  if (position <= 0 || !FetchBody(*h->store, position, body, code)) return Low(position <= 0 ? kNoRecord : code);
  return Low(Deliver(*h, position, std::move(body), record, nullptr, false));
}

Length CurrentVariableLength(FileNumber dataFile) {
  Guard guard(Mutex());
  Handle* h = DataHandle(dataFile);
  if (h == nullptr) return Low(kBadNumber), 0;
  if (!h->hasCurrent) return Low(kNoCurrentRecord), 0;
  Bytes body;
  Code code = kOk;
  // The length comes from the stored row, so a rewrite through another handle shows; a deleted
  // record counts as no current record.
  if (!FetchBody(*h->store, h->currentPos, body, code)) return Low(code == kNoRecord ? kNoCurrentRecord : code), 0;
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
  // Refuses a short buffer outright and copies nothing, unlike the other variable reads, which cut
  // the record.
  if (static_cast<size_t>(std::max<Length>(bufferLength, 0)) < body.size()) return Low(kBufferTooSmall);
  return Low(Deliver(*h, h->currentPos, std::move(body), buffer, &length, true));
}

// Fetches the current record from the store again and renews the image, which picks up a rewrite
// made through another handle.
Code ReReadRecord(FileNumber dataFile, void* record) {
  Guard guard(Mutex());
  if (!Started()) return Low(kNotStarted);
  Handle* h = DataHandle(dataFile);
  Code code = CheckRead(h, record, nullptr, false);
  if (code != kOk) return Low(code);
  if (!h->hasCurrent) return Low(kNoCurrentRecord);
  Bytes body;
  if (!FetchBody(*h->store, h->currentPos, body, code)) return Low(code == kNoRecord ? kNoCurrentRecord : code);
  return Low(Deliver(*h, h->currentPos, std::move(body), record, nullptr, false));
}

}  // namespace isam
