#pragma once
// A foot record holding a scan, as the client database hands it back: built
// from its fields, written to its complete stored form and read from it.

#include <memory>

#include "morvell/FootBuilder.h"
#include "recorddb/Foot.h"

namespace testsupport {

inline std::unique_ptr<CFoot> StoredFoot(const CFootScan& scan) {
  db_FootRecord fields{};
  fields.WhichFoot = scan.side;
  fields.FootSize = scan.size;
  fields.OType = scan.orthoType;
  fields.Thickness = scan.thickness;
  for (int i = 0; i < CPinField::kPinsX; ++i)
    for (int j = 0; j < CPinField::kPinsY; ++j) fields.RawData[i][j] = scan.pins[i][j];
  CFoot original(fields);
  unsigned long size = 0;
  std::unique_ptr<unsigned char[]> stored(original.CopyCompleteDataBuffer(size));
  if (!stored) return nullptr;
  return std::make_unique<CFoot>(stored.get(), size, true);
}

}  // namespace testsupport
