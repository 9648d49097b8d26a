// The panes' file roads: filters, joined lines, extensions, checked writes
// with CR LF line ends and loading without CR.
#include "viewer/app/FileRoads.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "testsupport/MessageBoxScript.h"
#include "testsupport/TempDataRoot.h"

namespace {

using glimrow::BuildFileFilter;
using glimrow::GetExtension;
using glimrow::JoinLines;
using glimrow::LoadTextLines;
using glimrow::WriteTextFile;

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(FileRoads, FiltersJoinedLinesAndExtensions) {
  EXPECT_EQ(BuildFileFilter("nc", "nc"), "NC File (*.nc)|*.nc|");
  EXPECT_EQ(BuildFileFilter("pim", "PIM"), "PIM File (*.pim)|*.pim|");

  CBlockTextArray lines;
  EXPECT_EQ(JoinLines(lines), "");
  lines.Append("N1 G21");
  EXPECT_EQ(JoinLines(lines), "N1 G21");
  lines.Append("");
  lines.Append("N3 X1");
  EXPECT_EQ(JoinLines(lines), "N1 G21\r\n\r\nN3 X1");

  const struct {
    const char* path;
    const char* extension;
  } cases[] = {
      {"C:\\X\\PART.nc", "nc"},  {"/tmp/a.b/part", ""},       {"/tmp/part.tar.PIM", "PIM"},
      {"notes.txt", "txt"},      {"C:\\dir.nc\\PART", ""},      {"trailing.", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(GetExtension(c.path), c.extension) << c.path;
}

TEST(FileRoads, WritesCRLFLineEndsWithEveryWriteChecked) {
  testsupport::TempDataRoot root;
  testsupport::MessageBoxScript boxes;
  const std::string path = root.Path() + "/saved.nc";

  // Lines ended by CR LF, LF, stray CR: each line end becomes one CR LF.
  EXPECT_TRUE(WriteTextFile(path, "N1 G21\r\nN2 X1\nN3 Y2\r", nullptr));
  EXPECT_EQ(ReadBytes(path), "N1 G21\r\nN2 X1\r\nN3 Y2");
  // The path the dialog answers is used as it stands: "out/..\saved.nc"
  // is the file "..\saved.nc" in "out".
  std::filesystem::create_directories(root.Path() + "/out");
  EXPECT_TRUE(WriteTextFile(root.Path() + "/out/..\\saved.nc", "A\nB\n", nullptr));
  EXPECT_EQ(ReadBytes(root.Path() + "/out/..\\saved.nc"), "A\r\nB\r\n");
  EXPECT_EQ(ReadBytes(path), "N1 G21\r\nN2 X1\r\nN3 Y2") << "not the file one folder up";
  EXPECT_TRUE(boxes.Shown().empty());

  // A folder that does not exist, and a device that is full: the write
  // fails with the message and is reported.
  const std::string missing = root.Path() + "/no/such/folder/x.nc";
  EXPECT_FALSE(WriteTextFile(missing, "N1", nullptr));
  EXPECT_FALSE(WriteTextFile("/dev/full", "N1 G21\r\nN2 X1", nullptr));
  ASSERT_EQ(boxes.Shown().size(), 2u);
  EXPECT_EQ(boxes.Shown()[0].text, missing + " would not open for writing");
  EXPECT_EQ(boxes.Shown()[1].text, "/dev/full would not open for writing");
  for (const auto& shown : boxes.Shown()) {
    EXPECT_EQ(shown.caption, "error");
    EXPECT_EQ(shown.style, MB_ICONHAND);
  }
}

TEST(FileRoads, LoadingDropsEveryCR) {
  testsupport::TempDataRoot root;
  const std::string path = root.Path() + "/part.nc";
  std::ofstream(path, std::ios::binary) << "N1 G21\r\nN2 X1\r\r\nN3\rY2\nlast";
  CBlockTextArray lines;
  lines.Append("kept");
  ASSERT_TRUE(LoadTextLines(path, lines));
  ASSERT_EQ(lines.GetSize(), 5);
  EXPECT_STREQ(lines.GetAt(1), "N1 G21");
  EXPECT_STREQ(lines.GetAt(2), "N2 X1");
  EXPECT_STREQ(lines.GetAt(3), "N3Y2");
  EXPECT_STREQ(lines.GetAt(4), "last");

  EXPECT_FALSE(LoadTextLines(root.Path() + "/missing.nc", lines));
  EXPECT_EQ(lines.GetSize(), 5);
}

}  // namespace
