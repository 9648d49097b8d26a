// Feeds arbitrary files to the 3-D views' reader of G-code files:
//  - the line reader, at a block size of 1 to 64 bytes that the first
//    input byte chooses (its low six bits; small blocks make lines cross
//    block ends and outgrow the buffer), must hand out the lines of a plain
//    split, each followed by its readable padding;
//  - ReadGCodePoints on the open file must list the points of the same
//    lines read as a text block, and widen each axis of the box only with
//    the lines whose first letter of that axis is followed by a digit.
// The first byte's high bit chooses the scale (1 or 0.03937, the two the
// views use); the rest of the input is the file.

#include <stdio.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "GCodeFuzzing.h"
#include "output/gcodepoints/GCodePoints.h"
#include "output/gcodepoints/PaddedLineReader.h"

namespace {

using gcodefuzz::Require;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// The bytes as an open file (an exact-size copy behind it).
FilePtr OpenBytes(const std::unique_ptr<char[]>& copy, size_t size) {
  if (size == 0) return FilePtr(std::fopen("/dev/null", "rb"));
  return FilePtr(fmemopen(copy.get(), size, "rb"));
}

void CheckLines(std::FILE* file, size_t block, const std::vector<std::string>& lines) {
  PaddedLineReader reader(file, block);
  size_t count = 0;
  while (char* line = reader.Next()) {
    Require(count < lines.size());
    const std::string& want = lines[count++];
    const size_t length = std::strlen(line);
    Require(length == std::strlen(want.c_str()) && std::memcmp(line, want.c_str(), length) == 0);
    // The padding after the line's own end is readable.
    const char* end = line + want.size();
    Require(*end == '\0');
    volatile char touched = 0;
    for (size_t i = 1; i <= PaddedLineReader::kPadding; ++i) touched = static_cast<char>(touched ^ end[i]);
  }
  Require(count == lines.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t block = 1 + (data[0] & 0x3F);
  const float scale = (data[0] & 0x80) != 0 ? 0.03937f : 1.0f;
  const size_t length = size - 1;
  auto copy = std::make_unique<char[]>(length == 0 ? 1 : length);
  if (length > 0) std::memcpy(copy.get(), data + 1, length);
  const std::vector<std::string> lines = gcodefuzz::SplitLines(data + 1, length);

  FilePtr file = OpenBytes(copy, length);
  Require(file != nullptr);
  CheckLines(file.get(), block, lines);

  // The file read into points after a point already listed (the reader
  // starts at the file's start wherever the file stands).
  CSmartPOINT3DList fromFile;
  fromFile.AddAtTail(POINT3D{7, 8, 9, 0});
  ReadGCodePoints(fromFile, file.get(), scale);
  CBlockTextArray text;
  gcodefuzz::FillBlock(text, lines);
  CSmartPOINT3DList fromBlock;
  fromBlock.AddAtTail(POINT3D{7, 8, 9, 0});
  ReadGCodePoints(fromBlock, text, scale);
  Require(fromFile.Count() == fromBlock.Count());

  // The file's box: per axis, the points of the lines whose first letter of
  // that axis (anywhere, either case) is directly followed by a digit.
  double minimum[3] = {100000, 100000, 100000};
  double maximum[3] = {-100000, -100000, -100000};
  POSITION filePos = fromFile.HeadPosition();
  POSITION blockPos = fromBlock.HeadPosition();
  fromFile.RetrieveNext(filePos);
  fromBlock.RetrieveNext(blockPos);
  gcodefuzz::Modal modal;
  for (const std::string& line : lines) {
    const gcodefuzz::Words words = gcodefuzz::ReadWords(line.c_str());
    if (!modal.Take(words)) continue;
    const POINT3D* got = fromFile.RetrieveNext(filePos);
    const POINT3D* want = fromBlock.RetrieveNext(blockPos);
    Require(got != nullptr && want != nullptr && got->x == want->x && got->y == want->y && got->z == want->z);
    const double coordinates[3] = {got->x, got->y, got->z};
    for (int axis = 0; axis < 3; ++axis) {
      if (words.first[axis] == nullptr || !gcodefuzz::IsDigit(words.first[axis][1])) continue;
      if (coordinates[axis] <= minimum[axis]) minimum[axis] = coordinates[axis];
      if (coordinates[axis] >= maximum[axis]) maximum[axis] = coordinates[axis];
    }
  }
  Require(filePos == nullptr && blockPos == nullptr);
  const POINT3D& low = fromFile.MinCorner();
  const POINT3D& high = fromFile.MaxCorner();
  Require(low.x == minimum[0] && low.y == minimum[1] && low.z == minimum[2]);
  Require(high.x == maximum[0] && high.y == maximum[1] && high.z == maximum[2]);
  return 0;
}
