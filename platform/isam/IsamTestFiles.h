/*
 * Builds the file description, record bytes and search targets that tests hand to the library, and
 * reads values back out of record bytes. A Description has to outlive the calls that use its file
 * member, since that structure points into the object. Numbers are laid down and read byte by
 * byte, low byte first, so the host's byte order does not matter.
 */
#pragma once
// A small record file shared by the library's tests: 40-byte records
//   0..11  "Code"  text   unique index 1, text mode upper-cased
//   12..31 "Name"  text   index 2, duplicates, null key = all blanks
//   32..35 "Value" int32  index 3, duplicates, numeric order
//   36..39 "Group" bytes

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "isam/Isam.h"

namespace isamtest {

inline constexpr int kRecordLength = 40;

struct Description {
  // Text segments give a field number, 0 or 1 here, while the numeric one gives a byte offset, 32.
  isam::iseg code{0, 12, isam::kSegTextUpper};
  isam::iseg name{1, 20, isam::kSegText};
  isam::iseg value{32, 4, isam::kSegSignedInt};
  // Key lengths include four position bytes where duplicates are allowed: 20 + 4 = 24 and 4 + 4 =
  // 8.
  isam::iidx indexes[3] = {
      {12, 0, 0, 0, 0, 1, &code, nullptr},
      {24, 0, 1, 1, ' ', 1, &name, nullptr},
      {8, 0, 1, 0, 0, 1, &value, nullptr},
  };
  isam::DATOBJ fields[4] = {{"Code", nullptr, isam::kTypeFixedText, 12},
                            {"Name", nullptr, isam::kTypeFixedText, 20},
                            {"Value", nullptr, isam::kTypeInt32, 0},
                            {"Group", nullptr, isam::kTypeFixedText, 4}};
  std::string path;
  isam::ifil file{};

  Description(const std::string& folder, const std::string& base, bool variable, short mode = isam::kModeShared) {
    path = folder + base;
    file.name = path.c_str();
    file.dataFileNumber = -1;
    file.recordLength = kRecordLength;
    file.dataExtent = 256;
    file.dataFileMode = static_cast<short>(mode | (variable ? isam::kModeVariable : 0));
    file.numIndexes = 3;
    file.indexFileMode = 1;
    file.indexes = indexes;
    file.resultFileNumber = -1;
  }
  // A copy's pointers would still lead to the path and indexes of the source object.
  Description(const Description&) = delete;
  Description& operator=(const Description&) = delete;
};

inline std::vector<uint8_t> Record(const std::string& code, const std::string& name, int32_t value,
                                   const std::string& tail = "") {
  // The tail lands after byte 40, for variable-length records; longer codes and names are cut.
  std::vector<uint8_t> r(kRecordLength + tail.size(), 0);
  std::memcpy(r.data(), code.data(), std::min<size_t>(code.size(), 12));
  std::memcpy(r.data() + 12, name.data(), std::min<size_t>(name.size(), 20));
  for (int i = 0; i < 4; ++i) r[32 + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
  std::memcpy(r.data() + kRecordLength, tail.data(), tail.size());
  return r;
}

// A code filling all 12 bytes has no terminator, hence the bounded length.
inline std::string CodeOf(const uint8_t* r) { return std::string(reinterpret_cast<const char*>(r), strnlen(reinterpret_cast<const char*>(r), 12)); }
inline int32_t ValueOf(const uint8_t* r) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(r[32 + i]) << (8 * i);
  return static_cast<int32_t>(v);
}

// A 12-byte code target, zero filled.
inline std::vector<uint8_t> CodeTarget(const std::string& code) {
  std::vector<uint8_t> t(12, 0);
  std::memcpy(t.data(), code.data(), std::min<size_t>(code.size(), 12));
  return t;
}

}  // namespace isamtest
