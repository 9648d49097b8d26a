/*
 * Checks that the mill, digitizer and site records turn their structures into fixed byte images
 * and back without loss. Known values are probed at literal offsets, which pins the stored layout
 * independently of the code that writes it. A patterned image is then loaded and written out again
 * to show that no byte is dropped or moved. The sizes 126, 1280 and 412 are also the record
 * lengths in the file schemas, so a layout change must be made there and here together.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "configdb/ByteFields.h"
#include "configdb/DigiConfRecord.h"
#include "configdb/MillConfRecord.h"
#include "configdb/SiteInfoRecord.h"

using namespace configdb;

namespace {

// GetDataBuffer hands over an array that the caller must free, so the unique_ptr holds it while
// the bytes are copied out.
std::vector<unsigned char> ImageOf(CDataRecord& record) {
  std::unique_ptr<unsigned char[]> image(record.GetDataBuffer());
  return std::vector<unsigned char>(image.get(), image.get() + record.GetBufferSize());
}

// Every byte different, so a field read from the wrong offset shows.
std::vector<unsigned char> PatternImage(std::size_t size) {
  std::vector<unsigned char> image(size);
  // Because 7 is odd, the values pass through all 256 before repeating: image[0] is 3, image[36]
  // is 255 and image[37] wraps to 6. In longer images, bytes 256 apart are equal.
  for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<unsigned char>((i * 7 + 3) & 0xFF);
  return image;
}

}  // namespace

TEST(MillConfRecord, ImageHoldsEveryFieldAtItsOffset) {
  db_MillConfiguration d;
  d.MillType = -2;
  d.Installed = 1;
  d.SerialNumber = 123456;
  d.ModelNumber = 4321;
  d.Origin1[0] = 11;
  d.Origin1[2] = -13;
  d.Origin2[1] = 22;
  d.CalPlateThickness = 250;
  d.CalPlane[2] = 1.5;
  d.Date = 1700000000;
  d.CycleCount = 77;
  d.LoadCurve[0] = 5;
  d.LoadCurve[6] = -7;
  d.XDelay = 80;
  d.YDelay = 81;
  d.ZDelay = 82;
  d.StepSlice = 3;
  d.PerimeterStepSlice = 4;
  d.MillPositive = 1;
  // The text fills all 16 bytes, so no terminator is stored and the check below compares by
  // length.
  std::memcpy(d.HardwareId, "HW-0123456789ABC", 16);

  CMillConfRecord record(d);
  EXPECT_EQ(record.GetMillType(), -2);
  EXPECT_EQ(record.GetIndex(), -1);
  std::vector<unsigned char> image = ImageOf(record);
  ASSERT_EQ(image.size(), 126u);
  EXPECT_EQ(GetI32(&image[0]), -2);
  EXPECT_EQ(GetI32(&image[8]), 123456);
  EXPECT_EQ(GetI32(&image[12]), 4321);
  EXPECT_EQ(GetI32(&image[16]), 11);
  EXPECT_EQ(GetI32(&image[24]), -13);
  EXPECT_EQ(GetI32(&image[32]), 22);
  EXPECT_EQ(GetI32(&image[40]), 250);
  // CalPlane starts at 44, so its third double lies at 44 + 2 * 8 = 60. That is no multiple of 8:
  // the image has no alignment padding.
  EXPECT_EQ(GetF64(&image[60]), 1.5);
  EXPECT_EQ(GetI32(&image[76]), 1700000000);
  EXPECT_EQ(GetI32(&image[80]), 77);
  EXPECT_EQ(GetI16(&image[84]), 5);
  EXPECT_EQ(GetI16(&image[96]), -7);
  EXPECT_EQ(GetI16(&image[98]), 80);
  EXPECT_EQ(GetI16(&image[100]), 81);
  EXPECT_EQ(GetI16(&image[102]), 82);
  EXPECT_EQ(GetI16(&image[104]), 3);
  EXPECT_EQ(GetI16(&image[106]), 4);
  EXPECT_EQ(GetI16(&image[108]), 1);
  EXPECT_EQ(std::memcmp(&image[110], "HW-0123456789ABC", 16), 0);

  // Any image comes back byte for byte, and GetData hands out the same fields.
  std::vector<unsigned char> pattern = PatternImage(126);
  CMillConfRecord fromImage(pattern.data());
  EXPECT_EQ(ImageOf(fromImage), pattern);
  db_MillConfiguration out;
  fromImage.GetData(&out);
  // Going through GetData and SetData as well catches a field that the image conversion handles
  // but the structure copy loses.
  CMillConfRecord copy;
  copy.SetData(&out);
  EXPECT_EQ(ImageOf(copy), pattern);
}

TEST(MillConfRecord, NullImageAndMillTypeConstructor) {
  std::vector<unsigned char> pattern = PatternImage(126);
  // The record starts with non-zero content, so the zeros expected below can only come from
  // MakeData(nullptr) clearing it.
  CMillConfRecord record(pattern.data());
  record.MakeData(nullptr);
  EXPECT_EQ(ImageOf(record), std::vector<unsigned char>(126, 0));

  CMillConfRecord typed(7L);
  EXPECT_EQ(typed.GetMillType(), 7);
  EXPECT_EQ(typed.GetIndex(), -1);
}

TEST(DigiConfRecord, CalibrationMatrixIsStoredColumnByColumn) {
  db_DigitizerConfiguration d;
  d.Installed = 1;
  d.SuctionTimerCount = 66;
  for (int r = 0; r < 16; ++r) {
    // With fewer than 100 columns, r * 100 + c is different for each cell, so a swapped row and
    // column cannot go unnoticed.
    for (int c = 0; c < 36; ++c) d.CalibrationData[r][c] = static_cast<uint16_t>(r * 100 + c);
  }
  std::memcpy(d.SystemOwner, "Lab", 3);
  d.Date = 42;
  CDigiConfRecord record(d);
  std::vector<unsigned char> image = ImageOf(record);
  ASSERT_EQ(image.size(), 1280u);
  EXPECT_EQ(GetI32(&image[20]), 66);
  EXPECT_EQ(GetU16(&image[24]), 0);                   // row 0, column 0
  EXPECT_EQ(GetU16(&image[26]), 100);                 // row 1, column 0
  EXPECT_EQ(GetU16(&image[24 + 2 * 16]), 1);          // row 0, column 1
  // The last cell is number 35 * 16 + 15 = 575, at byte 1174; the owner text follows directly at
  // 1176.
  EXPECT_EQ(GetU16(&image[24 + 2 * (35 * 16 + 15)]), 1535);  // row 15, column 35
  EXPECT_EQ(std::memcmp(&image[1176], "Lab", 3), 0);
  EXPECT_EQ(GetI32(&image[1276]), 42);

  // Reading transposes back; GetData copies the matrix as held.
  CDigiConfRecord back(image.data());
  db_DigitizerConfiguration out;
  back.GetData(&out);
  EXPECT_EQ(out.CalibrationData[1][0], 100);
  EXPECT_EQ(out.CalibrationData[15][35], 1535);

  std::vector<unsigned char> pattern = PatternImage(1280);
  // ImageOf takes a non-const reference, which a plain temporary cannot bind to; dereferencing the
  // unique_ptr gives an lvalue that lives until the comparison is done.
  EXPECT_EQ(ImageOf(*std::make_unique<CDigiConfRecord>(pattern.data())), pattern);
}

TEST(SiteInfoRecord, FullWidthTextsHaveNoTerminatorAndReadBackWhole) {
  db_SiteInfo site;
  std::memset(site.Email, 'e', sizeof site.Email);
  std::memcpy(site.City, "Springfield", 11);
  std::memcpy(site.ZipCode, "12345-67890", 11);
  site.BackupDate = 5;
  site.LastManufactureDate = 6;
  CSiteInfoRecord record(site);
  std::vector<unsigned char> image = ImageOf(record);
  ASSERT_EQ(image.size(), 412u);
  EXPECT_EQ(std::memcmp(&image[200], "Springfield", 11), 0);
  EXPECT_EQ(image[211], 0);
  EXPECT_EQ(std::memcmp(&image[278], "12345-67890", 11), 0);
  EXPECT_EQ(image[289], 0);  // Phone follows the full ZipCode directly
  // The length is given explicitly because the 100 bytes have no terminator, and the bytes of
  // BackupDate follow at 404.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&image[304]), 100), std::string(100, 'e'));
  EXPECT_EQ(GetI32(&image[404]), 5);
  EXPECT_EQ(GetI32(&image[408]), 6);

  CSiteInfoRecord back(image.data());
  db_SiteInfo out;
  back.GetData(&out);
  EXPECT_EQ(std::string(out.Email, sizeof out.Email), std::string(100, 'e'));
  std::vector<unsigned char> pattern = PatternImage(412);
  EXPECT_EQ(ImageOf(*std::make_unique<CSiteInfoRecord>(pattern.data())), pattern);
}
