// Loading and saving the application settings in a temporary folder.

#include <benchmark/benchmark.h>

#include "configdb/ApplicationSettings.h"
#include "configdb/ConfigDatabase.h"
#include "configdb/ListedSettings.h"
#include "testsupport/TempDataRoot.h"

namespace {

constexpr const char* kFolder = "c:\\zoruvavu\\data\\";

// Takes the folder as an argument, so each benchmark can make and destroy settings objects of its
// own instead of using the shared GetReference() one.
class BenchSettings : public CApplicationSettings {
 public:
  explicit BenchSettings(const char* folder) : CApplicationSettings(folder) {}
};

void BM_LoadSettings(benchmark::State& state) {
  testsupport::TempDataRoot root;
  // Saved once through a temporary, outside the timed loop, so the loads come after a save in the
  // fresh root.
  BenchSettings(kFolder).SaveBounds();
  for (auto _ : state) {
    BenchSettings settings(kFolder);
    benchmark::DoNotOptimize(settings.WereFound());
  }
}
BENCHMARK(BM_LoadSettings)->Unit(benchmark::kMillisecond);

void BM_SaveBounds(benchmark::State& state) {
  // Declared before the settings so that it is destroyed after them.
  testsupport::TempDataRoot root;
  BenchSettings settings(kFolder);
  for (auto _ : state) benchmark::DoNotOptimize(settings.SaveBounds());
}
BENCHMARK(BM_SaveBounds)->Unit(benchmark::kMillisecond);

void BM_RetrieveListedSetting(benchmark::State& state) {
  testsupport::TempDataRoot root;
  // Ten items of 200 characters, 2,000 characters in all, inserted once before timing.
  CStringArray items(10, std::string(200, 'x'));
  CListedSettings record("SWEEPFOLDERLIST", items, 260);
  CApplicationConfigDatabase db(kFolder);
  db.InsertSetting(record);
  for (auto _ : state) {
    // A new empty array for each pass, so no pass starts with the previous one's items; making and
    // freeing it is timed too.
    CStringArray back;
    CListedSettings reader("SWEEPFOLDERLIST", back, 260);
    benchmark::DoNotOptimize(db.RetrieveSetting(reader));
  }
}
BENCHMARK(BM_RetrieveListedSetting);

}  // namespace
