/*
 * Checks how command-line items become settings, switch text and restart arguments. Both tests go
 * through one helper that builds an argument array and returns the parsed object, so no state
 * passes between cases. The first test runs a table of item lists against the expected fields; the
 * second looks at the arguments meant for a restarted instance.
 */
#include "workstation/startup/CmdLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Entry 0 stands for the program name, which the parser skips. The array only borrows the strings'
// characters, so the items must outlive the parse, as they do within this call.
CCmdLine Parse(const std::vector<std::string>& items) {
  std::vector<const char*> argv{"tessaran"};
  for (const std::string& item : items) argv.push_back(item.c_str());
  CCmdLine cmdLine;
  cmdLine.ParseCommandLine(static_cast<int>(argv.size()), argv.data());
  return cmdLine;
}

// Each row gives the items and all five expected results, so a switch that disturbs another's
// field shows up. In the row of ignored items, "-" becomes an empty text once its sign is removed
// and is shorter than any prefix.
TEST(CmdLine, SwitchesAreTakenByPrefixWithoutRegardToCase) {
  struct Case {
    std::vector<std::string> items;
    const char* startFolder;
    const char* boundaryMap;
    const char* log;
    bool localDb;
    const char* switchText;
  };
  const char* kDefault = "c:\\zoruvavu\\data\\";
  const Case cases[] = {
      {{}, kDefault, "", "", false, ""},
      {{"-STARTDB=d:\\cam"}, "d:\\cam", "", "", false, " -startdb=d:\\cam"},
      {{"/startdb=d:\\cam"}, "d:\\cam", "", "", false, " -startdb=d:\\cam"},
      {{"-localdb", "-startdb=x"}, "x", "", "", true, " -localdb -startdb=x"},
      {{"-LocalDB=1"}, kDefault, "", "", true, " -localdb"},
      {{"/localdbx"}, kDefault, "", "", true, " -localdb"},
      {{"-boundarymap=e:\\maps", "-startdb=d:\\cam"}, "d:\\cam", "e:\\maps", "", false,
       " -boundarymap=e:\\maps -startdb=d:\\cam"},
      {{"-startdb="}, kDefault, "", "", false, ""},  // an empty value changes nothing
      {{"-startdb=a", "-startdb=b"}, "b", "", "", false, " -startdb=a -startdb=b"},
      {{"-Log=Opal-7"}, kDefault, "", "Opal-7", false, " -log=Opal-7"},
      {{"notes.txt", "-print", "/p", "-", ""}, kDefault, "", "", false, ""},
      {{"startdb=f:\\plain"}, "f:\\plain", "", "", false, " -startdb=f:\\plain"},
  };
  for (const Case& c : cases) {
    const CCmdLine cmdLine = Parse(c.items);
    std::string label;
    // Brackets keep an empty item visible in a failure message, as "[]".
    for (const std::string& item : c.items) label += "[" + item + "]";
    EXPECT_EQ(cmdLine.m_sStartFolder, c.startFolder) << label;
    EXPECT_EQ(cmdLine.m_sBoundaryMapFolder, c.boundaryMap) << label;
    EXPECT_EQ(cmdLine.m_sLogValue, c.log) << label;
    EXPECT_EQ(cmdLine.m_bUseLocalDb, c.localDb) << label;
    EXPECT_EQ(cmdLine.m_sSwitchText, c.switchText) << label;
  }
}

TEST(CmdLine, RestartArgumentsAreWholeSwitchesWithoutTheLogon) {
  // Over 300 characters with blanks inside and a backslash at the end: cutting or splitting the
  // argument would make the comparison fail.
  const std::string longFolder = "c:\\Lab Data\\" + std::string(300, 'f') + "\\with blanks\\";
  const CCmdLine cmdLine = Parse({"-log=Opal-7", "-startdb=" + longFolder, "/LOCALDB", "-boundarymap=e:\\my maps"});
  // The order is that of the items, "/LOCALDB" appears in its rewritten form, and the logon is
  // absent although it came first.
  const std::vector<CString> expected{"-startdb=" + longFolder, "-localdb", "-boundarymap=e:\\my maps"};
  EXPECT_EQ(cmdLine.m_restartArguments, expected);
  EXPECT_EQ(Parse({}).m_restartArguments, std::vector<CString>{});
}

}  // namespace
