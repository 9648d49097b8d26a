// The points of a program file from outside: a regular file gives the open
// file's points and box; anything else leaves the list alone.
#include "output/gcodepoints/GCodeFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/nctext/BlockTextArray.h"
#include "testsupport/SpecialFiles.h"
#include "testsupport/TempDataRoot.h"

namespace {

using kabrin::FileRead;

// Flattens the list into one vector: x, y and z of each point from the head on, then the min
// corner and the max corner. One comparison thus covers the points, their order and number, and
// the box; a point's flag is left out.
std::vector<double> Coordinates(const CSmartPOINT3DList& list) {
  std::vector<double> values;
  POSITION pos = list.HeadPosition();
  while (const POINT3D* point = list.RetrieveNext(pos)) values.insert(values.end(), {point->x, point->y, point->z});
  for (const POINT3D* corner : {&list.MinCorner(), &list.MaxCorner()}) {
    values.insert(values.end(), {corner->x, corner->y, corner->z});
  }
  return values;
}

TEST(GCodeFilePoints, ARegularFileGivesTheOpenFilesPoints) {
  testsupport::TempDataRoot root;
  const std::string path = root.Path() + "/part.nc";
  const std::string empty = root.Path() + "/empty.nc";
  // At scale 0.5 this gives (0.75, -0.25, 1), (1.5, -0.25, 1) and (1.5, 2, 1). The commented Y9
  // sets no value, yet its digit lets line N3 widen the y range with -0.25.
  std::ofstream(path, std::ios::binary) << "N1 G21\r\nN2 G1 X1.5 Y-.5 Z2\r\nN3 X+3 (Y9)\nN4 Y4 F100";
  std::ofstream(empty, std::ios::binary).close();
  for (const std::string& file : {path, empty}) {
    CSmartPOINT3DList expected;
    // A point already in both lists shows that reading appends. For the empty file it stays the
    // only point, while the box is still reset.
    expected.AddAtTail(POINT3D{7, 7, 7, 0});
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> open(std::fopen(file.c_str(), "r"), &std::fclose);
    ReadGCodePoints(expected, open.get(), 0.5f);
    CSmartPOINT3DList read;
    read.AddAtTail(POINT3D{7, 7, 7, 0});
    ASSERT_EQ(ReadGCodeFilePoints(read, file, 0.5f), FileRead::kRead) << file;
    EXPECT_EQ(Coordinates(read), Coordinates(expected)) << file;
  }
}

TEST(GCodeFilePoints, OnlyARegularFileWithinTheProgramLimitIsRead) {
  testsupport::TempDataRoot root;
  const std::string folder = root.Folder("in");
  ASSERT_FALSE(testsupport::MakeSpecialFiles(folder, ".nc", kProgramFileLimit + 1).empty());
  const struct {
    const char* name;
    FileRead outcome;
  } cases[] = {
      {"fifo.nc", FileRead::kNotRegular},
      {"zero.nc", FileRead::kNotRegular},
      {"folder.nc", FileRead::kNotRegular},
      {"huge.nc", FileRead::kTooLarge},
      {"missing.nc", FileRead::kMissing},
  };
  for (const auto& c : cases) {
    CSmartPOINT3DList list;
    list.AddAtTail(POINT3D{1, 2, 3, 0});
    // Taken after the point is added, so a lost point, an extra one or a box left reset would
    // show.
    const std::vector<double> before = Coordinates(list);
    bool ended = false;
    // Opening a FIFO to read can block until a writer appears, so the call runs inside this helper
    // and ended must come back true.
    const FileRead outcome = testsupport::WithFifoReleased(
        folder + "fifo.nc", [&] { return ReadGCodeFilePoints(list, folder + c.name, 1.0f); }, ended);
    EXPECT_TRUE(ended) << c.name;
    EXPECT_EQ(outcome, c.outcome) << c.name;
    EXPECT_EQ(Coordinates(list), before) << c.name;
  }
}

}  // namespace
