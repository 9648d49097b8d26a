/*
 * Exercises the line container through its public calls, with block sizes small enough that a few
 * short lines cross from one block to the next. Text is compared through Lines, while comparing
 * GetAt pointers shows whether bytes were reused, moved or copied, and block counts show when
 * memory was allocated. The file tests work under a temporary root, where a system path such as
 * c:\x becomes the folder c/x. Two last tests cover the grid counts and the map that owns its
 * arrays.
 */
#include "engine/nctext/BlockTextArray.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/nctext/GridCounts.h"
#include "engine/nctext/SmartMapStringToLongArray.h"
#include "testsupport/SpecialFiles.h"
#include "testsupport/TempDataRoot.h"

namespace {

// Copies the text out, so the result stays usable after the container is rewound or changed.
std::vector<std::string> Lines(const CBlockTextArray& block) {
  std::vector<std::string> lines;
  for (int i = 0; i < block.GetSize(); ++i) lines.emplace_back(block.GetAt(i));
  return lines;
}

std::string ReadBytes(const std::string& path) {
  // Binary mode keeps CR LF as two bytes. A file that cannot be opened gives an empty string, so a
  // test for an empty file must also check that it exists.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

TEST(BlockTextArray, DefaultContainerAllocatesItsFirstBlockOnTheFirstAppend) {
  CBlockTextArray block;
  EXPECT_EQ(block.GetBlockCount(), 0);
  EXPECT_EQ(block.GetBlockSize(), 1000u);
  EXPECT_EQ(block.GetGrowBy(), 4);
  // An empty line still stores its NUL, so even this append needs a block.
  block.Append("");
  EXPECT_EQ(block.GetBlockCount(), 1);
  ASSERT_EQ(block.GetSize(), 1);
  EXPECT_STREQ(block.GetAt(0), "");

  CBlockTextArray sized(64, 10);
  EXPECT_EQ(sized.GetBlockCount(), 1);
}

TEST(BlockTextArray, LinesFillABlockUpToTheByteBeforeItsEnd) {
  // Blocks of 10 bytes: a line of n characters needs n + 1 bytes and the
  // last byte of a block is never written, so 8 characters fit an empty block.
  CBlockTextArray block(10, 4);
  block.Append("abc");       // bytes 0..3
  block.Append("defg");      // bytes 4..8: exactly fills up to the byte before the end
  block.Append("h");         // no room: a new block
  block.Append("12345678");  // 8 characters: does not fit after "h", fits a fresh block
  EXPECT_EQ(block.GetBlockCount(), 3);
  EXPECT_EQ(block.GetAt(1), block.GetAt(0) + 4);
  // In the same block "h" would start at byte 9, the last byte, which must stay unwritten.
  EXPECT_NE(block.GetAt(2), block.GetAt(1) + 5);
  EXPECT_EQ(Lines(block), (std::vector<std::string>{"abc", "defg", "h", "12345678"}));
}

TEST(BlockTextArray, ALineLongerThanABlockGetsABlockOfItsOwnAndIsNeverCut) {
  CBlockTextArray block(16, 4);
  const std::string longLine(100, 'x');
  block.Append("G00");
  block.Append(longLine.c_str());
  block.Append("G01");
  EXPECT_EQ(Lines(block), (std::vector<std::string>{"G00", longLine, "G01"}));
  // The blocks have 16, 102 and 16 bytes: the long line takes 100 characters, its NUL and the
  // unwritten byte, which leaves no room for "G01".
  EXPECT_EQ(block.GetBlockCount(), 3);

  // The same after a rewind, where the kept 16-byte blocks are too small.
  block.Rewind();
  block.Append(longLine.c_str());
  // The first long line took the kept 102-byte block. Behind it only a 16-byte block is left, so
  // this one gets a new block.
  block.Append(longLine.c_str());
  block.Append("G02");
  EXPECT_EQ(Lines(block), (std::vector<std::string>{longLine, longLine, "G02"}));
}

TEST(BlockTextArray, RewindReusesTheKeptBlocksInOrder) {
  CBlockTextArray block(32, 4);
  std::vector<const char*> first;
  for (int i = 0; i < 20; ++i) {
    block.Append(("N" + std::to_string(i) + " G1 X1.0").c_str());
    first.push_back(block.GetAt(i));
  }
  const int blocks = block.GetBlockCount();
  // Each line takes 11 or 12 bytes and 31 of 32 are usable, so two lines fit a block and 20 lines
  // fill ten.
  ASSERT_GT(blocks, 3);
  // Many rounds, so that even one extra block per Rewind would show in the final count.
  for (int round = 0; round < 50; ++round) {
    block.Rewind();
    EXPECT_EQ(block.GetSize(), 0);
    for (int i = 0; i < 20; ++i) block.Append(("N" + std::to_string(i) + " G1 X1.0").c_str());
  }
  EXPECT_EQ(block.GetBlockCount(), blocks);
  // Equal addresses prove that every line landed in the same place of the same block as in the
  // first pass.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(block.GetAt(i), first[static_cast<std::size_t>(i)]) << i;
  EXPECT_STREQ(block.GetAt(19), "N19 G1 X1.0");
}

TEST(BlockTextArray, SwapHandsOverLinesAndBlocksAndBothGoOnAppending) {
  CBlockTextArray many(32, 4);
  for (int i = 0; i < 20; ++i) many.Append(("N" + std::to_string(i) + " G1 X1.0").c_str());
  const char* first = many.GetAt(0);
  const int blocks = many.GetBlockCount();
  CBlockTextArray few(1000, 8);
  few.Append("KEPT");

  few.Swap(many);
  EXPECT_EQ(Lines(many), std::vector<std::string>{"KEPT"});
  ASSERT_EQ(few.GetSize(), 20);
  EXPECT_EQ(few.GetAt(0), first) << "no line is copied";
  EXPECT_EQ(few.GetBlockCount(), blocks);
  EXPECT_EQ(few.GetBlockSize(), 32u);
  EXPECT_EQ(many.GetBlockSize(), 1000u);

  // Each goes on in its own (former other's) current block.
  few.Append("N20 G1 X1.0");
  // This line goes right behind "KEPT" in the 1000-byte block.
  many.Append("MORE");
  EXPECT_EQ(Lines(many), (std::vector<std::string>{"KEPT", "MORE"}));
  EXPECT_STREQ(few.GetAt(20), "N20 G1 X1.0");
  EXPECT_STREQ(few.GetAt(19), "N19 G1 X1.0");
  few.Rewind();
  few.Append("AGAIN");
  EXPECT_EQ(few.GetAt(0), first) << "the blocks came along";
}

TEST(BlockTextArray, TakingLinesMovesTheirBlocksAndAppendingNeverOverwritesThem) {
  CBlockTextArray program(64, 4);
  program.Append("N0 HEAD");
  program.Rewind();  // one kept block, then more kept blocks without lines
  // Each line takes 23 bytes and 63 are usable, so two fit a block and the twelve lines leave six
  // blocks, five of them spare after the next Rewind.
  for (int i = 0; i < 12; ++i) program.Append("N0 LINE TO FILL BLOCKS");
  program.Rewind();
  program.Append("N0 HEAD");
  const int spare = program.GetBlockCount() - 1;
  ASSERT_GT(spare, 0);

  CBlockTextArray item(32, 4);
  // Three lines of 8 bytes fit the 31 usable bytes of a block, so the item fills two blocks.
  for (int i = 0; i < 6; ++i) item.Append(("N" + std::to_string(i) + " ITEM").c_str());
  const char* taken = item.GetAt(5);
  const int itemBlocks = item.GetBlockCount();
  program.TakeLinesOf(item);
  EXPECT_EQ(item.GetSize(), 0);
  EXPECT_EQ(item.GetBlockCount(), 0);
  ASSERT_EQ(program.GetSize(), 7);
  EXPECT_EQ(program.GetAt(6), taken) << "no text is copied";
  // One block with the head, two taken and five spare make eight; the spare blocks must survive
  // the move.
  EXPECT_EQ(program.GetBlockCount(), 1 + itemBlocks + spare);

  // Later lines fill the taken last block and then the spare ones.
  for (int i = 0; i < 20; ++i) program.Append("N9 AFTER");
  std::vector<std::string> expected{"N0 HEAD"};
  for (int i = 0; i < 6; ++i) expected.push_back("N" + std::to_string(i) + " ITEM");
  for (int i = 0; i < 20; ++i) expected.push_back("N9 AFTER");
  // The later lines take 9 bytes each, seven to a spare block. If appending went on in the wrong
  // block, it would overwrite the item's text and this comparison would fail.
  EXPECT_EQ(Lines(program), expected);

  CBlockTextArray empty;
  // Taking from a container without lines changes nothing: 1 + 6 + 20 lines remain.
  program.TakeLinesOf(empty);
  EXPECT_EQ(program.GetSize(), 27);
  // The receiver has no current block here, so the taken blocks become its first ones.
  empty.TakeLinesOf(program);
  EXPECT_EQ(Lines(empty), expected);
}

TEST(BlockTextArray, FreeAllAndReserveStartAfresh) {
  CBlockTextArray block(32, 4);
  for (int i = 0; i < 10; ++i) block.Append("0123456789");
  block.FreeAll();
  EXPECT_EQ(block.GetSize(), 0);
  EXPECT_EQ(block.GetBlockCount(), 0);
  // FreeAll leaves no block, so this append must allocate one again.
  block.Append("a");
  EXPECT_EQ(block.GetBlockCount(), 1);

  block.Reserve(4096, 1300);
  EXPECT_EQ(block.GetSize(), 0);
  EXPECT_EQ(block.GetBlockCount(), 1);
  EXPECT_EQ(block.GetBlockSize(), 4096u);
  EXPECT_EQ(block.GetGrowBy(), 1300);

  CBlockTextArray empty;
  // Unlike FreeAll, Rewind leaves a block ready, even in a container that never had one.
  empty.Rewind();
  EXPECT_EQ(empty.GetBlockCount(), 1);
}

TEST(BlockTextArray, ManyLinesKeepTheirTextWhileTheLineTableGrows) {
  CBlockTextArray block(166400, 1300);
  CBlockTextArray copy;
  for (int i = 0; i < 200000; ++i) block.Append(("N" + std::to_string(i) + " G1 X163.50000 Y4.50000 Z12.70000").c_str());
  // The copy uses 1000-byte blocks that hold about 25 of these lines, against thousands in the
  // source, so the same text is laid out over very different blocks.
  copy.AppendAll(block);
  ASSERT_EQ(copy.GetSize(), 200000);
  for (int i : {0, 1, 77777, 199999}) {
    const std::string expected = "N" + std::to_string(i) + " G1 X163.50000 Y4.50000 Z12.70000";
    // The std::string on one side makes this compare the text and not the addresses.
    EXPECT_EQ(block.GetAt(i), expected);
    EXPECT_EQ(copy.GetAt(i), expected);
  }
}

TEST(BlockTextArray, AnIndexOutsideTheLinesThrows) {
  CBlockTextArray block;
  block.Append("x");
  // With one line, index 1 is the first one outside, so the upper bound is tested at its edge.
  EXPECT_THROW(block.GetAt(1), std::out_of_range);
  EXPECT_THROW(block.GetAt(-1), std::out_of_range);
}

TEST(BlockTextArray, SavesLinesWithCarriageReturnLineFeed) {
  testsupport::TempDataRoot root;
  CBlockTextArray block;
  block.Append("N1 G21");
  block.Append("");
  block.Append("N2 G00 Z35.56000");
  // Opening for writing creates the file but not its folders.
  EXPECT_FALSE(block.SaveToFile("c:\\zoruvavu\\data\\Contour.NC")) << "the folder does not exist yet";
  std::filesystem::create_directories(root.Path() + "/c/zoruvavu/data");
  ASSERT_TRUE(block.SaveToFile("c:\\zoruvavu\\data\\Contour.NC"));
  // The empty line in the middle appears as a CR LF of its own.
  EXPECT_EQ(ReadBytes(root.Path() + "/c/zoruvavu/data/Contour.NC"), "N1 G21\r\n\r\nN2 G00 Z35.56000\r\n");

  // Saving again truncates; an empty container writes an empty file.
  CBlockTextArray empty;
  ASSERT_TRUE(empty.SaveToFile("c:\\zoruvavu\\data\\Contour.NC"));
  // Checked apart, because ReadBytes also returns an empty string for a missing file.
  EXPECT_TRUE(std::filesystem::exists(root.Path() + "/c/zoruvavu/data/Contour.NC"));
  EXPECT_EQ(ReadBytes(root.Path() + "/c/zoruvavu/data/Contour.NC"), "");
}

TEST(BlockTextArray, AFailedWriteIsReportedAsAFailure) {
  // /dev/full opens but refuses every byte written to it.
  CBlockTextArray block;
  // At 34 bytes a line with its CR LF this makes 340,000 bytes, several times the chunk that
  // WriteLines gathers before it writes.
  for (int i = 0; i < 10000; ++i) block.Append("N1 G1 X1.00000 Y1.00000 Z1.00000");
  EXPECT_FALSE(block.SaveToFile("/dev/full"));
}

TEST(BlockTextArray, LoadsEveryLineEndAndALastLineWithoutOne) {
  testsupport::TempDataRoot root;
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"crlf", "N1 G21\r\nN2 G00\r\n", {"N1 G21", "N2 G00"}},
      {"lf", "N1 G21\nN2 G00\n", {"N1 G21", "N2 G00"}},
      {"no end", "N1 G21\r\nN2 G00", {"N1 G21", "N2 G00"}},
      {"empty lines", "\r\n\nx\n", {"", "", "x"}},
      {"empty file", "", {}},
      {"lone carriage return kept", "a\rb\n", {"a\rb"}},
  };
  for (const Case& c : cases) {
    const std::string path = root.Path() + "/in.nc";
    WriteBytes(path, c.bytes);
    // In 16-byte blocks "kept" and "N1 G21" use 12 of the 15 usable bytes, so "N2 G00" needs a
    // second block and the load crosses a block boundary.
    CBlockTextArray block(16, 4);
    block.Append("kept");
    ASSERT_TRUE(block.LoadFromFile(path.c_str())) << c.name;
    std::vector<std::string> expected{"kept"};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(Lines(block), expected) << c.name;
  }

