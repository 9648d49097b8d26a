/*
 * Moves the mill configuration between its struct and the 126-byte stored image, field by field at
 * fixed offsets. The stored form therefore does not depend on how the compiler pads the struct.
 * ReadImage and WriteImage mirror each other, so an offset or width changed in one has to change
 * in the other, and stored records would no longer fit.
 */
#include "configdb/MillConfRecord.h"

#include <cstring>

#include "configdb/ByteFields.h"

using namespace configdb;

CMillConfRecord::CMillConfRecord(long millType) { m_data.MillType = static_cast<int32_t>(millType); }

void CMillConfRecord::ReadImage(const unsigned char* image, db_MillConfiguration& d) const {
  d.MillType = GetI32(image + 0);
  d.Installed = GetI32(image + 4);
  d.SerialNumber = GetI32(image + 8);
  d.ModelNumber = GetI32(image + 12);
  // Two arrays side by side: Origin1 fills bytes 16 to 27 and Origin2 bytes 28 to 39.
  for (int i = 0; i < 3; ++i) {
    d.Origin1[i] = GetI32(image + 16 + 4 * i);
    d.Origin2[i] = GetI32(image + 28 + 4 * i);
  }
  d.CalPlateThickness = GetI32(image + 40);
  // The doubles start at 44, which is no multiple of 8, so they are fetched from bytes and not
  // through a cast pointer.
  for (int i = 0; i < 4; ++i) d.CalPlane[i] = GetF64(image + 44 + 8 * i);
  d.Date = GetI32(image + 76);
  d.CycleCount = GetI32(image + 80);
  for (int i = 0; i < 7; ++i) d.LoadCurve[i] = GetI16(image + 84 + 2 * i);
  d.XDelay = GetI16(image + 98);
  d.YDelay = GetI16(image + 100);
  d.ZDelay = GetI16(image + 102);
  d.StepSlice = GetI16(image + 104);
  d.PerimeterStepSlice = GetI16(image + 106);
  d.MillPositive = GetI16(image + 108);
  std::memcpy(d.HardwareId, image + 110, 16);
}

void CMillConfRecord::WriteImage(const db_MillConfiguration& d, unsigned char* image) const {
  PutI32(image + 0, d.MillType);
  PutI32(image + 4, d.Installed);
  PutI32(image + 8, d.SerialNumber);
  PutI32(image + 12, d.ModelNumber);
  for (int i = 0; i < 3; ++i) {
    PutI32(image + 16 + 4 * i, d.Origin1[i]);
    PutI32(image + 28 + 4 * i, d.Origin2[i]);
  }
  PutI32(image + 40, d.CalPlateThickness);
  for (int i = 0; i < 4; ++i) PutF64(image + 44 + 8 * i, d.CalPlane[i]);
  PutI32(image + 76, d.Date);
  PutI32(image + 80, d.CycleCount);
  for (int i = 0; i < 7; ++i) PutI16(image + 84 + 2 * i, d.LoadCurve[i]);
  PutI16(image + 98, d.XDelay);
  PutI16(image + 100, d.YDelay);
  PutI16(image + 102, d.ZDelay);
  PutI16(image + 104, d.StepSlice);
  PutI16(image + 106, d.PerimeterStepSlice);
  PutI16(image + 108, d.MillPositive);
  // Ends at 110 + 16 = 126, exactly the image size.
  std::memcpy(image + 110, d.HardwareId, 16);
}
