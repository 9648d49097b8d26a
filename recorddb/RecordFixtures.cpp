/*
 * Builds sample customers and feet whose content depends only on the arguments, so the same call
 * gives the same field values each time. ClientFields and FootFields fill the plain structures,
 * FullFoot hangs the components on a foot, and CustomerWithFeet collects such feet under a
 * customer. The remaining functions turn records or lists into byte vectors, with Take copying and
 * freeing the raw arrays.
 */
#include "recorddb/RecordFixtures.h"

#include <cstring>
#include <string>

#include "recorddb/ByteImage.h"
#include "recorddb/FootComponents.h"
#include "recorddb/MillQueue.h"
#include "recorddb/ModificationRecords.h"

namespace fixtures {

db_Client ClientFields(const char* last, const char* first, const char* id) {
  // Zeroes the fields that are not set below.
  db_Client c{};
  byteimage::SetFieldText(c.LastName, last);
  byteimage::SetFieldText(c.FirstName, first);
  byteimage::SetFieldText(c.Address, "12 Harbour Road");
  byteimage::SetFieldText(c.City, "Westby");
  byteimage::SetFieldText(c.State, "WA");
  byteimage::SetFieldText(c.ZipCode, "98101");
  byteimage::SetFieldText(c.Phone, "555-0100");
  c.Sex = 1;
  c.ShoeSize = 8;
  c.Thickness = 35;
  c.D1 = -1;
  c.D4 = 4;
  byteimage::SetFieldText(c.Covering, "Leather");
  byteimage::SetFieldText(c.Density, "Medium");
  byteimage::SetFieldText(c.Style, "Sport");
  byteimage::SetFieldText(c.Operator, "lab@example.org");
  byteimage::SetFieldText(c.ID, id);
  return c;
}

db_FootRecord FootFields(const char* scanSite, const char* id, int seed) {
  db_FootRecord f{};
  // Copies at most 20 characters and pads a shorter name with zeros; a name of 20 or more would
  // get no terminator.
  std::strncpy(reinterpret_cast<char*>(f.ScanSite), scanSite, 20);
  for (int r = 0; r < CFoot::kRows; ++r) {
    // Neighbouring cells differ, so a shifted cell shows up: seed 3, row 2, column 5 gives 3000 +
    // 72 + 5 = 3077. The cast keeps the value modulo 65536.
    for (int c = 0; c < CFoot::kColumns; ++c) f.RawData[r][c] = static_cast<uint16_t>(seed * 1000 + r * 36 + c);
  }
  f.FootSize = 9;
  // Seeds 1, 2, 3 give sides 1, 0, 1, so a customer with two or more feet has both.
  f.WhichFoot = static_cast<int16_t>(seed % 2);
  f.Sex = 0;
  f.Date = 1'700'000'000 + seed;
  f.LocalFootNumber = seed;
  f.OType = 3;
  f.Thickness = 40;
  f.ToBeSent = 1;
  f.D2 = 2;
  f.D3 = 3;
  f.D4 = 4;
  byteimage::SetFieldText(f.ID, id);
  return f;
}

namespace {

// Makes a T from its words and gives it the wanted number of points; the caller owns the result.
// The third point, i = 2, is (102, -202, 0, 2), which mixes signs and tells the points apart.
template <class T, class Words>
CByteRecord* WithPoints(const Words& words, int points) {
  auto* record = new T(words);
  for (int i = 0; i < points; ++i) {
    const db_Point p{static_cast<int16_t>(100 + i), static_cast<int16_t>(-200 - i), 0, static_cast<int16_t>(i)};
    record->InsertComponent(new CdbPoint(p));
  }
  return record;
}

// The point counts run from 0 to 4, so modifications with and without components are covered. Each
// modification but the constant, which ends in 40, carries the seed as its last word, and so
// differs between feet.
void AddEveryComponent(CFoot& foot, int seed) {
  const auto w = static_cast<int16_t>(seed);
  foot.InsertComponent(WithPoints<CBump>(db_Bump{{1, 2, 3, 4, 5, 6, 7, w}}, 2));
  foot.InsertComponent(WithPoints<CPad>(db_Pad{{1, 2, 3, -5, 6, 7, 8, 9, w}}, 1));
  foot.InsertComponent(WithPoints<CConstant>(db_Constant{{0, 0, 1, 2, -32768, -32768, 0, 0, 40}}, 4));
  foot.InsertComponent(WithPoints<CSulcus>(db_Sulcus{{9, 8, 7, 6, 5, 4, 3, 2, w}}, 0));
  foot.InsertComponent(WithPoints<CPercent>(db_Percent{{10, 20, 30, 1, 50, 60, 70, 80, w}}, 3));
  foot.InsertComponent(WithPoints<CUserWedge>(db_UserWedge{{1, 1, 2, 3, 5, 8, 13, 21, 34, w}}, 1));
  foot.InsertComponent(WithPoints<CWedge>(db_Wedge{{-1, -2, -3, 4, -5, w}}, 2));
  foot.InsertComponent(WithPoints<CRamp>(db_Ramp{{6, 5, 4, 3, 2, w}}, 0));
  foot.InsertComponent(WithPoints<CHeelLift>(db_HeelLift{{7, 7, 7, 7, 7, 7, 7, 7, w}}, 1));
  foot.InsertComponent(WithPoints<CBumpLines>(db_BumpLines{{3, 1, 4, 1, 5, 9, 2, 6, w}}, 2));
  foot.InsertComponent(WithPoints<CDummy3>(db_Dummy3{{2, 7, 1, 8, 2, 8, 1, 8, w}}, 1));

  db_DataTransforms transforms{};
  transforms.Value = 1.25f;
  transforms.FirstWord = 11;
  transforms.SecondWord = -12;
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 4; ++c) {
      // Runs from -300 at the first cell to 1500 + 30 + 8 - 300 = 1238 at the last, covering both
      // signs.
      for (int k = 0; k < 9; ++k) transforms.Table[r][c][k] = static_cast<int16_t>(r * 100 + c * 10 + k - 300);
    }
  }
  foot.InsertComponent(new CDataTransforms(transforms));

