// Import of a legacy transfer file: a scrambled ".sft" file of 2,000
// customers with 3 feet each is read, unscrambled, decoded, given fresh
// identifiers and inserted into an empty client database, against inserting
// the same records, already in memory, directly in one write transaction of
// the same kind of database in the same run. Each iteration starts from a
// new database; making and closing it is not timed.
//
// Before a file is read it must have settled (kabrin/ArrivingFiles.h): its
// stamps are compared over kabrin::kSettleWait (300 ms) and a read lease
// is tried. BM_TransferFileImport bypasses the wait, so it times the import's
// own work (the two looks and the lease stay in); BM_TransferFileImportAsPicked
// keeps it, as an operator meets it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "kabrin/ArrivingFiles.h"
#include "mfc/StringFormat.h"
#include "recorddb/ClientDatabase.h"
#include "recorddb/Customer.h"
#include "recorddb/Foot.h"
#include "recorddb/SmartByteRecordList.h"
#include "testsupport/TempDataRoot.h"
#include "workstation/scramblers/BaseBufferer.h"
#include "workstation/scramblers/FileBufferer.h"
#include "workstation/services/DbConverter.h"

namespace {

constexpr int kCustomers = 2000;
constexpr int kFeetPerCustomer = 3;

template <std::size_t N>
void Put(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(N, text.size()));
}

std::unique_ptr<CSmartByteRecordList> MakeRecords() {
  auto records = std::make_unique<CSmartByteRecordList>();
  for (int i = 0; i < kCustomers; ++i) {
    const std::string id = mfc::FormatString("T%07d", i);
    db_Client c{};
    Put(c.ID, id);
    Put(c.LastName, mfc::FormatString("Ln%04d", i % 500));
    Put(c.FirstName, mfc::FormatString("Fn%d", i));
    Put(c.City, "Dover");
    auto* customer = new CCustomer(c);
    for (int k = 0; k < kFeetPerCustomer; ++k) {
      db_FootRecord f{};
      Put(f.ID, id);
      for (int r = 0; r < CFoot::kRows; ++r) {
        for (int col = 0; col < CFoot::kColumns; ++col) f.RawData[r][col] = static_cast<uint16_t>(i + r * col + k);
      }
      f.WhichFoot = static_cast<int16_t>(k % 2);
      f.FootSize = 9;
      f.Thickness = 40;
      f.Date = 1700000000 + i;
      auto* foot = new CFoot(f);
      foot->InsertComments("Transferred from the scanning station");
      foot->EnsureThickness(30, 50);
      customer->InsertComponent(foot);
    }
    records->AddTail(customer);
  }
  return records;
}

// The transfer file, written once, inside the static's constructor so that
// it is made after the library's own statics.
struct Prepared {
  Prepared();
  testsupport::TempDataRoot root;
  std::unique_ptr<CSmartByteRecordList> records = MakeRecords();
  std::string file = root.Folder("transfer") + "records.sft";
  unsigned long fileBytes = 0;
  int databases = 0;
};

Prepared::Prepared() {
  unsigned char* buffer = records->GetBuffer(fileBytes);
  if (buffer == nullptr) std::abort();
  CFileBufferer bufferer;
  bufferer.SetKeyFromLength(fileBytes);
  bufferer.Scramble(buffer);
  std::string folder = root.Folder("transfer");
  std::filesystem::create_directories(folder);
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(buffer), static_cast<std::streamsize>(fileBytes));
  delete[] buffer;
}

Prepared& Data() {
  static Prepared prepared;
  return prepared;
}

std::unique_ptr<CClientDatabase> NewDatabase() {
  Prepared& data = Data();
  const std::string folder = data.root.Folder(mfc::FormatString("db%d", ++data.databases));
  return std::make_unique<CClientDatabase>(folder.c_str(), "Zerud", new CBaseBufferer());
}

void TransferFileImport(benchmark::State& state) {
  Prepared& data = Data();
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<CClientDatabase> db = NewDatabase();
    state.ResumeTiming();
    CDbConverter converter;
    std::unique_ptr<CSmartByteRecordList> records(converter.ReadTransferFile(data.file.c_str(), kabrin::PathForm::kLocal));
    if (records == nullptr || converter.InsertCustomers(*records, db.get()) != kCustomers ||
        converter.GetError() != 0) {
      state.SkipWithError("import failed");
      break;
    }
    state.PauseTiming();
    if (db->GetNumberOfFootRecords() != kCustomers * kFeetPerCustomer) state.SkipWithError("feet missing");
    db.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kCustomers);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(data.fileBytes));
  state.counters["feet"] = kCustomers * kFeetPerCustomer;
}
void BM_TransferFileImport(benchmark::State& state) {
  const kabrin::CScopedSettleWait noWait([] {});
  TransferFileImport(state);
}
BENCHMARK(BM_TransferFileImport)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TransferFileImportAsPicked(benchmark::State& state) { TransferFileImport(state); }
BENCHMARK(BM_TransferFileImportAsPicked)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DirectInsertOneTransaction(benchmark::State& state) {
  CSmartByteRecordList& records = *Data().records;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<CClientDatabase> db = NewDatabase();
    state.ResumeTiming();
    {
      CClientDatabase::CWriteTransaction transaction(*db);
      for (POSITION pos = records.GetHeadPosition(); pos != nullptr;) {
        auto* customer = static_cast<CCustomer*>(records.GetNext(pos));
        if (db->InsertCustomer(*customer) != 0) state.SkipWithError("customer refused");
        CSmartByteRecordList& feet = *customer->GetComponentList();
        for (POSITION f = feet.GetHeadPosition(); f != nullptr;) {
          if (db->InsertFoot(*static_cast<CFoot*>(feet.GetNext(f))) != 0) state.SkipWithError("foot refused");
        }
      }
      if (transaction.Commit() != 0) state.SkipWithError("commit failed");
    }
    state.PauseTiming();
    db.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kCustomers);
  state.counters["feet"] = kCustomers * kFeetPerCustomer;
}
BENCHMARK(BM_DirectInsertOneTransaction)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
