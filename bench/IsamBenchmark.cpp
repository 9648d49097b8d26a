// Keyed records of 1,254 bytes with two indexes (a unique 50-byte ID, a
// duplicates index on a number with 97 values): finds, walks, set walks,
// durable single adds and grouped adds through our ISAM library, each paired
// with the same work done directly in SQLite (PairedTiming.h). Walks run as
// the record layer runs its listings: inside one lock bracket. A bracket over
// two files (a foot and its foot-date record) has no SQLite counterpart and is
// timed alone.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "PairedTiming.h"
#include "isam/Isam.h"

namespace {

// Record writes into bytes 24 to 73 and 78 to 81 only, so whatever else a record of this length
// holds is filler that every add and read still has to carry.
constexpr size_t kRecord = 1254;
constexpr int kIdLength = 50;
// Not a divisor of kPrefill: 10,000 = 103 * 97 + 9, so the numbers 0 to 8 occur 104 times in the
// prefill and 9 to 96 occur 103 times. SetSize works this out.
constexpr int kNumbers = 97;
constexpr int kPrefill = 10000;
constexpr int kGroup = 1000;

// The settings the library gives every data file (platform/isam/Store.cpp).
constexpr const char* kLibrarySettings = "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL";
// The baseline's settings, held apart from the library's so that either can change alone. While
// the two strings are equal, the wal and same sides do the same work and their figures differ only
// by noise.
constexpr const char* kWalSettings = "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL";

// mkdtemp writes the folder's final name over the X's, so the pattern has to be a writable string.
// Callers append a bare file name, hence the slash at the end.
std::string TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zvbench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern + "/";
}

// Record n: the ID text at 24 (50 bytes), a 32-bit number at 78.
std::vector<uint8_t> Record(long n) {
  // The filler is the low byte of n, so it repeats every 256 records; the ID is what tells records
  // apart.
  std::vector<uint8_t> r(kRecord, static_cast<uint8_t>(n));
  std::memset(r.data() + 24, ' ', kIdLength);
  const std::string id = "CUSTOMER" + std::to_string(n);
  std::memcpy(r.data() + 24, id.data(), id.size());
  const auto number = static_cast<uint32_t>(n % kNumbers);
  // Lowest byte first: record 100 has number 3, stored as 3, 0, 0, 0. WalkSet builds its target in
  // the same byte order, and the two must change together.
  for (int i = 0; i < 4; ++i) r[78 + static_cast<size_t>(i)] = static_cast<uint8_t>(number >> (8 * i));
  return r;
}

// Padded with spaces exactly as Record pads the ID, because the whole 50 bytes are the key:
// IdKey(12) is "CUSTOMER12" and 40 spaces. Order by ID is text order, so CUSTOMER10 comes before
// CUSTOMER2.
std::vector<uint8_t> IdKey(long n) {
  std::vector<uint8_t> key(kIdLength, ' ');
  const std::string id = "CUSTOMER" + std::to_string(n);
  std::memcpy(key.data(), id.data(), id.size());
  return key;
}

// ---- through the library ----

