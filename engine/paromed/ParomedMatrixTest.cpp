/*
 * Checks the text of a matrix section and the file name made from its title. Feet built from
 * synthetic scans and customers built from raw records go through CFootBuilderEx into a
 * CBlockTextArray, whose lines are then compared by index: 0 to 18 are header texts, 19 is ROWS,
 * 20 is COLS, 21 is MARKTYPE, and the rows start at 22. The fixture controls the time zone and the
 * locale, because both belong to the process and could carry over from one test to the next.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/paromed/FootBuilderEx.h"
#include "engine/paromed/ParomedFileName.h"
#include "morvell/TestStoredFeet.h"
#include "morvell/TestSyntheticFeet.h"
#include "recorddb/Customer.h"
#include "recorddb/Foot.h"

namespace {

constexpr int32_t kScanDate = 1236434709;  // 7 March 2009 14:05:09 UTC

class ParomedMatrixTest : public ::testing::Test {
 protected:
  // Titles hold the scan's local time, so a test expecting 140509 needs a known zone whatever the
  // machine's own.
  void SetUp() override { SetZone("UTC"); }
  // Runs even when an ASSERT leaves a test early, so a comma locale or a foreign zone does not
  // reach the next test.
  void TearDown() override {
    std::setlocale(LC_ALL, "C");
    unsetenv("TZ");
    tzset();
  }
  static void SetZone(const char* zone) {
    setenv("TZ", zone, 1);
    // localtime_r need not reread TZ by itself, so the new zone is put in force here.
    tzset();
  }
};

CCustomer MakeCustomer(const char* first, const char* last, const char* id, short sex, const char* worker) {
  // Starts with all fields zero; a text must still be shorter than its field, since strncpy adds
  // no terminator to one that fills it.
  db_Client client{};
  std::strncpy(client.FirstName, first, sizeof client.FirstName);
  std::strncpy(client.LastName, last, sizeof client.LastName);
  std::strncpy(client.ID, id, sizeof client.ID);
  std::strncpy(client.Operator, worker, sizeof client.Operator);
  client.Sex = sex;
  return CCustomer(client);
}

std::unique_ptr<CFoot> MakeFoot(short side, int32_t date, int variant = 0) {
  std::unique_ptr<CFoot> foot = testsupport::StoredFoot(testsupport::SyntheticScan(side, 9, variant));
  foot->SetDate(date);
  return foot;
}

std::vector<std::string> Lines(const CBlockTextArray& block) {
  std::vector<std::string> lines;
  for (int i = 0; i < block.GetSize(); ++i) lines.emplace_back(block.GetAt(i));
  return lines;
}

// The numbers of a row line; each number is followed by exactly one blank.
std::vector<float> RowValues(const std::string& line) {
  std::vector<float> values;
  std::size_t start = 0;
  while (start < line.size()) {
    const std::size_t blank = line.find(' ', start);
    EXPECT_NE(blank, std::string::npos) << "row line without its closing blank: " << line;
    // EXPECT does not stop the function, and without this break npos + 1 would wrap to 0 and the
    // loop would read the line from its start for ever.
    if (blank == std::string::npos) break;
    // stof follows the current locale, so rows are parsed under "C"; with a decimal comma "12.3"
    // would read as 12.
    values.push_back(std::stof(line.substr(start, blank - start)));
    start = blank + 1;
  }
  return values;
}

TEST_F(ParomedMatrixTest, HeaderOfALeftFootReadsExactly) {
  CCustomer customer = MakeCustomer("Ann", "Lee", "C-0042", 0, "ops@lab");
  std::unique_ptr<CFoot> foot = MakeFoot(0, kScanDate);
  CFootBuilderEx builder(*foot);
  CBlockTextArray block;
  builder.WriteParomedMatrixFile(customer, CFootBuilderEx::kJobResolution, block);

  const std::vector<std::string> lines = Lines(block);
  ASSERT_GT(lines.size(), 22u);
  const std::vector<std::string> header(lines.begin(), lines.begin() + 20);
  const std::vector<std::string> expected = {
      "# Paromed Text Matrix File Format Version 1.0",
      "# Lee-Ann-20090307140509-L",
      "ID = C-0042",
      "FOOTSIDE = L",
      "SIDE = TOP",
      "DATE = 20090307",
      "TIME = 140509",
      "COMMENT = ",
      "FIRSTNAME = Ann",
      "LASTNAME = Lee",
      "GENDER = male",
      "COMPANY = VELKU",
      "WORKER = ops@lab",
      "SCALE_X = 1.0",
      "SCALE_Y = 1.0",
      "SCALE_Z = 1.0",
      "OFFSET_X = 0.0",
      "OFFSET_Y = 0.0",
      "OFFSET_Z = 0.0",
  };
  EXPECT_EQ(std::vector<std::string>(header.begin(), header.begin() + 19), expected);
  int rows = 0;
  int cols = 0;
  ASSERT_EQ(std::sscanf(lines[19].c_str(), "ROWS = %d", &rows), 1) << lines[19];
  ASSERT_EQ(std::sscanf(lines[20].c_str(), "COLS = %d", &cols), 1) << lines[20];
  EXPECT_EQ(lines[21], "MARKTYPE = -1.0");

  // One line per row, each of COLS values; ten cells of margin around the
  // outline are marked, the inside holds the foot's heights in millimetres.
  ASSERT_EQ(static_cast<int>(lines.size()), 22 + rows);
  // With ten margin cells at each end, more than 200 rows leave over 180 for the outline, and more
  // than 60 columns leave over 40.
  EXPECT_GT(rows, 200);  // 1 mm cells along a size-9 insole
  EXPECT_GT(cols, 60);
  int inside = 0;
  for (int r = 0; r < rows; ++r) {
    const std::vector<float> values = RowValues(lines[22 + r]);
    ASSERT_EQ(static_cast<int>(values.size()), cols) << "row " << r;
    for (int c = 0; c < cols; ++c) {
      // With 270 rows, for example, the margin is rows 0 to 9 and 260 to 269.
      const bool margin = r < 10 || r >= rows - 10 || c < 10 || c >= cols - 10;
      if (margin) {
        EXPECT_EQ(values[c], -1.0f) << r << "," << c;
      }
      if (values[c] != -1.0f) {
        ++inside;
        EXPECT_GT(values[c], 0.0f);
        EXPECT_LT(values[c], 100.0f);
      }
    }
  }
  // Without a lower bound a matrix marked -1 throughout would pass the loop above.
  EXPECT_GT(inside, rows * cols / 3);
}

TEST_F(ParomedMatrixTest, SideGenderAndCutFieldsFollowTheRecords) {
  struct Case {
    short side;
    short sex;
    char letter;
    const char* gender;
  };
  const std::string longName(30, 'N');
  const std::string longId(49, 'I');
  // Side -3 and sex 2 show that values other than 0 and 1 count as right and female, so the
  // records must be tested against zero rather than against 1.
  for (const Case& c : {Case{0, 0, 'L', "male"}, Case{1, 1, 'R', "female"}, Case{-3, 2, 'R', "female"}}) {
    SCOPED_TRACE(c.letter);
    CCustomer customer = MakeCustomer(longName.c_str(), "O'Neil", longId.c_str(), c.sex, "");
    std::unique_ptr<CFoot> foot = MakeFoot(c.side, kScanDate);
    CFootBuilderEx builder(*foot);
    // MakeHeader and WriteParomedHeader are called directly here, so the block holds the 22 header
    // lines and no rows.
    const ParomedHeader header = builder.MakeHeader(customer, 10, 0, 0);
    CBlockTextArray block;
    WriteParomedHeader(block, header);
    const std::vector<std::string> lines = Lines(block);
    ASSERT_EQ(lines.size(), 22u);
    EXPECT_EQ(lines[1], "# O'Neil-" + longName + "-20090307140509-" + c.letter);
    EXPECT_EQ(lines[2], "ID = " + longId);
    EXPECT_EQ(lines[3], std::string("FOOTSIDE = ") + c.letter);
    EXPECT_EQ(lines[8], "FIRSTNAME = " + longName);
    EXPECT_EQ(lines[10], std::string("GENDER = ") + c.gender);
    EXPECT_EQ(lines[12], "WORKER = ");
  }

  // Texts longer than their fields are cut when copied in.
  CString field;
  // 300 characters come out as 255, while "short" below fits its field and stays whole.
  ParomedHeader::CopyCut(field, std::string(300, 'c'), ParomedHeader::kCommentLength);
  EXPECT_EQ(field.size(), 255u);
  ParomedHeader::CopyCut(field, "short", ParomedHeader::kShortLength);
  EXPECT_EQ(field, "short");
}

TEST_F(ParomedMatrixTest, DateAndTimeAreTheLocalTimeOfTheScan) {
  struct Case {
    const char* zone;
    const char* title;
  };
  // POSIX zone texts count hours west of UTC: EST5 turns 14:05:09 into 09:05:09, JST-9 into
  // 23:05:09, and NZST-12 into 02:05:09 of the next day, so the date must move with the time.
  for (const Case& c : {Case{"UTC", "# Lee-Ann-20090307140509-L"}, Case{"EST5", "# Lee-Ann-20090307090509-L"},
                        Case{"JST-9", "# Lee-Ann-20090307230509-L"}, Case{"NZST-12", "# Lee-Ann-20090308020509-L"}}) {
    SCOPED_TRACE(c.zone);
    SetZone(c.zone);
    CCustomer customer = MakeCustomer("Ann", "Lee", "C1", 0, "");
    std::unique_ptr<CFoot> foot = MakeFoot(0, kScanDate);
    CFootBuilderEx builder(*foot);
    CBlockTextArray block;
    WriteParomedHeader(block, builder.MakeHeader(customer, 10, 0, 0));
    EXPECT_EQ(Lines(block)[1], c.title);
  }
}

TEST_F(ParomedMatrixTest, RowsHoldOneDecimalAndATrailingBlankInAnyLocale) {
  // The constructor takes columns before rows, while the indexes are row first: 3 columns and 2
  // rows give two lines of three values.
  CSmartMatrix<float> matrix(3, 2);
  matrix[0][0] = -1.0f;
  matrix[0][1] = 0.5f;
  matrix[0][2] = 12.34f;
  matrix[1][0] = 0.04f;
  matrix[1][1] = 0.06f;
  matrix[1][2] = 250.0f;
  // 12.34 rounds to 12.3, 0.04 to 0.0 and 0.06 to 0.1; the closing blank belongs to each line.
  const std::vector<std::string> expected = {"-1.0 0.5 12.3 ", "0.0 0.1 250.0 "};

  CBlockTextArray plain;
  WriteParomedRows(plain, matrix);
  EXPECT_EQ(Lines(plain), expected);

  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
      << "no decimal-comma locale installed (scripts/install-deps makes de_DE.UTF-8)";
  // Shows that printf really writes a comma now; otherwise equal output below would say nothing
  // about the locale.
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  CBlockTextArray comma;
  WriteParomedRows(comma, matrix);
  ParomedHeader header;
  header.scaleX = 0.5f;
  WriteParomedHeader(comma, header);
  std::setlocale(LC_ALL, "C");
  EXPECT_STREQ(probe, "1,5") << "the locale did not take effect";
  const std::vector<std::string> lines = Lines(comma);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 2), expected);
  EXPECT_EQ(lines[2 + 13], "SCALE_X = 0.5");
  EXPECT_EQ(lines[2 + 21], "MARKTYPE = -1.0");
}

TEST_F(ParomedMatrixTest, AFootWithoutMatrixStillGetsItsHeader) {
  // A resolution the mesh refuses gives no matrix at all.
  CCustomer customer = MakeCustomer("Ann", "Lee", "C1", 0, "");
  std::unique_ptr<CFoot> foot = MakeFoot(1, kScanDate);
  CFootBuilderEx builder(*foot);
  CBlockTextArray block;
  builder.WriteParomedMatrixFile(customer, 0, block);
  const std::vector<std::string> lines = Lines(block);
  ASSERT_EQ(lines.size(), 22u);
  EXPECT_EQ(lines[0], "# Paromed Text Matrix File Format Version 1.0");
  EXPECT_EQ(lines[19], "ROWS = 0");
  EXPECT_EQ(lines[20], "COLS = 0");
}

TEST_F(ParomedMatrixTest, TwoFeetGiveTwoCompleteSections) {
  CCustomer customer = MakeCustomer("Ann", "Lee", "C1", 1, "");
  std::unique_ptr<CFoot> left = MakeFoot(0, kScanDate, 1);
  // One minute later, so the second title reads 140609 and cannot be mistaken for the first.
  std::unique_ptr<CFoot> right = MakeFoot(1, kScanDate + 60, 2);
  CBlockTextArray block;
  CFootBuilderEx(*left).WriteParomedMatrixFile(customer, 10, block);
  const int firstLines = block.GetSize();
  CFootBuilderEx(*right).WriteParomedMatrixFile(customer, 10, block);

  const std::vector<std::string> lines = Lines(block);
  int rows = 0;
  ASSERT_EQ(std::sscanf(lines[19].c_str(), "ROWS = %d", &rows), 1);
  ASSERT_EQ(firstLines, 22 + rows);
  EXPECT_EQ(lines[firstLines], "# Paromed Text Matrix File Format Version 1.0");
  EXPECT_EQ(lines[firstLines + 1], "# Lee-Ann-20090307140609-R");
  ASSERT_EQ(std::sscanf(lines[firstLines + 19].c_str(), "ROWS = %d", &rows), 1);
  EXPECT_EQ(static_cast<int>(lines.size()), firstLines + 22 + rows);
}

TEST(ParomedFileNameTest, NamesFromTheTitleLine) {
  struct Case {
    const char* title;
    int tiles;
    const char* name;
  };
  // In "../../etc" each ".." and each "/" gives one "_", four in all. In "a...b" the first two
  // dots give one "_" and the third stays, as the next character is "b".
  const Case cases[] = {
      // Ordinary titles: "#" removed, blanks trimmed and made "_", the side
      // letter kept for one foot and "B" for more.
      {"# Lee-Ann-20090307140509-L", 1, "Lee-Ann-20090307140509-L.mat"},
      {"# Lee-Ann-20090307140509-R", 1, "Lee-Ann-20090307140509-R.mat"},
      {"# Lee-Ann-20090307140509-L", 2, "Lee-Ann-20090307140509-B.mat"},
      {"# Van der Berg-Mary Ann-20090307140509-R", 5, "Van_der_Berg-Mary_Ann-20090307140509-B.mat"},
      {"# O'Neil-Zoë-20090307140509-L", 1, "O'Neil-Zoë-20090307140509-L.mat"},
      {"# St. Clair-J.-20090307140509-L", 1, "St._Clair-J.-20090307140509-L.mat"},
      // Unsafe names cannot leave the sheet's folder or make a bad name.
      {"# ../../etc-x-20090307140509-L", 1, "____etc-x-20090307140509-L.mat"},
      {"# ..\\..\\evil-x-20090307140509-L", 1, "____evil-x-20090307140509-L.mat"},
      {"# a...b-x-20090307140509-L", 1, "a_.b-x-20090307140509-L.mat"},
      {"# C:name-<x>-\"q\"|w?*-20090307140509-L", 1, "C_name-_x_-_q__w__-20090307140509-L.mat"},
      {"# tab\there-x\x01y\x7f-20090307140509-L", 1, "tab_here-x_y_-20090307140509-L.mat"},
  };
  for (const Case& c : cases) EXPECT_EQ(MakeParomedFileName(c.title, c.tiles), c.name) << c.title;
}

}  // namespace