  CBlockTextArray block;
  block.Append("kept");
  EXPECT_FALSE(block.LoadFromFile((root.Path() + "/missing.nc").c_str()));
  EXPECT_EQ(Lines(block), (std::vector<std::string>{"kept"}));
}

TEST(BlockTextArray, SaveAndLoadRoundTripThroughTheMappedPath) {
  testsupport::TempDataRoot root;
  std::filesystem::create_directories(root.Path() + "/c/x");
  CBlockTextArray block(64, 4);
  // Far longer than the 64-byte blocks, so saving and loading also pass through a block sized for
  // one line.
  const std::string longLine(300, 'Z');
  for (const char* line : {"% 000001,MX,", "N1 G40 G80 G90 ; G44", "", longLine.c_str()}) block.Append(line);
  ASSERT_TRUE(block.SaveToFile("C:/x/000001.PIM"));
  CBlockTextArray loaded;
  // Saved with a capital drive letter and slashes, loaded with a small one and backslashes: both
  // must reach the same file.
  ASSERT_TRUE(loaded.LoadFromFile("c:\\x\\000001.PIM"));
  EXPECT_EQ(Lines(loaded), Lines(block));
}

TEST(BlockTextArray, ALocalPathIsLoadedAsItStands) {
  // A picked or dropped "drop/..\secret.nc" names the file "..\secret.nc"
  // in "drop", never "secret.nc" one folder up.
  testsupport::TempDataRoot root;
  std::filesystem::create_directories(root.Path() + "/drop");
  WriteBytes(root.Path() + "/secret.nc", "N1 SECRET\r\n");
  const std::string picked = root.Path() + "/drop/..\\secret.nc";
  CBlockTextArray block;
  block.Append("kept");
  // The picked file does not exist yet, while secret.nc one folder up does, so a load that treated
  // the backslash as a separator would succeed here.
  EXPECT_FALSE(block.LoadFromFile(picked.c_str(), kabrin::PathForm::kLocal));
  EXPECT_EQ(Lines(block), (std::vector<std::string>{"kept"}));
  WriteBytes(picked, "N1 PICKED\r\n");
  ASSERT_TRUE(block.LoadFromFile(picked.c_str(), kabrin::PathForm::kLocal));
  EXPECT_EQ(Lines(block), (std::vector<std::string>{"kept", "N1 PICKED"}));
}

