// The FTP side of the transfer facade against a real FTP server that the
// test starts on 127.0.0.1.

#include <sys/stat.h>
#include <utime.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "configdb/ApplicationSettings.h"
#include "netclient/FtpTransfer.h"
#include "netclient/testservers/TestFileServers.h"
#include "testsupport/TempDataRoot.h"

namespace {

using corvane_test::ReadTestFile;
using corvane_test::WriteTestFile;

// Each test gets its own server and data root, so files written by one are not seen by another.
// Members are destroyed in reverse order, so the server goes before the data root.
class FtpTransfer : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so a server that did not start is
    // reported once, with its reason.
    ASSERT_TRUE(server_.Start()) << server_.Failure();
    // libcurl honours proxy variables of the environment; this keeps the loopback connection
    // direct on machines that set one.
    setenv("no_proxy", "127.0.0.1", 1);
  }

  bool Open(CFtpTransfer& transfer) {
    return transfer.OpenConnection(server_.Host().c_str(), server_.User().c_str(), server_.Password().c_str());
  }

  testsupport::TempDataRoot root_;
  corvane_test::TestFtpServer server_;
};

// The same object fails first and then succeeds, which shows that a refused login does not block a
// later one.
TEST_F(FtpTransfer, OpensWithTheRightPasswordOnly) {
  CFtpTransfer transfer;
  EXPECT_FALSE(transfer.OpenConnection(server_.Host().c_str(), server_.User().c_str(), "wrong-secret"));
  EXPECT_FALSE(transfer.IsConnected());
  const CString error = transfer.GetErrorString();
  EXPECT_FALSE(error.empty());
  // The message may describe the refusal but must not repeat the password that was tried.
  EXPECT_EQ(error.find("wrong-secret"), CString::npos) << error;
  EXPECT_EQ(error.find('\n'), CString::npos);

  EXPECT_TRUE(Open(transfer)) << transfer.GetErrorString();
  EXPECT_TRUE(transfer.IsConnected());
  // The text of the refused login must be gone, because OpenConnection empties it before trying.
  EXPECT_TRUE(transfer.GetErrorString().empty());
  transfer.CloseConnection();
  EXPECT_FALSE(transfer.IsConnected());

  // Nothing listens there: no connection, and a text that says so.
  CFtpTransfer nowhere;
  EXPECT_FALSE(nowhere.OpenConnection("127.0.0.1:1", "u", "p"));
  EXPECT_FALSE(nowhere.GetErrorString().empty());
}

TEST_F(FtpTransfer, WithoutConnectionEveryOperationFails) {
  CFtpTransfer transfer;
  CStringArray names;
  EXPECT_FALSE(transfer.RetrieveDirListing(names));
  // The text is checked right after the listing, because RemoveFile and GetFile set none of their
  // own without a connection.
  EXPECT_EQ(transfer.GetErrorString(), "Connection to Cloud not established");
  EXPECT_FALSE(transfer.FindFile("a.txt"));
  EXPECT_FALSE(transfer.SendFile("/etc/hostname", "a.txt"));
  EXPECT_FALSE(transfer.RemoveFile("a.txt"));
  EXPECT_FALSE(transfer.GetFile("a.txt", (root_.Path() + "/a.txt").c_str()));
  // The refused download must not have created an empty local file.
  EXPECT_FALSE(std::filesystem::exists(root_.Path() + "/a.txt"));
}

