// Keyed inserts and reads of 1,254-byte records with two indexes: through our
// ISAM library, and the same work done directly in SQLite (same journal and
// sync settings) in the same run.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "isam/Isam.h"

namespace {

constexpr size_t kRecord = 1254;
constexpr int kIdLength = 50;
constexpr int kPrefill = 10000;
constexpr int kGroup = 1000;

std::string TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zvbench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern + "/";
}

// Record n: the ID text at 24 (50 bytes), a 32-bit number at 78.
std::vector<uint8_t> Record(long n) {
  std::vector<uint8_t> r(kRecord, static_cast<uint8_t>(n));
  std::memset(r.data() + 24, ' ', kIdLength);
  std::string id = "CUSTOMER";
  id += std::to_string(n);
  std::memcpy(r.data() + 24, id.data(), id.size());
  const auto number = static_cast<uint32_t>(n % 97);
  for (int i = 0; i < 4; ++i) r[78 + static_cast<size_t>(i)] = static_cast<uint8_t>(number >> (8 * i));
  return r;
}

std::vector<uint8_t> IdKey(long n) {
  std::vector<uint8_t> key(kIdLength, ' ');
  std::string id = "CUSTOMER";
  id += std::to_string(n);
  std::memcpy(key.data(), id.data(), id.size());
  return key;
}

// ---- through the library ----

class LibraryFile {
 public:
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
    file_ = d.resultFileNumber;
  }
  ~LibraryFile() {
    isam::CloseFile(file_);
    std::filesystem::remove_all(folder_);
  }
  bool Add(long n) {
    const auto r = Record(n);
    return isam::AddRecord(file_, r.data()) == 0;
  }
  bool Read(long n, uint8_t* buffer) {
    const auto key = IdKey(n);
    return isam::ReadEqual(static_cast<isam::FileNumber>(file_ + 1), key.data(), buffer) == 0;
  }
  void Begin() { isam::BeginTransaction(); }
  void Commit() { isam::CommitTransaction(); }

 private:
  isam::iseg id_{24, kIdLength, isam::kSegRaw};
  isam::iseg number_{78, 4, isam::kSegSignedInt};
  std::string folder_, path_;
  isam::FileNumber file_ = -1;
};

// ---- directly in SQLite ----

class SqliteFile {
 public:
  SqliteFile() : folder_(TempFolder()) {
    const std::string path = folder_ + "bench.db";
    sqlite3_open(path.c_str(), &db_);
    Exec("PRAGMA journal_mode=DELETE");
    Exec("PRAGMA synchronous=EXTRA");
    Exec("CREATE TABLE t(pos INTEGER PRIMARY KEY, id BLOB NOT NULL, number INTEGER NOT NULL, body BLOB NOT NULL);"
         "CREATE UNIQUE INDEX t_id ON t(id); CREATE INDEX t_number ON t(number)");
    sqlite3_prepare_v2(db_, "INSERT INTO t(id, number, body) VALUES(?1, ?2, ?3)", -1, &insert_, nullptr);
    sqlite3_prepare_v2(db_, "SELECT body FROM t WHERE id=?1", -1, &select_, nullptr);
  }
  ~SqliteFile() {
    sqlite3_finalize(insert_);
    sqlite3_finalize(select_);
    sqlite3_close(db_);
    std::filesystem::remove_all(folder_);
  }
  bool Add(long n) {
    const auto r = Record(n);
    sqlite3_bind_blob(insert_, 1, r.data() + 24, kIdLength, SQLITE_STATIC);
    sqlite3_bind_int64(insert_, 2, n % 97);
    sqlite3_bind_blob(insert_, 3, r.data(), static_cast<int>(r.size()), SQLITE_STATIC);
    const bool ok = sqlite3_step(insert_) == SQLITE_DONE;
    sqlite3_reset(insert_);
    return ok;
  }
  bool Read(long n, uint8_t* buffer) {
    const auto key = IdKey(n);
    sqlite3_bind_blob(select_, 1, key.data(), kIdLength, SQLITE_STATIC);
    const bool ok = sqlite3_step(select_) == SQLITE_ROW;
    if (ok) std::memcpy(buffer, sqlite3_column_blob(select_, 0), kRecord);
    sqlite3_reset(select_);
    return ok;
  }
  void Begin() { Exec("BEGIN IMMEDIATE"); }
  void Commit() { Exec("COMMIT"); }

 private:
  void Exec(const char* sql) { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
  std::string folder_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
};

template <class File>
void InsertSingle(benchmark::State& state) {
  File file;
  long n = 0;
  for (auto _ : state) {
    if (!file.Add(n++)) state.SkipWithError("add failed");
  }
  state.SetItemsProcessed(n);
}

template <class File>
void InsertGrouped(benchmark::State& state) {
  File file;
  long n = 0;
  for (auto _ : state) {
    file.Begin();
    for (int i = 0; i < kGroup; ++i) {
      if (!file.Add(n++)) state.SkipWithError("add failed");
    }
    file.Commit();
  }
  state.SetItemsProcessed(n);
}

template <class File>
void ReadByKey(benchmark::State& state) {
  File file;
  file.Begin();
  for (long n = 0; n < kPrefill; ++n) file.Add(n);
  file.Commit();
  std::mt19937 random(7);
  std::vector<uint8_t> buffer(kRecord);
  long reads = 0;
  for (auto _ : state) {
    if (!file.Read(static_cast<long>(random() % kPrefill), buffer.data())) state.SkipWithError("read failed");
    ++reads;
  }
  state.SetItemsProcessed(reads);
}

// One record added to each of two files in one bracket (a foot and its
// foot-date record): the two files commit as one.
void BracketOverTwoFiles(benchmark::State& state) {
  LibraryFile first, second;
  long n = 0;
  for (auto _ : state) {
    first.Begin();
    if (!first.Add(n) || !second.Add(n)) state.SkipWithError("add failed");
    first.Commit();
    ++n;
  }
  state.SetItemsProcessed(n);
}

BENCHMARK(InsertSingle<LibraryFile>)->Name("Isam/InsertSingle")->Iterations(300);
BENCHMARK(InsertSingle<SqliteFile>)->Name("Sqlite/InsertSingle")->Iterations(300);
BENCHMARK(InsertGrouped<LibraryFile>)->Name("Isam/InsertGrouped1000")->Iterations(30);
BENCHMARK(InsertGrouped<SqliteFile>)->Name("Sqlite/InsertGrouped1000")->Iterations(30);
// Long enough that the reads, not the filling, decide.
BENCHMARK(ReadByKey<LibraryFile>)->Name("Isam/ReadByKey")->MinTime(2.0);
BENCHMARK(ReadByKey<SqliteFile>)->Name("Sqlite/ReadByKey")->MinTime(2.0);
BENCHMARK(BracketOverTwoFiles)->Name("Isam/BracketOverTwoFiles")->Iterations(150);

}  // namespace
