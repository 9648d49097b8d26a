// Creating, opening, closing and rebuilding pairs; permanent indexes, schema, description, counts.
#include "isam/Internal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "isam/Fence.h"
#include "kabrin/PathMap.h"

namespace isam {

using namespace detail;

namespace {

// ---- paths ----

std::string MappedPath(const std::string& name) { return kabrin::MapPath(name); }

// Both slashes count as separators: "a/b\c.dat" gives "c.dat", a name without either comes back
// whole, and a path that ends in one gives an empty name.
std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Every failure of stat counts as absent, not only a missing file.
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
    // An empty name means the layout has no such marker, as for a pair created without an index
    // extension.
    if (name.empty()) return;
    const std::string path = folder + name;  // plain names only (DecodeLayout)
    if (!Exists(path)) detail::WriteMarker(path, dataName);
  };
  restore(layout.indexFileName);
  for (const Index& index : layout.indexes) restore(index.markerName);
}

// ---- files ----

bool ValidName(const char* name, const char* ext) {
  // Both limits hold at once: a name of 199 characters leaves 55 for the extension, while 180 plus
  // 75 is refused because 255 exceeds 254. The null test must come first, as strlen cannot take
  // null; a null extension counts as empty.
  return name != nullptr && std::strlen(name) <= kMaxName &&
         std::strlen(name) + (ext == nullptr ? 0 : std::strlen(ext)) <= kMaxFullName;
}

std::string Join(const char* name, const char* ext) { return std::string(name) + (ext == nullptr ? "" : ext); }

// Answers the file number, or -1 with the reason in code. The store reference got from Store::Open
// passes to the new handle once AddHandle succeeds; until then this function has to release it
// itself.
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

}  // namespace

// ---- files ----

