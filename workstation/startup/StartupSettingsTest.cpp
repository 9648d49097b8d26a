/*
 * Runs the start-up with different command lines and compares the resulting settings as one line
 * of text. The settings are singletons that cannot be loaded twice in a process, so InFreshProcess
 * forks for each start-up and brings the report back through a pipe. StartUp builds on it for
 * ApplyCommandLine, and the fallback test has its own lambda that also calls
 * SetupBoundaryMapFolder. Starts within a test share one TempDataRoot, so what one start leaves in
 * its files is seen by the next, while its memory is gone.
 */
#include "workstation/startup/StartupSettings.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "configdb/ApplicationSettings.h"
#include "engine/CNCConfig.h"
#include "kabrin/FileHelpers.h"
#include "kabrin/PathMap.h"
#include "morvell/ScaleFactorTable.h"
#include "testsupport/TempDataRoot.h"

namespace {

// The settings are process-wide and load once: each start-up runs in a
// process of its own (a fork), which reports back a line of text.
std::string InFreshProcess(const std::function<std::string()>& run) {
  int channel[2];
  if (pipe(channel) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == -1) return "no process";
  if (child == 0) {
    // The child only writes and the parent only reads, so each side closes the end it does not
    // use.
    close(channel[0]);
    const std::string report = run();
    const bool written = write(channel[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
    close(channel[1]);
    // _exit ends the child without running the test program's exit handlers or static destructors,
    // which belong to the parent. A short or failed write becomes exit code 1.
    _exit(written ? 0 : 1);
  }
  // This must come before the read loop: read reports the end of the data only once no write end
  // is open, and the parent's own copy would keep it waiting forever.
  close(channel[1]);
  std::string report;
  char buffer[512];
  // Reads to the end before waiting for the child. The other way round, a report larger than the
  // pipe's buffer would block the child in write while the parent blocks in waitpid.
  for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<size_t>(n));
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // A child killed by a signal also ends here. The text holds none of the expected fields, so the
  // caller's comparison fails with a readable reason.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the start-up process failed";
  return report;
}

// Starts up with the items and reports the folders, logon and flags, then
// what `then` reports.
std::string StartUp(const std::vector<std::string>& items,
                    const std::function<std::string()>& then = [] { return std::string(); }) {
  return InFreshProcess([&] {
    // The first entry takes the place of the program name. The pointers refer to the strings in
    // items, which outlive the call.
    std::vector<const char*> argv{"tessaran"};
    for (const std::string& item : items) argv.push_back(item.c_str());
    CCmdLine cmdLine;
    cmdLine.ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    ApplyCommandLine(cmdLine);
    CApplicationSettings& settings = CApplicationSettings::GetReference();
    CCNCConfig& config = CCNCConfig::GetReference();
    return "config=" + CCNCConfig::GetConfigFolder() + " settings=" + settings.GetConfigDirectory() +
           " bm=" + config.GetBMFolder() + " admin=" + (settings.IsAdminLoggedOn() ? "1" : "0") +
           " local=" + (config.GetUseLocalDatabase() ? "1" : "0") +
           " clientserver=" + std::to_string(settings.RetrieveIsClientServerVal()) +
           " encoded=" + (settings.GetIsVirtual() != 0 ? "1" : "0") + then();
  });
}

// The folder must end in a backslash, since the file name is appended directly. The function
// returns void because ASSERT_TRUE leaves it with a plain return.
void WriteInstallationFile(const char* folder, const char* text) {
  CString mapped = folder;
  ASSERT_TRUE(CreateDirectoryPath(mapped));
  std::ofstream(kabrin::MapPath(std::string(folder) + "installation.ini")) << text;
}

TEST(StartupSettings, TheCommandLineNamesTheFoldersAndTheBoundaryMapWins) {
  testsupport::TempDataRoot root;
  const char* kRest = " admin=0 local=0 clientserver=1 encoded=1";
  EXPECT_EQ(StartUp({}),
            std::string("config=c:\\zoruvavu\\data\\ settings=c:\\zoruvavu\\data\\ bm=c:\\zoruvavu\\data\\") + kRest);
  EXPECT_EQ(StartUp({"-STARTDB=d:\\cam"}), std::string("config=d:\\cam\\ settings=d:\\cam\\ bm=d:\\cam\\") + kRest);
  // The boundary-map item stands first here and still wins, so the order of the items on the
  // command line does not matter.
  EXPECT_EQ(StartUp({"-boundarymap=e:\\maps", "/startdb=d:\\cam"}),
            std::string("config=d:\\cam\\ settings=d:\\cam\\ bm=e:\\maps\\") + kRest);
  EXPECT_EQ(StartUp({"-localdb"}),
            "config=c:\\zoruvavu\\data\\ settings=c:\\zoruvavu\\data\\ bm=c:\\zoruvavu\\data\\ admin=0 local=1 "
            "clientserver=1 encoded=1");
}

// Four starts on one data root: the flag is set but not saved, found clear, set and saved, then
// found set without the switch.
TEST(StartupSettings, LocalDbSetsTheFlagThatTheNextSaveStores) {
  testsupport::TempDataRoot root;
  const auto save = [] { return std::string(CCNCConfig::GetReference().Save() ? " saved" : " not saved"); };
  EXPECT_NE(StartUp({"-localdb"}).find(" local=1 "), std::string::npos);
  EXPECT_NE(StartUp({}).find(" local=0 "), std::string::npos) << "the start-up alone stores nothing";
  EXPECT_NE(StartUp({"-localdb"}, save).find(" local=1 clientserver=1 encoded=1 saved"), std::string::npos);
  EXPECT_NE(StartUp({}).find(" local=1 "), std::string::npos) << "saved with the rest, it stays";
}

TEST(StartupSettings, OnlyTheStoredLogonLogsTheAdministratorOn) {
  testsupport::TempDataRoot root;
  // Without an installed password no logon matches, not even an empty one.
  EXPECT_NE(StartUp({"-log="}).find(" admin=0 "), std::string::npos);
  WriteInstallationFile("c:\\zoruvavu\\data\\", "DefaultPassword=Opal-7\n");
  EXPECT_NE(StartUp({"-log=Opal-7"}).find(" admin=1 "), std::string::npos);
  // One value differs in case, one is longer, one is shorter and one has a leading blank, so a
  // comparison that ignores case, trims or accepts a prefix would be caught.
  for (const char* wrong : {"-log=opal-7", "-log=Opal-77", "-log=Opal", "-log= Opal-7"}) {
    const std::string report = StartUp({wrong});
    EXPECT_NE(report.find(" admin=0 "), std::string::npos) << wrong;
    EXPECT_NE(report.find("config=c:\\zoruvavu\\data\\ "), std::string::npos) << wrong;  // nothing else changes
  }
}

TEST(StartupSettings, TheBoundaryMapFolderFallsBackToTheDefaultForTheCheckOnly) {
  testsupport::TempDataRoot root;
  // The report reads: found or missing with the table's folder, the message, the configured
  // boundary-map folder, and whether the table has a database, parted by bars.
  const auto check = [](std::vector<std::string> items) {
    return InFreshProcess([items] {
      std::vector<const char*> argv{"tessaran"};
      for (const std::string& item : items) argv.push_back(item.c_str());
      CCmdLine cmdLine;
      cmdLine.ParseCommandLine(static_cast<int>(argv.size()), argv.data());
      ApplyCommandLine(cmdLine);
      CString message;
      const bool found = SetupBoundaryMapFolder(message);
      return std::string(found ? "found " : "missing ") + CScaleFactorTable::GetRef().GetDatabaseDirectory() + "|" +
             message + "|" + CCNCConfig::GetReference().GetBMFolder() +
             (CScaleFactorTable::GetRef().UseDatabase() ? "|insoles" : "|no insoles");
    });
  };
  // Neither the folder nor the default exists (a file stands where the
  // default folder would be made): the message; nothing is handed over.
  const std::string blocker = kabrin::MapPath("c:\\zoruvavu");
  // The parent folder has to exist, or the stream below could not create the blocking file.
  std::filesystem::create_directories(std::filesystem::path(blocker).parent_path());
  std::ofstream(blocker) << "not a folder";
  EXPECT_EQ(check({"-boundarymap=e:\\maps"}),
            "missing |Directory 'c:\\zoruvavu\\data\\' does not exist|e:\\maps\\|no insoles");

  // The start-up makes the default folder (its import folders lie below it)
  // and the insole database the folder lacks.
  std::filesystem::remove(blocker);
  EXPECT_EQ(check({"-boundarymap=e:\\maps"}), "found c:\\zoruvavu\\data\\||e:\\maps\\|insoles");

  // Once the configured folder exists it passes the first check and the default is not used.
  CString folder = "e:\\maps\\";
  ASSERT_TRUE(CreateDirectoryPath(folder));
  EXPECT_EQ(check({"-boundarymap=e:\\maps"}), "found e:\\maps\\||e:\\maps\\|insoles");
}

}  // namespace