class LibraryFile {
 public:
  // The initialisers run in the order the fields are declared, so folder_ has to stay ahead of
  // path_, and both segments are set before the index descriptions take their addresses.
  LibraryFile() : folder_(TempFolder()), path_(folder_ + "bench") {
    isam::Start(22, 16, 32, 22);
    isam::iidx indexes[2] = {{kIdLength, 0, 0, 0, 0, 1, &id_, nullptr}, {8, 0, 1, 0, 0, 1, &number_, nullptr}};
    isam::ifil d{};
    d.name = path_.c_str();
    d.dataFileNumber = -1;
    d.recordLength = kRecord;
    d.dataFileMode = 129;
    d.numIndexes = 2;
    d.indexes = indexes;
    d.resultFileNumber = -1;
    if (isam::CreateFiles(&d, ".dat", ".idx", 2270, 0, 0) != 0) std::abort();
    // The number the file was given. The other methods reach the indexes from it in the order of
    // the array above: file_ + 1 is the ID index, file_ + 2 the number index.
    file_ = d.resultFileNumber;
  }
  ~LibraryFile() {
    isam::CloseFile(file_);
    std::filesystem::remove_all(folder_);
  }
  // Called outside Begin and Commit, this is the durable single add; between them it is part of
  // the group.
  bool Add(long n) {
    const auto r = Record(n);
    return isam::AddRecord(file_, r.data()) == 0;
  }
  bool Find(long n, uint8_t* buffer) {
    const auto key = IdKey(n);
    return isam::ReadEqual(static_cast<isam::FileNumber>(file_ + 1), key.data(), buffer) == 0;
  }
  // Every record in ID order; the number walked.
  long Walk(uint8_t* buffer) {
    // Opens the lock bracket that the call with 0 closes. The loop must not return early, or the
    // bracket would stay open.
    isam::LockControl(2);
    const auto byId = static_cast<isam::FileNumber>(file_ + 1);
    long n = 0;
    // An error ends the loop just as the last record does, so the count is the only sign of a
    // short walk; callers compare it with the number they expect.
    for (isam::Code c = isam::FirstRecord(byId, buffer); c == 0; c = isam::NextRecord(byId, buffer)) ++n;
    isam::LockControl(0);
    return n;
  }
  // The records whose number is `number`; how many.
  long WalkSet(int number, uint8_t* buffer) {
    isam::LockControl(2);
    const auto byNumber = static_cast<isam::FileNumber>(file_ + 2);
    uint8_t target[4];
    for (int i = 0; i < 4; ++i) target[i] = static_cast<uint8_t>(static_cast<uint32_t>(number) >> (8 * i));
    long n = 0;
    // NextInSet is given neither the target nor its length: it goes on with the set FirstInSet
    // chose on this index.
    for (isam::Code c = isam::FirstInSet(byNumber, target, buffer, 4); c == 0; c = isam::NextInSet(byNumber, buffer)) {
      ++n;
    }
    isam::LockControl(0);
    return n;
  }
  void Begin() { isam::BeginTransaction(); }
  void Commit() { isam::CommitTransaction(); }

 private:
  // Offset and length of each key in the record; they must agree with where Record puts the ID and
  // the number.
  isam::iseg id_{24, kIdLength, isam::kSegRaw};
  isam::iseg number_{78, 4, isam::kSegSignedInt};
  std::string folder_, path_;
  isam::FileNumber file_ = -1;
};

// ---- directly in SQLite: prepared statements, an open cursor for walks ----

class SqliteFile {
 public:
  explicit SqliteFile(const char* settings) : folder_(TempFolder()) {
    const std::string path = folder_ + "bench.db";
    sqlite3_open(path.c_str(), &db_);
    // The settings come before the table, and the table before the Prepare calls, since SQLite
    // compiles a statement against the tables that exist at that moment.
    Exec(settings);
    Exec("CREATE TABLE t(pos INTEGER PRIMARY KEY, id BLOB NOT NULL, number INTEGER NOT NULL, body BLOB NOT NULL);"
         "CREATE UNIQUE INDEX t_id ON t(id); CREATE INDEX t_number ON t(number)");
    // pos is left out, so SQLite assigns it, as it does for an integer primary key.
    Prepare("INSERT INTO t(id, number, body) VALUES(?1, ?2, ?3)", insert_);
    Prepare("SELECT body FROM t WHERE id=?1", select_);
    Prepare("SELECT body FROM t ORDER BY id", walk_);
    // Entries of t_number with equal numbers are kept in pos order, so the index already gives
    // this order and no sort is needed.
    Prepare("SELECT body FROM t WHERE number=?1 ORDER BY number, pos", set_);
    Prepare("BEGIN IMMEDIATE", begin_);
    Prepare("COMMIT", commit_);
  }
  ~SqliteFile() {
    // Statements go before the connection: sqlite3_close refuses to close while one is still open.
    // Finalizing a null statement does nothing.
    for (sqlite3_stmt* s : {insert_, select_, walk_, set_, begin_, commit_}) sqlite3_finalize(s);
    sqlite3_close(db_);
    std::filesystem::remove_all(folder_);
  }
  bool Add(long n) {
    const auto r = Record(n);
    // SQLITE_STATIC makes SQLite use the bytes where they lie, without a copy, so r has to live
    // until the step is done. Each Add binds all three values anew.
    sqlite3_bind_blob(insert_, 1, r.data() + 24, kIdLength, SQLITE_STATIC);
    sqlite3_bind_int64(insert_, 2, n % kNumbers);
    sqlite3_bind_blob(insert_, 3, r.data(), static_cast<int>(r.size()), SQLITE_STATIC);
    const bool ok = sqlite3_step(insert_) == SQLITE_DONE;
    sqlite3_reset(insert_);
    return ok;
  }
  bool Find(long n, uint8_t* buffer) {
    const auto key = IdKey(n);
    sqlite3_bind_blob(select_, 1, key.data(), kIdLength, SQLITE_STATIC);
    const bool ok = sqlite3_step(select_) == SQLITE_ROW;
    // The blob belongs to the statement and is gone after the reset, so it is copied first. The
    // copy also matches the library side, which delivers the record into the caller's buffer.
    if (ok) std::memcpy(buffer, sqlite3_column_blob(select_, 0), kRecord);
    sqlite3_reset(select_);
    return ok;
  }
  long Walk(uint8_t* buffer) { return Drain(walk_, buffer); }
  long WalkSet(int number, uint8_t* buffer) {
    sqlite3_bind_int(set_, 1, number);
    return Drain(set_, buffer);
  }
  void Begin() { Step(begin_); }
  void Commit() { Step(commit_); }