Code CreateFiles(ifil* d, const char* dataExt, const char* indexExt, unsigned short, short, short) {
  // Arguments, names and index descriptions are checked before Store::Create, so a bad description
  // is refused before anything is made on disk. The unnamed parameters have no effect.
  Guard guard;
  if (!Started()) return FileLevel(kNotStarted);
  if (d == nullptr || d->name == nullptr || d->recordLength == 0 || d->numIndexes < 0 ||
      (d->numIndexes > 0 && d->indexes == nullptr)) {
    return FileLevel(kBadArgument);
  }
  // Reset before the remaining checks, so that a later failure does not leave a number from an
  // earlier call, which CloseFiles would then close.
  d->resultFileNumber = -1;
  if (!ValidName(d->name, dataExt) || !ValidName(d->name, indexExt)) return FileLevel(kNameTooLong);
  Layout layout;
  layout.recordLength = d->recordLength;
  layout.variable = (d->dataFileMode & kModeVariable) != 0;
  layout.dataFileMode = d->dataFileMode;
  const bool hasIndexFile = d->numIndexes > 0 && indexExt != nullptr && indexExt[0] != '\0';
  // Only the last part of the name is kept, since markers are looked for in the data file's own
  // folder: "dir/cust" with ".idx" is stored as "cust.idx".
  if (hasIndexFile) layout.indexFileName = BaseName(Join(d->name, indexExt));
  for (int i = 0; i < d->numIndexes; ++i) {
    layout.indexes.push_back(detail::IndexFromDescription(d->indexes[i]));
    if (detail::CheckIndex(layout.indexes.back()) != kOk) return FileLevel(kBadArgument);
  }
  const std::string mapped = MappedPath(Join(d->name, dataExt));
  Store* store = nullptr;
  // A mode without the kModeShared bit asks for an exclusive open; the other open calls read the
  // bit the same way.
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

// Opens an existing pair and accepts it only if the caller's record length and fixed or variable
// form match the stored layout. Index descriptions are not compared, and indexExt serves only the
// length check.
Code OpenFiles(ifil* d, const char* dataExt, const char* indexExt, short) {
  Guard guard;
  if (!Started()) return FileLevel(kNotStarted);
  if (d == nullptr || d->name == nullptr) return FileLevel(kBadArgument);
  d->resultFileNumber = -1;
  if (!ValidName(d->name, dataExt) || !ValidName(d->name, indexExt)) return FileLevel(kNameTooLong);
  Code code = kOk;
  const FileNumber number = OpenMapped(MappedPath(Join(d->name, dataExt)), (d->dataFileMode & kModeShared) == 0, code);
  if (number < 0) return FileLevel(code);
  const Layout& layout = Lib().byNumber[static_cast<size_t>(number)]->store->GetLayout();
  if (layout.recordLength != d->recordLength || layout.variable != ((d->dataFileMode & kModeVariable) != 0)) {
    // The handle owns the store reference by now, so the handle is closed rather than the store
    // released. The layout reference points into that store and must not be used after this.
    CloseHandle(Lib().byNumber[static_cast<size_t>(number)]);
    return FileLevel(kBadArgument);
  }
  d->resultFileNumber = number;
  return FileLevel(kOk);
}

Code CloseFiles(ifil* d) {
  Guard guard;
  if (d == nullptr) return FileLevel(kBadArgument);
  // A number set by CreateFiles or OpenFiles goes before dataFileNumber, which is the fallback
  // while the result is negative.
  const Code code = CloseFile(d->resultFileNumber >= 0 ? d->resultFileNumber : d->dataFileNumber);
  return FileLevel(code);
}

// The first parameter is ignored: the number comes from AddHandle. The record length is not
// checked here, as the caller hands none over.
FileNumber OpenFileByName(FileNumber, const char* fullName, short mode) {
  Guard guard;
  if (!Started()) return FailedFile(kNotStarted, -1);
  if (fullName == nullptr) return FailedFile(kBadArgument, -1);
  if (std::strlen(fullName) > kMaxFullName) return FailedFile(kNameTooLong, -1);
  Code code = kOk;
  const FileNumber number = OpenMapped(MappedPath(fullName), (mode & kModeShared) == 0, code);
  FileLevel(code);
  return number;
}

// Takes the data file's number only; an index number gives kBadNumber. Inside a bracket that wrote
// the file, CloseHandle keeps the store until the bracket ends, so kOk here does not yet mean that
// the writes are committed.
Code CloseFile(FileNumber dataFile) {
  Guard guard;
  Handle* h = DataHandle(dataFile);
  if (h == nullptr) return FileLevel(kBadNumber);
  CloseHandle(h);
  return FileLevel(kOk);
}

// Opens the data file exclusively and remakes all indexes in one write transaction, so a failure
// at any index rolls back the ones already redone. It works on the store directly, without a
// handle or file number.
Code RebuildFiles(ifil* d, const char* dataExt, const char* indexExt, unsigned short, short, short) {
  Guard guard;
  if (!Started()) return FileLevel(kNotStarted);
  if (d == nullptr || d->name == nullptr) return FileLevel(kBadArgument);
  if (!ValidName(d->name, dataExt) || !ValidName(d->name, indexExt)) return FileLevel(kNameTooLong);
  Store* store = nullptr;
  Code code = Store::Open(MappedPath(Join(d->name, dataExt)), true, store);
  if (code != kOk) return FileLevel(code);
  code = store->BeginWrite();
  // Every SQL index is made anew from keys made anew: neither a damaged
  // index nor damaged key values survive.
  for (size_t n = 1; code == kOk && n <= store->GetLayout().indexes.size(); ++n) {
    // The SQL index goes first and is made again last, so that filling the column never has to
    // maintain a damaged index. Indexes count from 1, as in the column names.
    code = store->DropKeyIndex(n);
    if (code == kOk) code = store->AddKeyColumn(n);
    if (code == kOk) code = store->FillKeyColumn(n);
    if (code == kOk) code = store->CreateKeyIndex(n);
  }
  if (code == kOk) {
    code = store->Commit();
  } else {
    store->Rollback();
  }
  if (code == kOk) RestoreMarkers(*store);
  Store::Release(store);
  return FileLevel(code);
}

// Adds the first described index to an open file, or refills it if the layout already has its
// marker name; further descriptions are ignored. The layout in memory grows before the write
// starts and is cut back if the write fails.
Code AddPermanentIndex(ifil* d) {
  Guard guard;
  if (!Started()) return FileLevel(kNotStarted);
  if (d == nullptr || d->numIndexes < 1 || d->indexes == nullptr || d->indexes[0].alternateFileName == nullptr) {
    return FileLevel(kBadArgument);
  }
  Handle* h = DataHandle(d->dataFileNumber);
  if (h == nullptr) return FileLevel(kBadNumber);
  Store& store = *h->store;
  // A bracket keeps the old rows of every file but the first it wrote; a new
  // index is not among what it can put back.
  const Bracket& bracket = Lib().bracket;
  // With A written first and then B, an index may still be added to A but not to B. A bracket that
  // has written nothing yet lets any file through.
  if (bracket.depth > 0 && !bracket.stores.empty() && bracket.stores.front() != &store) return FileLevel(kFileLocked);
  Layout& layout = store.GetLayout();
  Index index = detail::IndexFromDescription(d->indexes[0]);
  if (detail::CheckIndex(index) != kOk) return FileLevel(kBadArgument);
  const std::string markerPath = MappedPath(d->indexes[0].alternateFileName);
  // The folder keeps its trailing slash so that it can be compared with the store's folder as text
  // and cut off the path to leave the plain marker name.
  const size_t slash = markerPath.find_last_of('/');
  const std::string markerFolder = slash == std::string::npos ? std::string() : markerPath.substr(0, slash + 1);
  // The marker lies beside the data file: a layout names no other place.
  if (markerFolder != store.Folder()) return FileLevel(kBadArgument);
  index.markerName = markerPath.substr(markerFolder.size());
  if (!detail::PlainFileName(index.markerName)) return FileLevel(kBadArgument);

  // The same index again (its marker went missing): fill it anew.
  size_t n = 0;
  for (size_t i = 0; i < layout.indexes.size(); ++i) {
    // Only the marker name decides. On a match the definition in the layout stays in force and the
    // one passed in is dropped.
    if (layout.indexes[i].markerName == index.markerName) n = i + 1;
  }
  const bool adding = n == 0;
  if (adding) {
    n = layout.indexes.size() + 1;
    // Index n answers to the handle's number plus n, which must stay inside the block reserved at
    // opening. A file opened with 2 indexes has a block of 1 + 2 + 4 = 7, so n may reach 6; a
    // seventh index is refused until the file is opened again.
    if (static_cast<int>(n) >= h->block) return FileLevel(kNoFileNumbers);
    layout.indexes.push_back(index);
  }
  WriteScope scope(store);
  Code code = scope.Begin();
  if (code == kOk) code = store.EnsureKeyColumn(n);
  if (code == kOk) code = store.FillKeyColumn(n);
  // A refill leaves the layout as it was, so it is saved only for a new index.
  if (code == kOk && adding) code = store.SaveLayout();
  code = scope.Finish(code);
  if (code != kOk) {
    if (adding) layout.indexes.pop_back();
    return FileLevel(code);
  }
  // Gives this handle a state for the new index; other handles on the same store catch up in
  // Lookup.
  h->indexes.resize(layout.indexes.size());
  // Written only after the index is in place. If this fails, the index stays in the layout, and
  // calling again takes the refill path and tries the marker once more.
  code = detail::WriteMarker(markerPath, BaseName(store.Path()));
  return FileLevel(code);
}

// Nothing is left to do here: AddPermanentIndex has already filled the index.
void AfterPermanentIndex(short) {}

// Replaces the whole field list. A count of 0 empties it, after which GetSchema answers kNoSchema.
Code StoreSchema(FileNumber dataFile, const DATOBJ* fields, unsigned short count) {
  Guard guard;
  if (!Started()) return FileLevel(kNotStarted);
  Handle* h = DataHandle(dataFile);
  if (h == nullptr) return FileLevel(kBadNumber);
  if (fields == nullptr && count > 0) return FileLevel(kBadArgument);
  std::vector<detail::Field> list;
  for (unsigned short i = 0; i < count; ++i) {
    if (fields[i].name == nullptr) return FileLevel(kBadArgument);
    list.push_back({fields[i].name, fields[i].type, fields[i].length});
  }
  Store& store = *h->store;
  // The swap leaves the old fields in list, so a failed write can put them back with a second
  // swap. SaveLayout needs the new ones in place before it runs.
  std::swap(store.GetLayout().fields, list);
  WriteScope scope(store);
  Code code = scope.Begin();
  if (code == kOk) code = store.SaveLayout();
  code = scope.Finish(code);
  if (code != kOk) std::swap(store.GetLayout().fields, list);
  return FileLevel(code);
}

namespace {
// Length 0 with a null buffer asks for the size only. For 120 bytes, that call answers 120, a
// buffer of 100 gets 0 and kBufferTooSmall, and one of 120 or more is filled. Success sets no
// code, so callers set kOk beforehand.
Length HandOut(const Bytes& bytes, Length bufferLength, void* buffer) {
  if (bufferLength == 0 && buffer == nullptr) return static_cast<Length>(bytes.size());
  if (buffer == nullptr || bufferLength < static_cast<Length>(bytes.size())) {
    Low(kBufferTooSmall);
    return 0;
  }
  std::memcpy(buffer, bytes.data(), bytes.size());
  return static_cast<Length>(bytes.size());
}
}  // namespace

Length GetSchema(FileNumber dataFile, Length bufferLength, void* buffer, short form) {
  Guard guard;
  Handle* h = DataHandle(dataFile);
  if (h == nullptr) return Failed(kBadNumber, 0);
  const Layout& layout = h->store->GetLayout();
  if (form != kSchemaNames && form != kSchemaMap) return Failed(kBadArgument, 0);
  if (layout.fields.empty()) return Failed(kNoSchema, 0);
  Low(kOk);
  return HandOut(form == kSchemaNames ? detail::SchemaNames(layout) : detail::SchemaMap(layout), bufferLength, buffer);
}

Length GetFileDescription(FileNumber dataFile, Length bufferLength, void* buffer) {
  Guard guard;
  Handle* h = DataHandle(dataFile);
  if (h == nullptr) return FailedFile(kBadNumber, 0);
  FileLevel(kOk);
  const Length n = HandOut(detail::DescriptionBytes(h->store->GetLayout()), bufferLength, buffer);
  // HandOut reports a short buffer as a low-level error only; this raises it to the file-level
  // code as well.
  if (n == 0) FileLevel(kBufferTooSmall);
  return n;
}

Length GetIndexProperty(FileNumber keyNumber, short property) {
  Guard guard;
  size_t k = 0;
  Handle* h = KeyHandle(keyNumber, k);
  if (h == nullptr) return Failed(kBadNumber, 0);
  // Property 1, the key length, is the sole one answered.
  if (property != 1) return Failed(kBadArgument, 0);
  Low(kOk);
  return h->store->GetLayout().indexes[k - 1].keyLength;
}

namespace {
// Counts the records, or with a key column the records that have a key there.
int32_t Count(Store& store, const std::string& what) {
  // SQL's count over a column skips NULL, which is how a null key is stored: 10 records of which 3
  // have a null key count as 10 with "*" and as 7 by that column. The text goes into the SQL as it
  // is, so pass only "*" or a column name.
  sqlite3_stmt* stmt = store.Statement("SELECT count(" + what + ") FROM rec");
  if (stmt == nullptr) return Failed(kStorageError, 0);
  const int rc = sqlite3_step(stmt);
  const int64_t n = rc == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
  // The statement is reset, not finalized, because the store hands it out; left unreset it would
  // keep a read open.
  sqlite3_reset(stmt);
  Low(rc == SQLITE_ROW ? kOk : Store::FromSqlite(rc));
  return static_cast<int32_t>(n);
}
}  // namespace

int32_t CountRecords(FileNumber dataFile) {
  Guard guard;
  Handle* h = DataHandle(dataFile);
  if (h == nullptr) return Failed(kBadNumber, 0);
  return Count(*h->store, "*");
}

int32_t CountKeys(FileNumber keyNumber) {
  Guard guard;
  size_t k = 0;
  Handle* h = KeyHandle(keyNumber, k);
  if (h == nullptr) return Failed(kBadNumber, 0);
  return Count(*h->store, Column(k));
}

// ---- copies ----

namespace {

// Folds every committed page of the -wal file into the data file, through a
// connection of its own (a connection cannot checkpoint inside its own
// transaction). True once nothing is left outside the data file; a file not
// (yet) in WAL mode has nothing outside it.
bool FoldLog(const std::string& path) {
  sqlite3* db = nullptr;
  bool folded = false;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
    // The connection learns the journal mode with its first read.
    sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    sqlite3_stmt* mode = nullptr;
    bool wal = true;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &mode, nullptr) == SQLITE_OK &&
        sqlite3_step(mode) == SQLITE_ROW) {
      wal = std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal") == 0;
    }
    sqlite3_finalize(mode);
    int log = 0, done = 0;
    // A passive checkpoint can run beside the write transaction the caller holds, where the
    // stronger modes would need the write lock. It may succeed without finishing, so the counts
    // decide: 12 frames in the log and 9 folded means a reader still needs the older state, and
    // the answer is false.
    folded = !wal || (sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, &log, &done) == SQLITE_OK &&
                      log >= 0 && log == done);
  }
  sqlite3_close_v2(db);
  return folded;
}

}  // namespace

