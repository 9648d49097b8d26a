// A program that creates the library's process-wide objects in a chosen
// order and reports, while the process ends, what is still alive at each
// point: functions registered with atexit between two creations run between
// the destructions of the objects made before and after them.
//
//   ledgrin_exit_probe all        settings, preform table, foot flags, transfer log
//   ledgrin_exit_probe log-first  the transfer log alone (it asks for the settings)
//   ledgrin_exit_probe settings   the settings alone
//
// The data root comes from the environment; the configuration folder must exist.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "configdb/ApplicationSettings.h"
#include "configdb/PreformCatalogue.h"
#include "configdb/TestVirtualStr.h"
#include "configdb/TransferLog.h"
#include "isam/Isam.h"
#include "kabrin/FileHelpers.h"
#include "recorddb/FootFlag.h"

namespace {

constexpr const char* kFolder = "c:\\dudevize\\data\\";

void Say(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

// "open" while another handle of the process holds the pair, "closed" when an
// exclusive open succeeds, else the library's error.
std::string PairState(const char* baseName) {
  const std::string name = std::string(kFolder) + baseName + ".dtd";
  const isam::FileNumber number = isam::OpenFileByName(-1, name.c_str(), 128);
  if (number >= 0) {
    isam::CloseFile(number);
    return "closed";
  }
  return isam::LastFileError() == isam::kFileLocked ? "open" : "error " + std::to_string(isam::LastFileError());
}

std::string IsamState() {
  isam::OpenFileByName(-1, "c:\\dudevize\\data\\no such file.dtd", 129);
  return isam::LastFileError() == isam::kNotStarted ? "stopped" : "running";
}

std::string Pairs() {
  return "log=" + PairState(CTransferRecordFile::FILENAME) + " preform=" + PairState(CPreformSKURecordFile::FILENAME);
}

std::string Files() {
  const auto exists = [](const char* base) {
    return FileExists((std::string(kFolder) + base + ".dtd").c_str()) ? "1" : "0";
  };
  return std::string("log-file=") + exists(CTransferRecordFile::FILENAME) +
         " preform-file=" + exists(CPreformSKURecordFile::FILENAME);
}

// Reports from the settings' destructor, which deletes its encoder.
class CReportingVirtualStr : public configdb_test::TestVirtualStr {
 public:
  ~CReportingVirtualStr() override { Say("settings destroyed: " + Pairs() + " isam=" + IsamState()); }
};

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  IsamState();  // the ISAM library's own state outlives everything below
  std::atexit([] { Say("at last: isam=" + IsamState() + " " + Files()); });
  Say("before: " + Files());

  if (mode == "all") {
    CApplicationSettings& settings = CApplicationSettings::GetReference();
    Say("config=" + settings.GetConfigDirectory());
    settings.InstallVS(new CReportingVirtualStr);
    std::atexit([] { Say("after the settings: " + Pairs() + " isam=" + IsamState()); });
    CPreformTable& table = CPreformTable::GetReference();
    std::unique_ptr<CDataRecord> app(CPreformTable::GetReference().RetrieveAppSKU());
    Say("preform table: same=" + std::to_string(&table == &CPreformTable::GetReference()) +
        " records=" + std::to_string(table.GetNumberOfRecords()) +
        " application SKU=" + std::to_string(app ? static_cast<CPreformData&>(*app).GetSKUType() : -1));
    std::atexit([] { Say("after the preform table: " + Pairs()); });
    CFootFlag& flags = CFootFlag::GetRef();
    Say("foot flags: same=" + std::to_string(&flags == &CFootFlag::GetRef()) + " states=" +
        std::to_string(flags.GetNum()));
    CTransferLogDatabase::GetReference();
    std::atexit([] { Say("after the transfer log: " + Pairs()); });
  } else if (mode == "log-first") {
    CTransferLogDatabase::GetReference();
    CApplicationSettings::GetReference().InstallVS(new CReportingVirtualStr);
    std::atexit([] { Say("after the transfer log: " + Pairs()); });
  } else if (mode == "settings") {
    CApplicationSettings::GetReference().InstallVS(new CReportingVirtualStr);
  } else {
    Say("unknown mode");
    return 2;
  }
  Say("created: " + Files());
  return 0;
}
