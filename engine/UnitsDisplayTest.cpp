/*
 * Compares whole description lines in both units, including null texts, negative lengths and a
 * foreign number format, and then checks the process-wide display. The fixture pins the time zone,
 * because the date is shown in local time and the expected lines spell it out.
 */
#include "engine/UnitsDisplay.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "recorddb/Customer.h"
#include "recorddb/Foot.h"
#include "recorddb/RecordFixtures.h"

namespace {

class UnitsDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // tzset makes the C library read the changed TZ; without it the old zone could stay in force.
    setenv("TZ", "UTC", 1);
    tzset();
  }
  void TearDown() override {
    // Gives the zone back to the system's setting for the tests that follow.
    unsetenv("TZ");
    tzset();
  }
};

constexpr int32_t kDate = 1'700'000'000;  // Tue Nov 14 22:13:20 2023 UTC

TEST_F(UnitsDisplayTest, LinesInMillimetresAndInches) {
  CMetricUnitsDisplay metric;
  CEnglishUnitsDisplay english;
  EXPECT_EQ(metric.FormatLine("AB01CD", "John", "Doe", kDate, 0, 9, 1200, 2543),
            "AB01CD  John Doe  Tue Nov 14 22:13:20 2023 L 9  254.3 mm");
  EXPECT_EQ(english.FormatLine("AB01CD", "John", "Doe", kDate, 0, 9, 1200, 2543),
            "AB01CD  John Doe  Tue Nov 14 22:13:20 2023 L 9  10.01 inches");
  // Any side but 0 is the right foot; the width is never shown; the length
  // is an unsigned count; the date text loses its line feed, as does a name.
  EXPECT_EQ(metric.FormatLine("X", "A\nB", "C", kDate, -1, 12, 99999, 5),
            "X  AB C  Tue Nov 14 22:13:20 2023 R 12  0.5 mm");
  // The five blanks are the separators around two empty names: two, one and two.
  EXPECT_EQ(english.FormatLine("X", "", "", kDate, 1, 3, 0, 0), "X     Tue Nov 14 22:13:20 2023 R 3  0.00 inches");
  // -1 reads as the unsigned count 4294967295, and a tenth of that is 429496729.5.
  EXPECT_EQ(metric.FormatLine(nullptr, nullptr, nullptr, kDate, 0, 0, 0, -1),
            "     Tue Nov 14 22:13:20 2023 L 0  429496729.5 mm");
}

TEST_F(UnitsDisplayTest, NumbersIgnoreTheProcessLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied at once, because a later setlocale call may overwrite the text behind the pointer.
  const std::string saved = previous == nullptr ? "C" : previous;
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) FAIL() << "de_DE.UTF-8 locale missing (scripts/install-deps)";
  CMetricUnitsDisplay metric;
  const CString line = metric.FormatLine("ID", "F", "L", kDate, 0, 9, 0, 2543);
  std::setlocale(LC_NUMERIC, saved.c_str());
  // The last nine characters hold the length; German number format would show 254,3.
  EXPECT_EQ(line.substr(line.size() - 9), " 254.3 mm");
}

TEST_F(UnitsDisplayTest, ItemLineReadsTheRecords) {
  CCustomer customer(fixtures::ClientFields("Doe", "Jane", "DOE02"));
  auto foot = fixtures::FullFoot("DOE02", 1);  // right foot, size 9, date kDate + 1
  EXPECT_EQ(CUnitsDisplay::GetReference()->FormatItemLine(customer, *foot, 800, 2543),
            "DOE02  Jane Doe  Tue Nov 14 22:13:21 2023 R 9  254.3 mm");
}

TEST_F(UnitsDisplayTest, OneProcessWideMetricDisplay) {
  CUnitsDisplay* first = CUnitsDisplay::GetReference();
  EXPECT_EQ(CUnitsDisplay::GetReference(), first);
  EXPECT_NE(dynamic_cast<CMetricUnitsDisplay*>(first), nullptr);
  CUnitsDisplay::CreateInstance();
  // Asks for the display again, since CreateInstance has deleted the object behind first.
  EXPECT_NE(dynamic_cast<CMetricUnitsDisplay*>(CUnitsDisplay::GetReference()), nullptr);
  EXPECT_EQ(CUnitsDisplay::GetReference()->FormatPair(1, 2), "");
  CEnglishUnitsDisplay english;
  EXPECT_EQ(english.FormatPair(3, 4), "");
}

}  // namespace
