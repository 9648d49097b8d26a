// The records of the sample transfer file.

#include "workstation/samples/SampleRecordsFixture.h"

#include <cstring>

#include "recorddb/ByteImage.h"
#include "morvell/TestSyntheticFeet.h"
#include "recorddb/Customer.h"
#include "recorddb/Foot.h"
#include "recorddb/RecordFixtures.h"
#include "workstation/scramblers/FileBufferer.h"

namespace samples {
namespace {

// One row describes one customer, and both feet are built from it, so the left and right foot
// share size, sex and orthoType and differ in side, date, number and scan variant.
struct SampleCustomer {
  const char* id;
  const char* last;
  const char* first;
  short sex;   // 0 male, otherwise female
  short size;  // of both feet
  short orthoType;
  const char* style;
  const char* density;
  int32_t scanned;  // the left foot's date; the right one a minute later
};

// The scan dates lie 86,400 seconds apart, one day per row. Row order matters: it sets the order
// in the file and the scan variant each foot gets.
constexpr SampleCustomer kCustomers[] = {
    {"SMP0001", "Lindqvist", "Maren", 1, 7, 0, "Dress", "Soft", 1'710'000'000},
    {"SMP0002", "Okafor", "Tobi", 0, 10, 1, "Sport", "Firm", 1'710'086'400},
    {"SMP0003", "Brandt", "Ilse", 1, 8, 2, "Casual", "Medium", 1'710'172'800},
    {"SMP0004", "Moreau", "Jules", 0, 9, 0, "Sport", "Medium", 1'710'259'200},
};

CFoot* SampleFoot(const SampleCustomer& customer, short side, int variant) {
  const CFootScan scan = testsupport::SyntheticScan(side, customer.size, variant, customer.orthoType, 35);
  // Zeroed first so that fields not set below have a fixed value; the file made from these records
  // is compared byte for byte.
  db_FootRecord fields{};
  std::strncpy(reinterpret_cast<char*>(fields.ScanSite), "Sample clinic", 20);
  for (int i = 0; i < CFoot::kRows; ++i) {
    for (int j = 0; j < CFoot::kColumns; ++j) fields.RawData[i][j] = scan.pins[i][j];
  }
  fields.FootSize = customer.size;
  fields.WhichFoot = side;
  fields.Sex = customer.sex;
  // For the first customer the left foot (side 0) gets 1,710,000,000 and foot number 1, the right
  // foot (side 1) gets 1,710,000,060 and number 2.
  fields.Date = customer.scanned + 60 * side;
  fields.LocalFootNumber = 1 + side;
  fields.OType = customer.orthoType;
  fields.Thickness = scan.thickness;
  byteimage::SetFieldText(fields.ID, customer.id);
  return new CFoot(fields);
}

}  // namespace

std::unique_ptr<CSmartByteRecordList> SampleRecords() {
  auto records = std::make_unique<CSmartByteRecordList>();
  // Runs on across customers, from 1 and 2 for the first to 7 and 8 for the fourth, so no two feet
  // share a variant.
  int variant = 1;
  for (const SampleCustomer& sample : kCustomers) {
    db_Client fields = fixtures::ClientFields(sample.last, sample.first, sample.id);
    fields.Sex = sample.sex;
    fields.ShoeSize = sample.size;
    byteimage::SetFieldText(fields.Style, sample.style);
    byteimage::SetFieldText(fields.Density, sample.density);
    auto* customer = new CCustomer(fields);
    customer->InsertComponent(SampleFoot(sample, 0, variant++));
    customer->InsertComponent(SampleFoot(sample, 1, variant++));
    records->AddTail(customer);
  }
  return records;
}

std::vector<unsigned char> SampleTransferFile() {
  unsigned long length = 0;
  // The temporary record list is gone after this statement; the buffer outlives it and is released
  // here with delete[].
  const std::unique_ptr<unsigned char[]> buffer(SampleRecords()->GetBuffer(length));
  std::vector<unsigned char> bytes(buffer.get(), buffer.get() + length);
  CFileBufferer scrambler;
  // Scramble receives only the pointer, so the length must be given to the scrambler before it.
  scrambler.SetKeyFromLength(length);
  scrambler.Scramble(bytes.data());
  return bytes;
}

}  // namespace samples