 private:
  // Any result but a row ends the loop, an error included, so here too the callers check the
  // count. The reset lets the next walk start from the first row.
  static long Drain(sqlite3_stmt* stmt, uint8_t* buffer) {
    long n = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      std::memcpy(buffer, sqlite3_column_blob(stmt, 0), kRecord);
      ++n;
    }
    sqlite3_reset(stmt);
    return n;
  }
  static void Step(sqlite3_stmt* stmt) {
    sqlite3_step(stmt);
    sqlite3_reset(stmt);
  }
  void Prepare(const char* sql, sqlite3_stmt*& stmt) {
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) std::abort();
  }
  void Exec(const char* sql) { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
  std::string folder_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt *insert_ = nullptr, *select_ = nullptr, *walk_ = nullptr, *set_ = nullptr, *begin_ = nullptr,
               *commit_ = nullptr;
};

// The three sides of a pair, each with its own file.
struct Sides {
  LibraryFile lib;
  SqliteFile wal{kWalSettings};
  SqliteFile same{kLibrarySettings};

  // The two classes share no base, only method names, so f has to be a generic callable, compiled
  // once for each class.
  template <class F>
  void ForEach(F f) {
    f(lib);
    f(wal);
    f(same);
  }
  // One bracket around all the adds; without it each of the 10,000 would be a durable commit of
  // its own. Failed adds are not reported here but show up later as failed finds or short walks.
  void Prefill() {
    ForEach([](auto& file) {
      file.Begin();
      for (long n = 0; n < kPrefill; ++n) file.Add(n);
      file.Commit();
    });
  }
};

void Find(benchmark::State& state) {
  Sides sides;
  sides.Prefill();
  bench::PairedTiming timing;
  std::vector<uint8_t> buffer(kRecord);
  constexpr int kBatch = 2000;
  for (auto _ : state) {
    const unsigned seed = static_cast<unsigned>(state.iterations());
    // Takes a side and returns the callable that Batch times. The seed is copied into it and each
    // call starts its own generator, so all three sides look up the same records in the same
    // order.
    auto finds = [&](auto& file) {
      return [&, seed] {
        std::mt19937 random(seed);
        for (int i = 0; i < kBatch; ++i) {
          if (!file.Find(static_cast<long>(random() % kPrefill), buffer.data())) state.SkipWithError("find failed");
        }
      };
    };
    timing.Batch(kBatch, finds(sides.lib), finds(sides.wal), finds(sides.same));
  }
  timing.Report(state);
}

