/*
 * Exercises the bounded reading of regular files in two forms: ReadRegularFile, which fills a
 * string in one call, and CRegularFileReader, which hands out pieces until Read returns 0. Each
 * test builds its files in a data root of its own. Since Read gives 0 both at the end of the file
 * and on a refusal, the tests ask Status after the loop to tell the two apart.
 */
#include "kabrin/RegularFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "testsupport/SpecialFiles.h"
#include "testsupport/TempDataRoot.h"

namespace {

using kabrin::FileRead;

TEST(RegularFile, ReadsOnlyARegularFileWithinTheLimit) {
  testsupport::TempDataRoot root;
  const std::string folder = root.Folder("in");
  // The table's huge.nc, zero.nc, fifo.nc and folder.nc come from this helper; the lines below
  // make only the others.
  ASSERT_FALSE(testsupport::MakeSpecialFiles(folder, ".nc", std::uintmax_t{4} << 30).empty());
  std::ofstream(folder + "plain.nc", std::ios::binary) << "N1 G21\r\n";
  std::ofstream(folder + "empty.nc", std::ios::binary).close();
  // The table is read with a limit of 100: full.nc ends exactly on it and is accepted, over.nc is
  // one byte beyond.
  ASSERT_TRUE(testsupport::WritePaddedFile(folder + "full.nc", "N1", 100));
  ASSERT_TRUE(testsupport::WritePaddedFile(folder + "over.nc", "N1", 101));
  ASSERT_TRUE(testsupport::MakeLink(folder + "linked.nc", folder + "plain.nc"));

  struct Case {
    std::string name;
    FileRead outcome;
    std::size_t size;
  } cases[] = {
      {"plain.nc", FileRead::kRead, 8},
      {"empty.nc", FileRead::kRead, 0},
      {"linked.nc", FileRead::kRead, 8},  // a link to a regular file is followed
      {"full.nc", FileRead::kRead, 100},
      {"over.nc", FileRead::kTooLarge, 0},
      {"huge.nc", FileRead::kTooLarge, 0},  // sparse, 4 GiB: refused by its size, nothing read
      {"zero.nc", FileRead::kNotRegular, 0},
      {"fifo.nc", FileRead::kNotRegular, 0},  // refused without waiting for a writer
      {"folder.nc", FileRead::kNotRegular, 0},
      {"missing.nc", FileRead::kMissing, 0},
      {"plain.nc/below", FileRead::kMissing, 0},
  };
  for (const Case& c : cases) {
    bool ended = false;
    // Old content shows that a failed read empties the string too: size 0 is expected then, not
    // these 9 bytes.
    std::string bytes = "left over";
    const FileRead outcome = testsupport::WithFifoReleased(
        folder + "fifo.nc", [&] { return kabrin::ReadRegularFile(folder + c.name, 100, bytes); }, ended);
    EXPECT_TRUE(ended) << c.name;
    EXPECT_EQ(outcome, c.outcome) << c.name;
    EXPECT_EQ(bytes.size(), c.size) << c.name;
  }
  std::string bytes;
  EXPECT_EQ(kabrin::ReadRegularFile("", 100, bytes), FileRead::kMissing);
  // The table compares sizes only; here the bytes count, so CR and LF must come through unchanged.
  ASSERT_EQ(kabrin::ReadRegularFile(folder + "plain.nc", 100, bytes), FileRead::kRead);
  EXPECT_EQ(bytes, "N1 G21\r\n");
}

TEST(RegularFile, AnyLimitUpToTheLargestReadsAFileWithinItWhole) {
  testsupport::TempDataRoot root;
  const std::string path = root.Path() + "/plain.nc";
  std::ofstream(path, std::ios::binary) << "N1 G21\r\n";
  // 8 is the exact length of the file. The largest values catch limit arithmetic that wraps:
  // UINT64_MAX + 1 would be 0.
  for (const std::uint64_t limit : {std::uint64_t{8}, std::uint64_t{1} << 40, UINT64_MAX - 1, UINT64_MAX}) {
    std::string bytes;
    EXPECT_EQ(kabrin::ReadRegularFile(path, limit, bytes), FileRead::kRead) << limit;
    EXPECT_EQ(bytes, "N1 G21\r\n") << limit;
    // Piece by piece as well, to the end of the file.
    kabrin::CRegularFileReader file(path, limit);
    // Three does not divide 8, so at least one piece comes back shorter than asked for.
    char piece[3];
    std::string read;
    while (const std::size_t got = file.Read(piece, sizeof piece)) read.append(piece, got);
    EXPECT_EQ(file.Status(), FileRead::kRead) << limit;
    EXPECT_EQ(read, "N1 G21\r\n") << limit;
  }
}

TEST(RegularFile, AFileThatGrowsPastTheLimitWhileReadIsRefused) {
  testsupport::TempDataRoot root;
  const std::string path = root.Path() + "/growing.nc";
  std::ofstream(path, std::ios::binary) << "0123456789";

  // Growing within the limit: the whole file as it is when read.
  {
    kabrin::CRegularFileReader file(path, 15);
    ASSERT_EQ(file.Status(), FileRead::kRead);
    EXPECT_EQ(file.Size(), 10u);
    // Grows the file from 10 to 15 bytes, exactly the limit, after the reader has opened it.
    std::ofstream(path, std::ios::binary | std::ios::app) << "abcde";
    char piece[4];
    std::string read;
    while (const std::size_t got = file.Read(piece, sizeof piece)) read.append(piece, got);
    EXPECT_EQ(file.Status(), FileRead::kRead);
    EXPECT_EQ(read, "0123456789abcde");
  }
  // Past it: refused once the byte after the limit comes; a refused file
  // reads nothing more.
  for (const std::size_t pieceSize : {std::size_t{4}, std::size_t{64}}) {
    // Opening without app truncates, so the second round starts from 10 bytes again.
    std::ofstream(path, std::ios::binary) << "0123456789";
    kabrin::CRegularFileReader file(path, 15);
    ASSERT_EQ(file.Status(), FileRead::kRead);
    // Six more bytes make 16, one past the limit. The temporary stream closes at the end of this
    // statement, so they are in the file before the first Read.
    std::ofstream(path, std::ios::binary | std::ios::app) << "abcdef";
    char piece[64];
    std::size_t read = 0;
    while (const std::size_t got = file.Read(piece, pieceSize)) read += got;
    EXPECT_EQ(file.Status(), FileRead::kTooLarge) << pieceSize;
    // Pieces handed out before the refusal cannot be taken back, so only an upper bound holds
    // here; a caller has to check Status before using them.
    EXPECT_LE(read, 15u) << pieceSize;
    EXPECT_EQ(file.Read(piece, pieceSize), 0u);
  }
}

}  // namespace
