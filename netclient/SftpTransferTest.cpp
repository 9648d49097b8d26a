// The SFTP side of the transfer facade against OpenSSH's sshd, started by
// the test on 127.0.0.1 with a host key of its own.

#include <utime.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "netclient/FtpTransfer.h"
#include "netclient/testservers/TestFileServers.h"
#include "testsupport/TempDataRoot.h"

namespace {

using corvane_test::ReadTestFile;
using corvane_test::WriteTestFile;

class SftpTransfer : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server_.Start()) << server_.Failure(); }

  // An SFTP transfer that trusts the server's key.
  bool Open(CFtpTransfer& transfer, const std::string& password) {
    transfer.SetKnownHostsFile(server_.KnownHostsFile().c_str());
    return transfer.OpenConnection(server_.Host().c_str(), server_.User().c_str(), password.c_str());
  }

  testsupport::TempDataRoot root_;
  corvane_test::TestSftpServer server_;
};

TEST_F(SftpTransfer, OpensWithTheRightPasswordOnly) {
  CFtpTransfer wrong("", true);
  EXPECT_FALSE(Open(wrong, "wrong-secret"));
  EXPECT_FALSE(wrong.IsConnected());
  EXPECT_FALSE(wrong.GetErrorString().empty());
  EXPECT_EQ(wrong.GetErrorString().find("wrong-secret"), CString::npos) << wrong.GetErrorString();

  CFtpTransfer right("", true);
  EXPECT_TRUE(Open(right, server_.Password())) << right.GetErrorString();
  EXPECT_TRUE(right.IsConnected());
  right.CloseConnection();
  EXPECT_FALSE(right.IsConnected());
  CStringArray names;
  EXPECT_FALSE(right.RetrieveDirListing(names));
}

TEST_F(SftpTransfer, UnknownOrChangedHostKeyIsRefused) {
  struct Case {
    const char* name;
    std::string knownHosts;
    const char* says;
  };
  const std::string other = server_.MakeOtherKey();
  WriteTestFile(server_.Folder() + "empty_known_hosts", "");
  const Case cases[] = {
      {"unknown", server_.Folder() + "empty_known_hosts", "is not in the known-hosts file"},
      {"missing file", server_.Folder() + "no_such_file", "is not in the known-hosts file"},
      {"changed", server_.WriteKnownHosts("changed_known_hosts", other), "differs from the one in the known-hosts file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CFtpTransfer transfer("", true);
    transfer.SetKnownHostsFile(c.knownHosts.c_str());
    EXPECT_FALSE(transfer.OpenConnection(server_.Host().c_str(), server_.User().c_str(), server_.Password().c_str()));
    EXPECT_FALSE(transfer.IsConnected());
    EXPECT_NE(transfer.GetErrorString().find(c.says), CString::npos) << transfer.GetErrorString();
  }
}

TEST_F(SftpTransfer, ListFindGetSendAndRemove) {
  WriteTestFile(server_.Files() + "Report.TXT", "report\n");
  WriteTestFile(server_.Files() + "data.bin", std::string("\0\1\2\r\n\3", 6));
  utimbuf fixed{1700000000, 1700000000};
  utime((server_.Files() + "Report.TXT").c_str(), &fixed);

  CFtpTransfer transfer("", true);
  ASSERT_TRUE(Open(transfer, server_.Password())) << transfer.GetErrorString();

  CStringArray names;
  ASSERT_TRUE(transfer.RetrieveDirListing(names)) << transfer.GetErrorString();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (CStringArray{"Report.TXT", "data.bin"}));
  CFtpFileStructArray files;
  ASSERT_TRUE(transfer.RetrieveDirListing(files));
  ASSERT_EQ(files.size(), 2u);
  const auto dated = std::find_if(files.begin(), files.end(),
                                  [&](const ftp_file_struct& file) { return file.name == "Report.TXT"; });
  ASSERT_NE(dated, files.end());
  EXPECT_EQ(dated->lastWrite, 1700000000);

  // The search ignores letter case.
  EXPECT_TRUE(transfer.FindFile("report.txt"));
  EXPECT_FALSE(transfer.FindFile("absent.txt"));

  const std::string local = root_.Path() + "/c/in/data.bin";
  std::filesystem::create_directories(root_.Path() + "/c/in");
  EXPECT_TRUE(transfer.GetFile("data.bin", "c:\\in\\data.bin")) << transfer.GetErrorString();
  EXPECT_EQ(ReadTestFile(local), std::string("\0\1\2\r\n\3", 6));
  WriteTestFile(local, "mine");
  EXPECT_FALSE(transfer.GetFile("Report.TXT", "c:\\in\\data.bin"));
  EXPECT_EQ(ReadTestFile(local), "mine");
  EXPECT_FALSE(transfer.GetFile("missing.txt", "c:\\in\\missing.txt"));
  EXPECT_FALSE(std::filesystem::exists(root_.Path() + "/c/in/missing.txt"));

  WriteTestFile(root_.Path() + "/c/in/up load.dat", std::string(300000, 'u'));
  EXPECT_TRUE(transfer.SendFile("c:\\in\\up load.dat", "up load.dat", 0)) << transfer.GetErrorString();
  EXPECT_EQ(ReadTestFile(server_.Files() + "up load.dat"), std::string(300000, 'u'));

  EXPECT_TRUE(transfer.RemoveFile("up load.dat")) << transfer.GetErrorString();
  EXPECT_FALSE(std::filesystem::exists(server_.Files() + "up load.dat"));
  EXPECT_FALSE(transfer.RemoveFile("up load.dat"));
  EXPECT_FALSE(transfer.GetErrorString().empty());
}

}  // namespace
