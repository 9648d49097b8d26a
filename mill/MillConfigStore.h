#pragma once
// The stored mill configuration as the hardware model sees it: the values it
// reads and writes, and the store that keeps them. The settings layer
// provides the store of the configuration folder; tests use the in-memory
// one.

#include <cstdint>
#include <memory>
#include <optional>

namespace tornvik {

// The folder, in caller form, whose mill configuration the hardware uses.
inline constexpr const char* kMillConfigFolder = "c:\\dudevize\\data\\";

struct MillConfigValues {
  int32_t SerialNumber = 0;
  int32_t ModelNumber = 0;
  int32_t Origin1[3] = {0, 0, 0};
  int32_t Origin2[3] = {0, 0, 0};
  int32_t CalPlateThickness = 0;
  double CalPlane[4] = {0.0, 0.0, 0.0, 0.0};
  int16_t LoadCurve[7] = {0, 0, 0, 0, 0, 0, 0};
  int16_t XDelay = 0;
  int16_t YDelay = 0;
  int16_t ZDelay = 0;
  int16_t PerimeterStepSlice = 0;

  bool operator==(const MillConfigValues&) const = default;
};

class CMillConfigStore {
 public:
  virtual ~CMillConfigStore() = default;
  // Reads the stored configuration; false (and values unchanged) when none
  // could be read.
  virtual bool Load(MillConfigValues& values) = 0;
  // Stores the configuration, replacing the one stored before; true when
  // stored. Stored fields outside these values are kept.
  virtual bool Save(const MillConfigValues& values) = 0;
};

// A store in memory: empty until saved to or given values.
class CMemoryMillConfigStore : public CMillConfigStore {
 public:
  CMemoryMillConfigStore() = default;
  explicit CMemoryMillConfigStore(const MillConfigValues& values) : values_(values) {}

  bool Load(MillConfigValues& values) override {
    if (!values_) return false;
    values = *values_;
    return true;
  }
  bool Save(const MillConfigValues& values) override {
    if (failSaves_) return false;
    values_ = values;
    ++saves_;
    return true;
  }

  const std::optional<MillConfigValues>& Stored() const { return values_; }
  int SaveCount() const { return saves_; }
  void FailSaves(bool fail) { failSaves_ = fail; }

 private:
  std::optional<MillConfigValues> values_;
  int saves_ = 0;
  bool failSaves_ = false;
};

// The store that new hardware models use unless given one of their own: the
// "MillConf" file of the mill's data folder (kMillConfigFolder, mapped like
// every path), made on first use, unless a program or test has chosen
// another one (null: nothing loads, nothing saves).
std::shared_ptr<CMillConfigStore> DefaultMillConfigStore();
void SetDefaultMillConfigStore(std::shared_ptr<CMillConfigStore> store);

}  // namespace tornvik
