// The local client database at the size of a busy lab: 100,000 customers
// with 2 feet each, built once, untimed; the searches of the record search
// view run against it. BM_ClientDbBuild times the build itself on fresh
// folders (groups of 1,000 customers, each with 2 feet and their foot-date
// records). The name search and the durable customer insert are paired with
// the same work done directly in SQLite on a customer table with the same
// five keys (PairedTiming.h).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "PairedTiming.h"
#include "mfc/AsciiText.h"
#include "mfc/StringFormat.h"
#include "recorddb/ClientDatabase.h"
#include "recorddb/ClientSearches.h"
#include "recorddb/Customer.h"
#include "recorddb/Foot.h"
#include "recorddb/FootDateNumber.h"
#include "recorddb/SmartByteRecordList.h"
#include "testsupport/TempDataRoot.h"
#include "workstation/scramblers/BaseBufferer.h"

namespace {

constexpr int kCustomers = 100000;
constexpr int kLastNames = 2000;  // 50 customers share each last name
constexpr int kGroup = 1000;
constexpr long kFirstInsertTime = 1700000000;

template <std::size_t N>
void Put(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(N, text.size()));
}

std::string CustomerId(int i) { return mfc::FormatString("C%07d", i); }
std::string LastName(int i) { return mfc::FormatString("Ln%04d", i % kLastNames); }

db_Client MakeClient(int i) {
  db_Client c{};
  Put(c.ID, CustomerId(i));
  Put(c.LastName, LastName(i));
  Put(c.FirstName, mfc::FormatString("Fn%d", i));
  Put(c.Phone, mfc::FormatString("555-%07d", i));
  Put(c.City, "Dover");
  return c;
}

// Customers first to first + count, each with two feet, grouped in
// transactions of kGroup customers.
void Fill(CClientDatabase& db, int first, int count, long& insertTime) {
  for (int group = first; group < first + count; group += kGroup) {
    CClientDatabase::CWriteTransaction transaction(db);
    for (int i = group; i < std::min(group + kGroup, first + count); ++i) {
      CCustomer customer(MakeClient(i));
      if (db.InsertCustomer(customer) != 0) std::abort();
      for (short side = 0; side < 2; ++side) {
        db_FootRecord f{};
        Put(f.ID, CustomerId(i));
        for (int r = 0; r < 16; ++r) {
          for (int col = 0; col < 36; ++col) f.RawData[r][col] = static_cast<uint16_t>(i + r * col);
        }
        f.WhichFoot = side;
        f.FootSize = 9;
        f.Thickness = 40;
        f.Date = static_cast<int32_t>(kFirstInsertTime - 86400);
        CFoot foot(f);
        foot.InsertComments("Generated foot with a comment and a thickness constant");
        foot.EnsureThickness(30, 50);
        CFootDateNumber date(f.Date, static_cast<int32_t>(insertTime++), CustomerId(i).c_str(), 0);
        if (db.InsertFoot(foot, date) != 0) std::abort();
      }
    }
    if (transaction.Commit() != 0) std::abort();
  }
}

// The stored customer record of customer i (323 bytes).
std::vector<uint8_t> StoredCustomer(int i) {
  CCustomer customer(MakeClient(i));
  unsigned long size = 0;
  std::unique_ptr<unsigned char[]> bytes(customer.CopyDataBuffer(size));
  return std::vector<uint8_t>(bytes.get(), bytes.get() + size);
}

// A text field as an index of the customer file keys it: upper-cased, cut at
// its first zero and padded with blanks (cutAtZero), or its bytes as stored.
std::string KeyOf(const std::vector<uint8_t>& r, size_t offset, size_t width, bool cutAtZero) {
  std::string key(reinterpret_cast<const char*>(r.data()) + offset, width);
  if (cutAtZero) {
    const size_t zero = key.find('\0');
    if (zero != std::string::npos) key.replace(zero, std::string::npos, width - zero, ' ');
  }
  return mfc::MakeUpper(key);
}

