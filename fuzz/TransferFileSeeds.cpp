// The starting corpus of the transfer-file fuzz target: <root>/transfer_file,
// made afresh. The sample transfer file the project ships, its records in
// the plain and ".mft" forms, and a small plain file of one customer with
// one foot.

#include <memory>
#include <vector>

#include "SeedFiles.h"
#include "recorddb/RecordFixtures.h"
#include "workstation/samples/SampleRecordsFixture.h"
#include "workstation/scramblers/FileBufferer.h"

namespace {

std::vector<unsigned char> PlainFile(const CSmartByteRecordList& records) {
  unsigned long length = 0;
  std::unique_ptr<unsigned char[]> buffer(records.GetBuffer(length));
  return std::vector<unsigned char>(buffer.get(), buffer.get() + length);
}

}  // namespace

bool seeds::WriteTransferFileSeeds(const std::filesystem::path& root) {
  const std::filesystem::path folder = FreshFolder(root, "transfer_file");
  bool ok = Write(folder, "sample-records.sft", samples::SampleTransferFile());
  const std::unique_ptr<CSmartByteRecordList> sample = samples::SampleRecords();
  ok &= Write(folder, "sample-records.abt", PlainFile(*sample));
  std::vector<unsigned char> mft = PlainFile(*sample);
  CFileBuffererMFT scrambler;
  scrambler.SetKeyFromLength(mft.size());
  scrambler.Scramble(mft.data());
  ok &= Write(folder, "sample-records.mft", mft);
  CSmartByteRecordList one;
  one.AddTail(fixtures::CustomerWithFeet("Lee", "Ann", "A12", 1).release());
  ok &= Write(folder, "one-customer.abt", PlainFile(one));
  return ok;
}
