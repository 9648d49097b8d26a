#pragma once
// An owning map from a text key to an array of 32-bit integers; emptying or
// destroying it deletes every array. The record search keeps the foot
// numbers chosen per customer in one.

#include <cstdint>
#include <vector>

#include "containers/SmartStringToPtrMap.h"

using CLongArray = std::vector<int32_t>;

class CSmartMapStringToLongArray : public CSmartStringToPtrMap<CLongArray> {
 public:
  CSmartMapStringToLongArray() : CSmartStringToPtrMap<CLongArray>(10, true) {}
  ~CSmartMapStringToLongArray() override = default;
};