// The hold is a write transaction: no process commits to the file while it
// lives. Before it is kept, a fence of a bracket is settled and every page
// committed to the -wal file is folded into the data file; no checkpoint can
// then change the data file until the hold ends, as there is nothing more to
// fold.
CopyHold::CopyHold(const char* dataFileName) {
  Guard guard;
  if (dataFileName == nullptr) {
    result_ = kBadArgument;
    return;
  }
  const std::string path = MappedPath(dataFileName);
  dev_t device = 0;
  ino_t inode = 0;
  fd_ = OpenDescriptor(path, device, inode);
  sqlite3* db = nullptr;
  int rc = fd_ < 0 ? SQLITE_CANTOPEN
                   : sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(db, Store::LockWait());
    // ResolveFence may commit through this connection, and settling a fence has to be synced.
    rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  }
  // Snapshots of this process would keep pages in the -wal file.
  EndReads();
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(Store::LockWait());
  Code code = Store::FromSqlite(rc);
  while (code == kOk) {
    // Takes the write lock at once, so that no commit can slip in between the fence check, the
    // folding and the hold.
    code = Store::FromSqlite(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
    if (code != kOk) break;
    bool fenced = false;
    BracketId id{};
    std::string coordinator;
    code = ReadFence(db, fenced, id, coordinator);
    if (code == kOk && !fenced && FoldLog(path)) {
      // The transaction is left open on purpose: it is the hold. The count noted here is taken
      // back by the destructor.
      connection_ = db;
      NoteWriteHold(device, inode, 1);
      return;
    }
    // The lock is given up before every further try: ResolveFence needs a connection without a
    // transaction, and other writers should not be blocked during the sleep.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (code != kOk) break;
    if (fenced) {
      Layout restored;
      bool restoredLayout = false;
      // After settling, the loop starts over and checks the file again under a new lock. The
      // restored layout is dropped, as no store is attached here.
      code = ResolveFence(db, fd_, restored, restoredLayout);
    } else if (std::chrono::steady_clock::now() >= until) {
      code = kFileLocked;  // a reader of an older snapshot kept pages in the -wal file
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  result_ = code;
  // The connection goes before the descriptor: on POSIX systems, closing any descriptor of a file
  // drops the process's record locks on it, which SQLite uses.
  sqlite3_close_v2(db);
  if (fd_ >= 0) DropDescriptor(device, inode);
  fd_ = -1;
}

CopyHold::~CopyHold() {
  // A constructor that failed has already cleaned up after itself and left no connection.
  if (connection_ == nullptr) return;
  Guard guard;
  auto* db = static_cast<sqlite3*>(connection_);
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close_v2(db);
  struct stat st {};
  // Device and inode come from the open descriptor rather than the path, so they still fit if the
  // path names another file by now.
  if (::fstat(fd_, &st) == 0) {
    NoteWriteHold(st.st_dev, st.st_ino, -1);
    DropDescriptor(st.st_dev, st.st_ino);
  }
}

// Tries an exclusive open and gives it straight back. Only kFileLocked counts as in use; a null
// name or any other failure answers false. The answer holds just for that moment.
bool FileInUse(const char* dataFileName) {
  Guard guard;
  if (dataFileName == nullptr) return false;
  Store* store = nullptr;
  const Code code = Store::Open(MappedPath(dataFileName), true, store);
  if (code == kOk) Store::Release(store);
  return code == kFileLocked;
}

}  // namespace isam
