// The local client database at the size of a busy lab: 100,000 customers
// with 2 feet each. The database is built once (BM_ClientDbBuild reports the
// time, grouped in transactions of 1,000 customers) and the searches of the
// record search view run against it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <string>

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

// The database is made inside the static's constructor, after the library's
// own statics, so that it is closed before they go at exit.
struct Built {
  Built();
  testsupport::TempDataRoot root;
  std::string folder = root.Folder("benchdb");
  std::unique_ptr<CClientDatabase> db;
  double buildSeconds = 0;
};

Built::Built() {
  db = std::make_unique<CClientDatabase>(folder.c_str(), "Zerud", new CBaseBufferer());
  const auto start = std::chrono::steady_clock::now();
  long insertTime = kFirstInsertTime;
  for (int group = 0; group < kCustomers; group += kGroup) {
    CClientDatabase::CWriteTransaction transaction(*db);
    for (int i = group; i < group + kGroup; ++i) {
      db_Client c{};
      Put(c.ID, CustomerId(i));
      Put(c.LastName, LastName(i));
      Put(c.FirstName, mfc::FormatString("Fn%d", i));
      Put(c.Phone, mfc::FormatString("555-%07d", i));
      Put(c.City, "Dover");
      CCustomer customer(c);
      if (db->InsertCustomer(customer) != 0) std::abort();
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
        if (db->InsertFoot(foot, date) != 0) std::abort();
      }
    }
    if (transaction.Commit() != 0) std::abort();
  }
  buildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Built& Database() {
  static Built built;
  return built;
}

void BM_ClientDbBuild(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Database().db.get());
  state.counters["build_s"] = Database().buildSeconds;
  state.counters["customers"] = kCustomers;
  state.counters["feet"] = static_cast<double>(Database().db->GetNumberOfFootRecords());
}
BENCHMARK(BM_ClientDbBuild)->Iterations(1)->Unit(benchmark::kSecond);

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

void BM_ClientDbNamePrefix50(benchmark::State& state) {
  CClientDatabase& db = *Database().db;
  std::mt19937 random(2);
  for (auto _ : state) {
    const std::string last = mfc::MakeLower(LastName(static_cast<int>(random() % kLastNames)));
    CAllCustomerByNameSearch search(last.c_str(), "");
    CSmartByteRecordList found;
    search.PerformSearch(db, found);
    if (found.GetCount() != kCustomers / kLastNames) state.SkipWithError("wrong number of customers");
  }
}
BENCHMARK(BM_ClientDbNamePrefix50)->Unit(benchmark::kMicrosecond);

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