// The customer file's records and five keys directly in SQLite.
class SqliteCustomers {
 public:
  SqliteCustomers(const std::string& path, const char* settings) {
    sqlite3_open(path.c_str(), &db_);
    sqlite3_exec(db_, settings, nullptr, nullptr, nullptr);
    sqlite3_exec(db_,
                 "CREATE TABLE IF NOT EXISTS c(pos INTEGER PRIMARY KEY, body BLOB NOT NULL, id BLOB, name BLOB, phone BLOB, "
                 "zip BLOB, city BLOB); CREATE UNIQUE INDEX IF NOT EXISTS c_id ON c(id); "
                 "CREATE INDEX IF NOT EXISTS c_name ON c(name); CREATE INDEX IF NOT EXISTS c_phone ON c(phone); "
                 "CREATE INDEX IF NOT EXISTS c_zip ON c(zip); CREATE INDEX IF NOT EXISTS c_city ON c(city)",
                 nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db_, "INSERT INTO c(body, id, name, phone, zip, city) VALUES(?1, ?2, ?3, ?4, ?5, ?6)", -1,
                       &insert_, nullptr);
    sqlite3_prepare_v2(db_, "SELECT body FROM c WHERE name>=?1 AND name<?2 ORDER BY name, pos", -1, &byName_, nullptr);
  }
  ~SqliteCustomers() {
    sqlite3_finalize(insert_);
    sqlite3_finalize(byName_);
    sqlite3_close(db_);
  }
  bool Insert(const std::vector<uint8_t>& r) {
    const std::string keys[5] = {KeyOf(r, 273, 50, true), KeyOf(r, 0, 31, true) + KeyOf(r, 31, 31, true),
                                 KeyOf(r, 153, 15, false), KeyOf(r, 142, 11, false), KeyOf(r, 102, 30, false)};
    sqlite3_bind_blob(insert_, 1, r.data(), static_cast<int>(r.size()), SQLITE_STATIC);
    for (int k = 0; k < 5; ++k) {
      sqlite3_bind_blob(insert_, k + 2, keys[k].data(), static_cast<int>(keys[k].size()), SQLITE_STATIC);
    }
    const bool ok = sqlite3_step(insert_) == SQLITE_DONE;
    sqlite3_reset(insert_);
    return ok;
  }
  // Every customer whose name key begins with the prefix, each copied out.
  size_t NameSearch(const std::string& prefix, std::vector<std::vector<uint8_t>>& out) {
    std::string upper = mfc::MakeUpper(prefix), end = upper;
    end.back() = static_cast<char>(end.back() + 1);
    sqlite3_bind_blob(byName_, 1, upper.data(), static_cast<int>(upper.size()), SQLITE_STATIC);
    sqlite3_bind_blob(byName_, 2, end.data(), static_cast<int>(end.size()), SQLITE_STATIC);
    while (sqlite3_step(byName_) == SQLITE_ROW) {
      const auto* b = static_cast<const uint8_t*>(sqlite3_column_blob(byName_, 0));
      out.emplace_back(b, b + sqlite3_column_bytes(byName_, 0));
    }
    sqlite3_reset(byName_);
    return out.size();
  }
  void Exec(const char* sql) { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* byName_ = nullptr;
};

// The settings the library gives every data file (platform/isam/Store.cpp).
constexpr const char* kLibrarySettings = "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL";
constexpr const char* kWalSettings = "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL";

// The database is made inside the static's constructor, after the library's
// own statics, so that it is closed before they go at exit.
struct Built {
  Built();
  testsupport::TempDataRoot root;
  std::string folder = root.Folder("benchdb");
  std::unique_ptr<CClientDatabase> db;
  std::unique_ptr<SqliteCustomers> wal, same;
};

// Each side is closed after its build and opened again, as a workstation
// finds its files.
Built::Built() {
  db = std::make_unique<CClientDatabase>(folder.c_str(), "Zerud", new CBaseBufferer());
  long insertTime = kFirstInsertTime;
  Fill(*db, 0, kCustomers, insertTime);
  db.reset();
  db = std::make_unique<CClientDatabase>(folder.c_str(), "Zerud", new CBaseBufferer());
  for (const char* name : {"wal.db", "same.db"}) {
    SqliteCustomers raw(folder + name, kWalSettings);
    raw.Exec("BEGIN");
    for (int i = 0; i < kCustomers; ++i) raw.Insert(StoredCustomer(i));
    raw.Exec("COMMIT");
  }
  wal = std::make_unique<SqliteCustomers>(folder + "wal.db", kWalSettings);
  same = std::make_unique<SqliteCustomers>(folder + "same.db", kLibrarySettings);
}

Built& Database() {
  static Built built;
  return built;
}

// The real work of a build, repeated: a fresh database of 2,000 customers
// and 4,000 feet per iteration.
void BM_ClientDbBuild(benchmark::State& state) {
  constexpr int kBuilt = 2000;
  for (auto _ : state) {
    state.PauseTiming();
    auto root = std::make_unique<testsupport::TempDataRoot>();
    const std::string folder = root->Folder("build");
    state.ResumeTiming();
    {
      CClientDatabase db(folder.c_str(), "Zerud", new CBaseBufferer());
      long insertTime = kFirstInsertTime;
      Fill(db, 0, kBuilt, insertTime);
    }
    state.PauseTiming();
    root.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kBuilt);
  state.counters["customers"] = kBuilt;
}
BENCHMARK(BM_ClientDbBuild)->Iterations(3)->Unit(benchmark::kMillisecond);

// A name search that finds 50 customers (they share the last name) as the
// record search view runs it (customer objects), paired with the same search
// directly in SQLite, which copies out each stored record.
template <class Search>
void NameSearchPair(benchmark::State& state, Search search) {
  Built& built = Database();
  bench::PairedTiming timing;
  constexpr int kBatch = 10;
  for (auto _ : state) {
    const int first = static_cast<int>(state.iterations() * kBatch);
    auto lib = [&] {
      for (int i = first; i < first + kBatch; ++i) {
        const std::string last = mfc::MakeLower(LastName(i));
        CAllCustomerByNameSearch byName(last.c_str(), "");
        if (search(*built.db, byName) != kCustomers / kLastNames) state.SkipWithError("wrong number of customers");
      }
    };
    auto raw = [&](SqliteCustomers& customers) {
      return [&] {
        for (int i = first; i < first + kBatch; ++i) {
          std::vector<std::vector<uint8_t>> found;
          if (customers.NameSearch(LastName(i), found) != kCustomers / kLastNames) {
            state.SkipWithError("wrong number of customers");
          }
        }
      };
    };
    timing.Batch(kBatch, lib, raw(*built.wal), raw(*built.same));
  }
  timing.Report(state);
}

void BM_ClientDbNameSearch50(benchmark::State& state) {
  NameSearchPair(state, [](CClientDatabase& db, CAllCustomerByNameSearch& byName) {
    CSmartByteRecordList found;
    byName.PerformSearch(db, found);
    return found.GetCount();
  });
}
BENCHMARK(BM_ClientDbNameSearch50)->Iterations(200)->Unit(benchmark::kMillisecond);


// One durable customer insert (customer file with its five keys).
void BM_ClientDbDurableCustomerInsert(benchmark::State& state) {
  Built& built = Database();
  bench::PairedTiming timing;
  constexpr int kBatch = 20;
  static int next = kCustomers;
  for (auto _ : state) {
    const int first = next;
    next += kBatch;
    auto lib = [&] {
      for (int i = first; i < first + kBatch; ++i) {
        CCustomer customer(MakeClient(i));
        if (built.db->InsertCustomer(customer) != 0) state.SkipWithError("insert failed");
      }
    };
    auto raw = [&](SqliteCustomers& customers) {
      return [&] {
        for (int i = first; i < first + kBatch; ++i) {
          if (!customers.Insert(StoredCustomer(i))) state.SkipWithError("insert failed");
        }
      };
    };
    timing.Batch(kBatch, lib, raw(*built.wal), raw(*built.same));
  }
  timing.Report(state);
}
BENCHMARK(BM_ClientDbDurableCustomerInsert)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_ClientDbIdLookup(benchmark::State& state) {
  CClientDatabase& db = *Database().db;
  std::mt19937 random(1);
  for (auto _ : state) {
    CCustomerByIdSearch search(CustomerId(static_cast<int>(random() % kCustomers)).c_str());
    std::unique_ptr<CCustomer> customer(db.RetrieveExactCustomer(search));
    if (customer == nullptr) state.SkipWithError("customer not found");
  }
}
BENCHMARK(BM_ClientDbIdLookup)->Unit(benchmark::kMicrosecond);

void BM_ClientDbLast1000Insertions(benchmark::State& state) {
  CClientDatabase& db = *Database().db;
  const long from = kFirstInsertTime + 2L * kCustomers - 1000;
  for (auto _ : state) {
    CFootDateSearch search(from, false);
    CSmartByteRecordList found;
    search.PerformSearch(db, found);
    if (found.GetCount() != 500) state.SkipWithError("wrong number of customers");
  }
}
BENCHMARK(BM_ClientDbLast1000Insertions)->Unit(benchmark::kMillisecond);

void BM_ClientDbFootWithComponents(benchmark::State& state) {
  CClientDatabase& db = *Database().db;
  std::mt19937 random(3);
  for (auto _ : state) {
    CUniqueFootByNumIdSearch search(CustomerId(static_cast<int>(random() % kCustomers)).c_str(), 1 + random() % 2);
    std::unique_ptr<CFoot> foot(db.RetrieveExactFoot(search));
    if (foot == nullptr || foot->GetComponentList()->GetCount() != 1) state.SkipWithError("foot not read whole");
  }
}
BENCHMARK(BM_ClientDbFootWithComponents)->Unit(benchmark::kMicrosecond);

}  // namespace