TEST_F(FtpTransfer, ListFindGetSendAndRemove) {
  WriteTestFile(server_.Files() + "first.txt", "first file\n");
  // The length is given explicitly because the data starts with a zero byte, where a plain C
  // string would end. The "\r\n" inside would reveal any conversion of line ends on the way.
  WriteTestFile(server_.Files() + "second.bin", std::string("\0\1\2\r\n\3", 6));
  utimbuf fixed{1700000000, 1700000000};
  // A fixed modification time lets the second listing be checked to the exact second.
  utime((server_.Files() + "first.txt").c_str(), &fixed);

  CFtpTransfer transfer;
  ASSERT_TRUE(Open(transfer)) << transfer.GetErrorString();

  CStringArray names;
  ASSERT_TRUE(transfer.RetrieveDirListing(names)) << transfer.GetErrorString();
  // The order of a server's listing is not part of the contract, so the names are sorted before
  // they are compared.
  std::sort(names.begin(), names.end());
  const std::string base = "ftp://" + server_.Host() + "/";
  EXPECT_EQ(names, (CStringArray{base + "first.txt", base + "second.bin"}));
  CFtpFileStructArray files;
  ASSERT_TRUE(transfer.RetrieveDirListing(files));
  ASSERT_EQ(files.size(), 2u);
  const auto dated = std::find_if(files.begin(), files.end(),
                                  [&](const ftp_file_struct& file) { return file.name == base + "first.txt"; });
  ASSERT_NE(dated, files.end());
  EXPECT_EQ(dated->lastWrite, 1700000000);

  EXPECT_TRUE(transfer.FindFile("second.bin"));
  EXPECT_FALSE(transfer.FindFile("third.txt"));

  // Fetching: into a Windows-form path below the data root, never over an
  // existing file, and nothing left behind when the remote file is missing.
  const std::string local = root_.Path() + "/c/in/second.bin";
  std::filesystem::create_directories(root_.Path() + "/c/in");
  // The drive letter becomes a folder: "c:\in\second.bin" is written to "c/in/second.bin" below
  // the data root.
  EXPECT_TRUE(transfer.GetFile("second.bin", "c:\\in\\second.bin")) << transfer.GetErrorString();
  EXPECT_EQ(ReadTestFile(local), std::string("\0\1\2\r\n\3", 6));
  WriteTestFile(local, "mine");
  // The remote file does exist, so the refusal can only come from the local file already there.
  // Its content "mine" must survive.
  EXPECT_FALSE(transfer.GetFile("first.txt", "c:\\in\\second.bin"));
  EXPECT_EQ(ReadTestFile(local), "mine");
  EXPECT_FALSE(transfer.GetFile("missing.txt", "c:\\in\\missing.txt"));
  EXPECT_FALSE(transfer.GetErrorString().empty());
  EXPECT_FALSE(std::filesystem::exists(root_.Path() + "/c/in/missing.txt"));

  // Sending, then removing.
  WriteTestFile(root_.Path() + "/c/in/up.dat", std::string(100000, 'u'));
  EXPECT_TRUE(transfer.SendFile("c:\\in\\up.dat", "up.dat", FTP_TRANSFER_TYPE_BINARY)) << transfer.GetErrorString();
  EXPECT_EQ(ReadTestFile(server_.Files() + "up.dat"), std::string(100000, 'u'));
  EXPECT_TRUE(transfer.FindFile("up.dat"));
  // Here the local side is missing, and the failure must still leave a message.
  EXPECT_FALSE(transfer.SendFile("c:\\in\\absent.dat", "absent.dat", FTP_TRANSFER_TYPE_BINARY));
  EXPECT_FALSE(transfer.GetErrorString().empty());

  EXPECT_TRUE(transfer.RemoveFile("up.dat")) << transfer.GetErrorString();
  EXPECT_FALSE(std::filesystem::exists(server_.Files() + "up.dat"));
  // The second removal fails because the first really deleted the file on the server.
  EXPECT_FALSE(transfer.RemoveFile("up.dat"));
  EXPECT_FALSE(transfer.GetErrorString().empty());
}

TEST_F(FtpTransfer, NamesCannotCarryFurtherCommands) {
  WriteTestFile(server_.Files() + "keep.txt", "keep");
  CFtpTransfer transfer;
  ASSERT_TRUE(Open(transfer));
  // FTP commands end at a line break, so this name, sent as it stands, would form a second command
  // that deletes keep.txt. The call must fail and the file must remain.
  EXPECT_FALSE(transfer.RemoveFile("none.txt\r\nDELE keep.txt"));
  EXPECT_TRUE(std::filesystem::exists(server_.Files() + "keep.txt"));
}

TEST_F(FtpTransfer, AutoOpenTakesTheServerSettings) {
  // The settings folder is chosen before the settings object is first fetched in this test, so the
  // values are kept below the temporary data root.
  CApplicationSettings::SetStartupDirectory(root_.Folder("config").c_str());
  CApplicationSettings& settings = CApplicationSettings::GetReference();
  // The values are stored in encoded form. The login succeeds only if the Retrieve methods used by
  // AutoOpenConnection hand back what the server expects.
  ASSERT_TRUE(settings.SetFTPServerIP(settings.EncodeString(server_.Host().c_str())));
  ASSERT_TRUE(settings.SetFTPServerUser(settings.EncodeString(server_.User().c_str())));
  ASSERT_TRUE(settings.SetFTPServerPW(settings.EncodeString(server_.Password().c_str())));
  CFtpTransfer transfer;
  EXPECT_TRUE(transfer.AutoOpenConnection()) << transfer.GetErrorString();
  EXPECT_TRUE(transfer.IsConnected());
}

}  // namespace