void Next(benchmark::State& state) {
  Sides sides;
  sides.Prefill();
  bench::PairedTiming timing;
  std::vector<uint8_t> buffer(kRecord);
  for (auto _ : state) {
    auto walk = [&](auto& file) {
      return [&] {
        if (file.Walk(buffer.data()) != kPrefill) state.SkipWithError("walk missed records");
      };
    };
    timing.Batch(kPrefill, walk(sides.lib), walk(sides.wal), walk(sides.same));
  }
  timing.Report(state);
}

// Records of the prefill whose number is `number`.
long SetSize(int number) { return (kPrefill - number + kNumbers - 1) / kNumbers; }

void SetWalk(benchmark::State& state) {
  Sides sides;
  sides.Prefill();
  bench::PairedTiming timing;
  std::vector<uint8_t> buffer(kRecord);
  constexpr int kSets = 20;
  for (auto _ : state) {
    const int first = static_cast<int>(state.iterations() * kSets % kNumbers);
    long expected = 0;
    // Wraps past 96 to 0, and with fewer sets than numbers none is walked twice. From first = 0
    // the 20 sets hold 9 * 104 + 11 * 103 = 2069 records.
    for (int s = 0; s < kSets; ++s) expected += SetSize((first + s) % kNumbers);
    auto walk = [&](auto& file) {
      return [&, first, expected] {
        long n = 0;
        for (int s = 0; s < kSets; ++s) n += file.WalkSet((first + s) % kNumbers, buffer.data());
        if (n != expected) state.SkipWithError("set walk missed records");
      };
    };
    // The operations are records, not sets, so the figures are per record walked.
    timing.Batch(expected, walk(sides.lib), walk(sides.wal), walk(sides.same));
  }
  timing.Report(state);
}

void InsertSingle(benchmark::State& state) {
  Sides sides;
  bench::PairedTiming timing;
  constexpr int kBatch = 20;
  long next = 0;
  for (auto _ : state) {
    auto adds = [&](auto& file) {
      // Copies next, so each side adds the same IDs. next moves on only after all three have run;
      // an ID added twice to one file would break its unique index.
      return [&, first = next] {
        for (long n = first; n < first + kBatch; ++n) {
          if (!file.Add(n)) state.SkipWithError("add failed");
        }
      };
    };
    timing.Batch(kBatch, adds(sides.lib), adds(sides.wal), adds(sides.same));
    next += kBatch;
  }
  timing.Report(state);
}

void InsertGrouped(benchmark::State& state) {
  Sides sides;
  bench::PairedTiming timing;
  long next = 0;
  for (auto _ : state) {
    auto group = [&](auto& file) {
      return [&, first = next] {
        // Begin and Commit are inside the timed callable, so the cost of the one commit is spread
        // over the group's adds.
        file.Begin();
        for (long n = first; n < first + kGroup; ++n) {
          if (!file.Add(n)) state.SkipWithError("add failed");
        }
        file.Commit();
      };
    };
    timing.Batch(kGroup, group(sides.lib), group(sides.wal), group(sides.same));
    next += kGroup;
  }
  timing.Report(state);
}

// One record added to each of two files in one bracket (a foot and its
// foot-date record): the two files commit as one.
void BracketOverTwoFiles(benchmark::State& state) {
  LibraryFile first, second;
  long n = 0;
  for (auto _ : state) {
    // Begin and Commit name no file in the library call, so the bracket opened through first also
    // covers the add to second.
    first.Begin();
    if (!first.Add(n) || !second.Add(n)) state.SkipWithError("add failed");
    first.Commit();
    ++n;
  }
  state.SetItemsProcessed(n);
}

// Fixed iteration counts keep the benchmark library from running the function again to find one,
// which would build and prefill the files each time. The time column covers all three sides
// together; the counters tell them apart.
BENCHMARK(Find)->Name("Isam/Find")->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(Next)->Name("Isam/Next")->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(SetWalk)->Name("Isam/SetWalk")->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(InsertSingle)->Name("Isam/DurableAdd")->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(InsertGrouped)->Name("Isam/GroupedAdd1000")->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BracketOverTwoFiles)->Name("Isam/BracketOverTwoFiles")->Iterations(150);

}  // namespace
