#pragma once
// A setting record with an arbitrary variable part, for the tests: it writes
// the bytes it is given and keeps the bytes it reads.

#include <cstring>
#include <vector>

#include "configdb/SettingRecord.h"

namespace configdb_test {

class RawSetting : public CSettingRecord {
 public:
  explicit RawSetting(const char* name, std::vector<unsigned char> bytes = {}) : CSettingRecord(name), bytes_(std::move(bytes)) {}

  const std::vector<unsigned char>& Bytes() const { return bytes_; }

  unsigned char* GetVariableBuffer() override {
    auto* part = new unsigned char[bytes_.size()];
    std::memcpy(part, bytes_.data(), bytes_.size());
    return part;
  }
  long GetVariableBufferSize() const override { return static_cast<long>(bytes_.size()); }
  void CreateVariableFields(unsigned char* part, long size) override { bytes_.assign(part, part + size); }

 private:
  std::vector<unsigned char> bytes_;
};

}  // namespace configdb_test
