/*
 * Exercises the file and folder helpers on a real file system, with the data root pointed at a
 * temporary folder in every test that touches the disk. Test files are planted and read back with
 * standard streams at the mapped local place, so a helper's result is compared with something it
 * did not produce itself. A folder has to exist before a file is written into it, since a stream
 * makes no folders and the small write helper reports no failure.
 */
#include "kabrin/FileHelpers.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "kabrin/PathMap.h"
#include "kabrin/SmartByteBuffer.h"
#include "testsupport/TempDataRoot.h"

namespace fs = std::filesystem;

namespace {

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// test goes on to read or copy it.
void WriteFile(const std::string& localPath, const std::string& text) {
  std::ofstream(localPath, std::ios::binary) << text;
}

// A file that cannot be opened reads as empty text, so a match with non-empty contents also shows
// that the file exists.
std::string ReadFile(const std::string& localPath) {
  std::ifstream in(localPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(FileHelpers, CreateDirectoryPathMakesEveryLevelBelowTheRoot) {
  testsupport::TempDataRoot root;
  CString folder = "c:\\zoruvavu\\data\\LAST_SAVED\\GCode\\";
  EXPECT_TRUE(CreateDirectoryPath(folder));
  EXPECT_TRUE(fs::is_directory(root.Path() + "/c/zoruvavu/data/LAST_SAVED/GCode"));
  EXPECT_TRUE(CreateDirectoryPath(folder));  // existing folder: still true
  EXPECT_EQ(VerifyPath(folder.c_str()), 1);
  EXPECT_TRUE(FileExists("c:\\zoruvavu\\data"));

  CString empty;
  EXPECT_FALSE(CreateDirectoryPath(empty));
  // A regular file stands where a parent folder is needed, so the level below it cannot be made.
  WriteFile(root.Path() + "/afile", "x");
  CString blocked = root.Path() + "/afile/sub";
  EXPECT_FALSE(CreateDirectoryPath(blocked));
}

TEST(FileHelpers, CreateOwnerOnlyDirectoryPathKeepsExistingFolders) {
  testsupport::TempDataRoot root;
  // This level is made without the helper and then set to 0755, giving an existing folder whose
  // rights differ from the 0700 expected of the new ones.
  std::filesystem::create_directories(kabrin::MapPath("c:\\lab\\"));
  ::chmod(kabrin::MapPath("c:\\lab").c_str(), 0755);
  ASSERT_TRUE(CreateOwnerOnlyDirectoryPath("c:\\lab\\settings\\deep\\"));
  struct stat info {};
  for (const char* made : {"c:\\lab\\settings", "c:\\lab\\settings\\deep"}) {
    ASSERT_EQ(::stat(kabrin::MapPath(made).c_str(), &info), 0) << made;
    EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
  }
  ASSERT_EQ(::stat(kabrin::MapPath("c:\\lab").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0755u);
  EXPECT_TRUE(CreateOwnerOnlyDirectoryPath("c:\\lab\\settings\\deep\\"));

  std::ofstream(kabrin::MapPath("c:\\lab\\file")) << "x";
  EXPECT_FALSE(CreateOwnerOnlyDirectoryPath("c:\\lab\\file\\sub\\"));
}

// The data root is made owner-only with every missing folder above it; a
// root that exists keeps its rights (the operator may have chosen them).
TEST(FileHelpers, CreateDataRootMakesAMissingRootOwnerOnly) {
  testsupport::TempDataRoot temporary;
  // With this umask a folder made with 0777 would end as 0755, so finding 0700 below shows that
  // the rights were asked for. The umask belongs to the whole process and is put back at the end.
  const mode_t umaskBefore = ::umask(022);
  struct stat info {};
  // Set after the temporary root exists, to move the data root two missing levels below it.
  setenv("ZV_DATA_ROOT", (temporary.Path() + "/above/root/").c_str(), 1);
  EXPECT_TRUE(CreateDataRoot());
  for (const std::string made : {"/above", "/above/root"}) {
    ASSERT_EQ(::stat((temporary.Path() + made).c_str(), &info), 0) << made;
    // The mask 07777 takes in the set-user, set-group and sticky bits too, so a folder with 01700
    // would not pass as 0700.
    EXPECT_EQ(info.st_mode & 07777, 0700u) << made;
  }

  fs::create_directory(temporary.Path() + "/shared");
  ::chmod((temporary.Path() + "/shared").c_str(), 0755);
  setenv("ZV_DATA_ROOT", (temporary.Path() + "/shared").c_str(), 1);
  EXPECT_TRUE(CreateDataRoot());
  ASSERT_EQ(::stat((temporary.Path() + "/shared").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0755u);

  // A root whose name is taken by a regular file cannot serve as a folder.
  WriteFile(temporary.Path() + "/file", "x");
  setenv("ZV_DATA_ROOT", (temporary.Path() + "/file").c_str(), 1);
  EXPECT_FALSE(CreateDataRoot());
  ::umask(umaskBefore);
}

// Needs a file system that tells case apart: the mapping leaves the case of names alone, so the
// difference between ".dtc" and ".DTC" is decided there.
TEST(FileHelpers, FileExistsIsCaseExact) {
  testsupport::TempDataRoot root;
  CString folder = "c:\\db\\";
  ASSERT_TRUE(CreateDirectoryPath(folder));
  WriteFile(kabrin::MapPath("c:\\db\\Zerud.dtc"), "x");
  EXPECT_TRUE(FileExists("c:\\db\\Zerud.dtc"));
  EXPECT_TRUE(FileExists("c:/db/Zerud.dtc"));
  EXPECT_FALSE(FileExists("c:\\db\\Zerud.DTC"));
  EXPECT_FALSE(FileExists(""));
  EXPECT_FALSE(FileExists(nullptr));
}

// A leading '/' decides first, then the separators in use: "c:\a/b" holds a '\' and gets another,
// and "name", with no separator at all, gets '\' as well.
TEST(FileHelpers, EnsureBackslashKeepsTheSeparatorInUse) {
  struct Case {
    const char* given;
    const char* expected;
  } cases[] = {
      {"c:\\data", "c:\\data\\"}, {"c:\\data\\", "c:\\data\\"}, {"/tmp/x", "/tmp/x/"},
      {"/tmp/x/", "/tmp/x/"},     {"name", "name\\"},          {"", ""},
      {"c:\\a/b", "c:\\a/b\\"},
      // A local path: only '/' separates, the '\' belong to its last name.
      {"/lab/x\\..\\..\\outside", "/lab/x\\..\\..\\outside/"},
  };
  for (const auto& c : cases) {
    CString path = c.given;
    EnsureBackslash(path, static_cast<int>(path.size()));
    EXPECT_EQ(path, c.expected) << c.given;
  }
}

TEST(FileHelpers, CreateUniquePathSkipsExistingNames) {
  testsupport::TempDataRoot root;
  const std::string base = root.Path() + "/convertrpt";
  EXPECT_EQ(CreateUniquePath(base.c_str(), ".txt"), base + "_1.txt");
  // Empty files occupy their names too: with 1 and 2 taken, the next free number is 3.
  WriteFile(base + "_1.txt", "");
  WriteFile(base + "_2.txt", "");
  EXPECT_EQ(CreateUniquePath(base.c_str(), ".txt"), base + "_3.txt");
  // Windows form stays Windows form.
  EXPECT_EQ(CreateUniquePath("c:\\x\\rpt", ".txt"), "c:\\x\\rpt_1.txt");
}

TEST(FileHelpers, TimestampedCopiesAreCompleteAndNeverShareAFolder) {
  testsupport::TempDataRoot root;
  CString folder = "c:\\db\\";
  ASSERT_TRUE(CreateDirectoryPath(folder));
  WriteFile(kabrin::MapPath("c:\\db\\Zerud.dtc"), "data bytes");
  WriteFile(kabrin::MapPath("c:\\db\\Zerud.idx"), "index bytes");
  CStringArray files = {"c:\\db\\Zerud.dtc", "c:\\db\\Zerud.idx"};

  CString first, second;
  ASSERT_TRUE(CopyFilesToTimestampedFolder(files, &first));
  ASSERT_TRUE(CopyFilesToTimestampedFolder(files, &second));  // same second, new folder
  // Holds even if the clock ticks between the two calls: the names then differ in their time
  // instead of by a suffix.
  EXPECT_NE(first, second);
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(first.rfind("c:\\db\\Backup_", 0), 0U) << first;
  // The trailing separator lets the checks below append a file name directly.
  EXPECT_EQ(first.back(), '\\');
  for (const CString& copy : {first, second}) {
    EXPECT_EQ(ReadFile(kabrin::MapPath(copy + "Zerud.dtc")), "data bytes");
    EXPECT_EQ(ReadFile(kabrin::MapPath(copy + "Zerud.idx")), "index bytes");
    EXPECT_EQ(fs::status(kabrin::MapPath(copy)).permissions() & fs::perms::all, fs::perms::owner_all) << copy;
  }
}

TEST(FileHelpers, TimestampedCopyOfAMissingFileFailsAndLeavesNoFolder) {
  testsupport::TempDataRoot root;
  CString folder = "c:\\db\\";
  ASSERT_TRUE(CreateDirectoryPath(folder));
  WriteFile(kabrin::MapPath("c:\\db\\a"), "a");
  // The existing file is listed first, so copying in list order would already have something to
  // take back when the missing one is met.
  CStringArray files = {"c:\\db\\a", "c:\\db\\missing"};
  EXPECT_FALSE(CopyFilesToTimestampedFolder(files));
  size_t entries = 0;
  // Only the number matters: "a" alone gives 1, a backup folder left behind would make it 2.
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(kabrin::MapPath(folder))) ++entries;
  EXPECT_EQ(entries, 1U);  // only the original file

  CString copied;
  EXPECT_TRUE(CopyFilesToTimestampedFolder(files, &copied, /*skipMissing=*/true));
  EXPECT_TRUE(FileExists((copied + "a").c_str()));
  CStringArray none;
  EXPECT_FALSE(CopyFilesToTimestampedFolder(none));
}

TEST(FileHelpers, ReadBufferReadsWholeFilesThroughThePathMapping) {
  testsupport::TempDataRoot root;
  CString folder = "c:\\in\\";
  ASSERT_TRUE(CreateDirectoryPath(folder));
  std::string bytes(70000, '\0');
  // The cast keeps the low eight bits, and since 7 is odd the pattern runs through all 256 byte
  // values before it repeats. Zero bytes and line ends are thus included, and a lost or shifted
  // piece would show.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  WriteFile(root.Path() + "/c/in/data.bin", bytes);
  WriteFile(root.Path() + "/c/in/empty.bin", "");

  // Starts at a wrong value, so that the call has to set it.
  unsigned size = 99;
  CSmartByteBuffer whole(ReadBuffer("c:\\in\\data.bin", size));
  ASSERT_FALSE(whole.IsNull());
  ASSERT_EQ(size, bytes.size());
  EXPECT_EQ(std::string(reinterpret_cast<char*>(whole.GetBuffer()), size), bytes);

  CSmartByteBuffer empty(ReadBuffer("c:/in/empty.bin", size));
  EXPECT_FALSE(empty.IsNull());
  EXPECT_EQ(size, 0U);

  // Missing files, folders and no name give no buffer.
  for (const char* path : {"c:\\in\\missing.bin", "c:\\in\\", "", static_cast<const char*>(nullptr)}) {
    // Reset for each path, because the failing call must itself bring the size to 0.
    size = 5;
    // A null char pointer must not be streamed into the message, so it is named in words.
    EXPECT_EQ(ReadBuffer(path, size), nullptr) << (path == nullptr ? "null" : path);
    EXPECT_EQ(size, 0U);
  }

  // A local path is read as it stands: a '\' is part of the file's name,
  // where the mapping would take it for a separator.
  fs::create_directories(root.Path() + "/c/in/sub");
  // Two different files on a POSIX file system: one named "sub\x.bin" in "in", with 5 bytes, and
  // one named "x.bin" in "in/sub", with 7. The size alone tells which was read.
  WriteFile(root.Path() + "/c/in/sub\\x.bin", "named");
  WriteFile(root.Path() + "/c/in/sub/x.bin", "nested!");
  CSmartByteBuffer named(ReadLocalBuffer(root.Path() + "/c/in/sub\\x.bin", size));
  ASSERT_FALSE(named.IsNull());
  EXPECT_EQ(std::string(reinterpret_cast<char*>(named.GetBuffer()), size), "named");
  CSmartByteBuffer mapped(ReadBuffer((root.Path() + "/c/in/sub\\x.bin").c_str(), size));
  EXPECT_EQ(size, 7U);
  // A folder is refused on the unmapped way as well.
  EXPECT_EQ(ReadLocalBuffer(root.Path() + "/c/in/sub", size), nullptr);
}

TEST(FileHelpers, FindEnvironmentVariable) {
  setenv("ZV_TEST_VARIABLE", "value 1", 1);
  EXPECT_EQ(FindEnvironmentVariable("ZV_TEST_VARIABLE"), "value 1");
  // Removing the variable between two lookups shows that the second sees the current environment
  // and not a remembered value.
  unsetenv("ZV_TEST_VARIABLE");
  EXPECT_EQ(FindEnvironmentVariable("ZV_TEST_VARIABLE"), "");
  EXPECT_EQ(FindEnvironmentVariable(nullptr), "");
}

}  // namespace
