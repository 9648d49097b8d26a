/*
 * Converts the digitizer configuration between its structure and the 1280-byte stored image.
 * ReadImage and WriteImage mirror each other and share the offsets below, so a layout change has
 * to be made in both and in the field table of CDigitizerConfigFile.
 */
#include "configdb/DigiConfRecord.h"

#include <cstring>

#include "configdb/ByteFields.h"

using namespace configdb;

namespace {
constexpr int kMatrixOffset = 24;
// 24 + 2 * 16 * 36 = 1176, which puts the date at 1276.
constexpr int kOwnerOffset = kMatrixOffset + 2 * db_DigitizerConfiguration::kRows * db_DigitizerConfiguration::kColumns;
constexpr int kDateOffset = kOwnerOffset + 100;
}  // namespace

void CDigiConfRecord::ReadImage(const unsigned char* image, db_DigitizerConfiguration& d) const {
  d.Installed = GetI32(image + 0);
  d.SerialNumber = GetI32(image + 4);
  d.ModelNumber = GetI32(image + 8);
  d.BottomCount = GetI32(image + 12);
  d.LockTimerCount = GetI32(image + 16);
  d.SuctionTimerCount = GetI32(image + 20);
  for (int c = 0; c < d.kColumns; ++c) {
    // The row runs fastest in the image: [1][0] is read from byte 26, [0][1] from 24 + 2 * 16 =
    // 56.
    for (int r = 0; r < d.kRows; ++r) d.CalibrationData[r][c] = GetU16(image + kMatrixOffset + 2 * (c * d.kRows + r));
  }
  std::memcpy(d.SystemOwner, image + kOwnerOffset, sizeof d.SystemOwner);
  d.Date = GetI32(image + kDateOffset);
}

void CDigiConfRecord::WriteImage(const db_DigitizerConfiguration& d, unsigned char* image) const {
  PutI32(image + 0, d.Installed);
  PutI32(image + 4, d.SerialNumber);
  PutI32(image + 8, d.ModelNumber);
  PutI32(image + 12, d.BottomCount);
  PutI32(image + 16, d.LockTimerCount);
  PutI32(image + 20, d.SuctionTimerCount);
  for (int c = 0; c < d.kColumns; ++c) {
    for (int r = 0; r < d.kRows; ++r) PutU16(image + kMatrixOffset + 2 * (c * d.kRows + r), d.CalibrationData[r][c]);
  }
  std::memcpy(image + kOwnerOffset, d.SystemOwner, sizeof d.SystemOwner);
  PutI32(image + kDateOffset, d.Date);
}