TEST(BlockTextArray, LoadsOnlyARegularFileUpToTheProgramLimit) {
  testsupport::TempDataRoot root;
  const std::string folder = root.Folder("c/in");
  // The size passed is one byte over the limit, the smallest that must be refused.
  const std::vector<std::string> names = testsupport::MakeSpecialFiles(folder, ".nc", kProgramFileLimit + 1);
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    // Both forms are tried, because the path is resolved by its form before the file is opened.
    for (const kabrin::PathForm form : {kabrin::PathForm::kSystem, kabrin::PathForm::kLocal}) {
      const std::string path =
          form == kabrin::PathForm::kSystem ? "c:\\in\\" + name : folder + name;
      CBlockTextArray block;
      block.Append("kept");
      bool ended = false;
      const bool loaded = testsupport::WithFifoReleased(
          folder + "fifo.nc", [&] { return block.LoadFromFile(path.c_str(), form); }, ended);
      EXPECT_TRUE(ended) << path;
      EXPECT_FALSE(loaded) << path;
      EXPECT_EQ(Lines(block), (std::vector<std::string>{"kept"})) << path;
    }
  }
}

TEST(GridCounts, CountSamplesOnBothSidesOfTheCentre) {
  struct Case {
    double extent, step;
    int odd, half;
  } cases[] = {
      {10.0, 1.0, 21, 11}, {10.4, 1.0, 21, 11}, {10.5, 1.0, 23, 12}, {12.7, 2.0, 13, 7}, {0.0, 1.0, 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OddGridCount(c.extent, c.step), c.odd) << c.extent << "/" << c.step;
    EXPECT_EQ(HalfGridCount(c.extent, c.step), c.half) << c.extent << "/" << c.step;
  }
}

TEST(SmartMapStringToLongArray, OwnsItsArrays) {
  CSmartMapStringToLongArray map;
  EXPECT_TRUE(map.WillDelete());
  map.Insert("AB1234", new CLongArray{1, 2});
  map.Insert("CD5678", new CLongArray{7});
  ASSERT_NE(map.Find("AB1234"), nullptr);
  // Find returns the stored array itself, so the added element must show at the next Find.
  map.Find("AB1234")->push_back(3);
  EXPECT_EQ(*map.Find("AB1234"), (CLongArray{1, 2, 3}));
  map.Flush();
  EXPECT_EQ(map.Count(), 0);
  map.Insert("EF", new CLongArray{});  // freed by the destructor
}

}  // namespace