  const POINT edge[] = {{10, 20}, {-30, 40}, {50, -60}};
  auto* leadingEdge = new CLeadingEdgeData(edge, 3);
  leadingEdge->SetEdgeType(2);
  leadingEdge->SetMaterialOffset(-7);
  foot.InsertComponent(leadingEdge);

  db_UDBoundary boundary{};
  byteimage::SetFieldText(boundary.Name, "Toe crest");
  // Counts bytes, not values: the six shorts below take 12, so the two must change together. The
  // last short, 3328, has 13 as its high byte, the value that also serves as tree terminator.
  boundary.Length = 12;
  foot.InsertComponent(new CUserDefinedBoundary(boundary, new short[6]{1, -2, 300, -400, 13, 3328}));

  db_MillQueue entry{};
  byteimage::SetFieldText(entry.Clinician, "Dr. Vale");
  byteimage::SetFieldText(entry.Technician, "Ono");
  byteimage::SetFieldText(entry.ID, "A12");
  entry.FootNumber = seed;
  entry.Size = 9;
  auto* queued = new CMillQueue(entry);
  queued->SetDueDate(1'700'100'000);
  foot.InsertComponent(queued);

  // Seed 1 gives 200 times the letter b; seeds 26 apart share a letter.
  foot.InsertComments(std::string(200, static_cast<char>('a' + seed % 26)).c_str());
}

}  // namespace

std::unique_ptr<CFoot> FullFoot(const char* id, int seed) {
  auto foot = std::make_unique<CFoot>(FootFields("North clinic", id, seed));
  foot->SetRemoteFootNumber(500 + seed);
  foot->SetFabInfo(70000 + seed);
  foot->SetStdValue(seed);
  AddEveryComponent(*foot, seed);
  return foot;
}

std::unique_ptr<CFoot> FootEndingWithTerminatorByte(const char* id) {
  auto foot = std::make_unique<CFoot>(FootFields("South", id, 7));
  auto* bump = new CBump(db_Bump{{1, 2, 3, 4, 5, 6, 7, 8}});
  // 3328 is 0x0D00: the point's image ends with the byte 13.
  bump->InsertComponent(new CdbPoint(db_Point{1, 2, 3, 3328}));
  foot->InsertComponent(bump);
  return foot;
}

std::unique_ptr<CCustomer> CustomerWithFeet(const char* last, const char* first, const char* id, int feet) {
  auto customer = std::make_unique<CCustomer>(ClientFields(last, first, id));
  // Seeds start at 1, so the feet get different numbers, dates and scans. Ownership of each foot
  // passes to the customer through release.
  for (int i = 0; i < feet; ++i) customer->InsertComponent(FullFoot(id, i + 1).release());
  return customer;
}

// Takes the size by reference because callers write the producing call and the size as arguments
// of one call, whose evaluation order is not fixed; a copy could be made before the size is set. A
// null array gives an empty vector.
std::vector<unsigned char> Take(unsigned char* bytes, const unsigned long& size) {
  std::vector<unsigned char> out;
  if (bytes != nullptr) out.assign(bytes, bytes + size);
  delete[] bytes;
  return out;
}

std::vector<unsigned char> TreeOf(CByteRecord& record) {
  unsigned long size = 0;
  unsigned char* bytes = record.GetCompleteBuffer(size);
  return Take(bytes, size);
}

std::vector<unsigned char> ImageOf(CByteRecord& record) {
  unsigned long size = 0;
  unsigned char* bytes = record.CopyBuffer(size);
  return Take(bytes, size);
}

std::vector<unsigned char> CustomerListBuffer() {
  CSmartByteRecordList list;
  list.AddTail(CustomerWithFeet("Lee", "Ann", "A12", 2).release());
  list.AddTail(CustomerWithFeet("Okafor", "Ben", "B7", 1).release());
  // Goes to the tail of the last customer's feet, so a data byte of 13 stands at the end of the
  // last foot, where a decoder could mistake it for the terminator.
  list.GetTail()->GetComponentList()->AddTail(FootEndingWithTerminatorByte("B7").release());
  unsigned long size = 0;
  unsigned char* bytes = list.GetBuffer(size);
  return Take(bytes, size);
}

std::vector<unsigned char> FullFootStoredForm() {
  unsigned long size = 0;
  // The foot is a temporary that is destroyed after this statement; the bytes are a separate
  // array, which Take frees.
  unsigned char* bytes = FullFoot("A12", 3)->CopyCompleteDataBuffer(size);
  return Take(bytes, size);
}

}  // namespace fixtures
