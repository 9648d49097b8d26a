// Writes the starting corpus of the fuzz targets from the test fixtures:
//   write_fuzz_seeds <folder>
// makes <folder>/record_list, <folder>/foot_stored_form,
// <folder>/buffer_report, the reply parsers' and the transfer file's folders
// afresh.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SeedFiles.h"
#include "recorddb/BufferReport.h"
#include "recorddb/RecordFixtures.h"

namespace fs = std::filesystem;
using seeds::FreshFolder;
using seeds::Write;

namespace {

// The encoded bytes are added with no separator or count, so a reader has to find the end of each
// report from the report itself.
void AppendReport(std::vector<unsigned char>& out, CBufferReport& report) {
  const std::vector<unsigned char> bytes = fixtures::Take(report.GetBuffer(), static_cast<unsigned long>(report.GetBufferSize()));
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// Reports stored back to back: each kind alone and all three in one buffer.
bool WriteReportSeeds(const fs::path& folder) {
  char comment[] = {'h', 'e', 'l', 'l', 'o'};
  db_ClientFootInfo info{};
  std::snprintf(info.first, sizeof info.first, "Oak");
  std::snprintf(info.last, sizeof info.last, "Elm");
  std::snprintf(info.id, sizeof info.id, "ELM01");
  info.commentLength = sizeof comment;
  info.comment = comment;
  // Both client reports start from the same info, so their seeds differ by the report kind and by
  // the style and scan site set on the extended one.
  CClientFootReport plain(info);
  CClientFootReportEx extended(info);
  extended.SetStyle("Sport");
  extended.SetScanSite("SITE");
  db_FootStatus status{};
  std::snprintf(status.id, sizeof status.id, "ELM01");
  status.footFlag = 90;
  // Six blanks and ten digits make exactly 16 characters, copied without a closing zero. A
  // formatted print would need room for a 17th.
  std::memcpy(status.dateText, "      1700000000", 16);
  CFootStatusReport statusReport(status);

  bool ok = true;
  std::vector<unsigned char> all;
  // The order of this list is also the order of the reports inside three_reports.
  for (CBufferReport* report : std::initializer_list<CBufferReport*>{&plain, &extended, &statusReport}) {
    std::vector<unsigned char> one;
    AppendReport(one, *report);
    // The type id keeps the file names apart. Two reports with the same id would share a name, and
    // the later one would overwrite the earlier.
    ok &= Write(folder, "report_" + std::to_string(report->GetTypeId()), one);
    AppendReport(all, *report);
  }
  ok &= Write(folder, "three_reports", all);
  return ok;
}

}  // namespace

// The exit code is 2 for a wrong argument count, 1 if some seed could not be written and 0
// otherwise. Each seed folder is emptied before it is filled, so files added to one by hand are
// lost on the next run.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const fs::path root = argv[1];
  bool ok = true;

  const fs::path lists = FreshFolder(root, "record_list");
  ok &= Write(lists, "customer_list", fixtures::CustomerListBuffer());
  auto customer = fixtures::CustomerWithFeet("Lee", "Ann", "A12", 1);
  ok &= Write(lists, "customer_tree", fixtures::TreeOf(*customer));
  // This pointer comes from the customer's own component list, so the customer has to stay alive
  // until the last use of the foot below.
  auto* foot = customer->GetComponentList()->GetHead();
  ok &= Write(lists, "foot_tree", fixtures::TreeOf(*foot));
  // One index runs through both lists. If the first holds three components, the secondary list
  // starts at component_3 and overwrites nothing.
  int index = 0;
  for (CSmartByteRecordList* components : {foot->GetComponentList(), foot->GetSecondaryList()}) {
    for (POSITION pos = components->GetHeadPosition(); pos != nullptr;) {
      ok &= Write(lists, "component_" + std::to_string(index++), fixtures::TreeOf(*components->GetNext(pos)));
    }
  }
  // The remote service's form: one extra byte after the customer image.
  auto server = fixtures::ImageOf(*customer);
  // The added zero stands between the customer image and the foot tree, and a byte of 13 closes
  // the whole.
  server.push_back(0);
  const auto footTree = fixtures::TreeOf(*foot);
  server.insert(server.end(), footTree.begin(), footTree.end());
  server.push_back(13);
  ok &= Write(lists, "server_form", server);

  const fs::path feet = FreshFolder(root, "foot_stored_form");
  ok &= Write(feet, "full_foot", fixtures::FullFootStoredForm());
  unsigned long size = 0;
  // The copy is made in a statement of its own because it also fills in size. Inside the call to
  // Take, the order in which the two arguments are evaluated would not be fixed.
  unsigned char* bytes = fixtures::FootEndingWithTerminatorByte("B7")->CopyCompleteDataBuffer(size);
  ok &= Write(feet, "foot_ending_with_13", fixtures::Take(bytes, size));
  // This foot has its fields set but gets no components here, the opposite case to full_foot.
  CFoot empty(fixtures::FootFields("Site", "C3", 2));
  bytes = empty.CopyCompleteDataBuffer(size);
  ok &= Write(feet, "empty_foot", fixtures::Take(bytes, size));

  ok &= WriteReportSeeds(FreshFolder(root, "buffer_report"));
  ok &= seeds::WriteReplySeeds(root);
  ok &= seeds::WriteTransferFileSeeds(root);
  ok &= seeds::WriteSettingsTextSeeds(root);
  ok &= seeds::WriteGCodeSeeds(root);

  // A single message covers all the seeds and does not name the file that failed. Seeds written
  // before or after the failure stay on disk.
  if (!ok) std::fprintf(stderr, "could not write the seeds below %s\n", argv[1]);
  return ok ? 0 : 1;
}
