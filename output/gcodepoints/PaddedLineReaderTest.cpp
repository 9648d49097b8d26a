// The lines of a file read in blocks: line ends, the last line, lines that
// cross block ends or outgrow the buffer, and the padding after each line.
#include "output/gcodepoints/PaddedLineReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

File FileOf(const std::string& text) {
  File file(std::tmpfile(), &std::fclose);
  std::fwrite(text.data(), 1, text.size(), file.get());
  std::rewind(file.get());
  return file;
}

// Every line up to its NUL; each line's padding is read too, so the address
// sanitizer sees a reader that hands out less than it promises.
std::vector<std::string> LinesOf(const std::string& text, std::size_t block) {
  File file = FileOf(text);
  PaddedLineReader reader(file.get(), block);
  std::vector<std::string> lines;
  unsigned sum = 0;
  while (const char* line = reader.Next()) {
    const std::size_t length = std::strlen(line);
    for (std::size_t i = 1; i <= PaddedLineReader::kPadding; ++i) sum += static_cast<unsigned char>(line[length + i]);
    lines.emplace_back(line, length);
  }
  EXPECT_EQ(reader.Next(), nullptr) << "the end stays the end";
  return lines;
}

struct ReaderCase {
  std::string text;
  std::vector<std::string> lines;
};

TEST(PaddedLineReader, SplitsLinesAsTheFileFormReadsThem) {
  const std::string longLine(70000, 'x');  // longer than the first buffer
  const std::vector<ReaderCase> cases = {
      {"", {}},
      {"\n", {""}},
      {"a", {"a"}},
      {"a\nb", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb\r\n\r\n", {"a", "b", ""}},
      {"a\rb\n", {"a\rb"}},                  // a CR alone ends no line
      {"a\r\r\n", {"a\r"}},                  // one CR goes with the LF
      {"a\r", {"a\r"}},                      // the last line keeps a CR without LF
      {std::string("a\0b\nc", 5), {"a", "c"}},  // a NUL ends what a scanner sees
      {"N1 X1\n" + longLine + "\nN3 Y2", {"N1 X1", longLine, "N3 Y2"}},
      {longLine + "\r\n", {longLine}},
  };
  for (const std::size_t block : {std::size_t{1}, std::size_t{2}, std::size_t{5}, PaddedLineReader::kBlock}) {
    for (const ReaderCase& c : cases) {
      EXPECT_EQ(LinesOf(c.text, block), c.lines) << "block " << block << ", text of " << c.text.size() << " bytes";
    }
  }
}

TEST(PaddedLineReader, ReadsFromTheCurrentPosition) {
  File file = FileOf("skip\nN2 X1\nN3\n");
  std::fseek(file.get(), 5, SEEK_SET);
  PaddedLineReader reader(file.get());
  EXPECT_STREQ(reader.Next(), "N2 X1");
  EXPECT_STREQ(reader.Next(), "N3");
  EXPECT_EQ(reader.Next(), nullptr);
}

}  // namespace
