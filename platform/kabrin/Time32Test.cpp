/*
 * Checks the conversion between seconds and calendar fields in both directions, the fixed English
 * names and the clock. The fixture sets the time zone to UTC around each test, so the expected
 * numbers do not depend on the machine's zone.
 */
#include "kabrin/Time32.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>

namespace {

class Time32Test : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    // Makes the C library take up the changed variable; localtime_r need not reread it by itself.
    tzset();
  }
  void TearDown() override {
    unsetenv("TZ");
    tzset();
  }
};

TEST_F(Time32Test, FieldsAndFormat) {
  const CTime32 t(1236421800);  // 2009-03-07 10:30:00 UTC, a Saturday
  EXPECT_EQ(t.GetYear(), 2009);
  EXPECT_EQ(t.GetMonth(), 3);
  EXPECT_EQ(t.GetDay(), 7);
  EXPECT_EQ(t.GetHour(), 10);
  EXPECT_EQ(t.GetMinute(), 30);
  EXPECT_EQ(t.GetSecond(), 0);
  EXPECT_EQ(t.Format("%a %b %d %H:%M:%S %Y"), "Sat Mar 07 10:30:00 2009");
  EXPECT_EQ(t.Format("%d-%m-%Y"), "07-03-2009");
  EXPECT_EQ(t.Format(""), "");
}

TEST_F(Time32Test, CalendarConstructorRoundTrips) {
  const CTime32 t(2009, 3, 7, 10, 30, 0, -1);
  EXPECT_EQ(t.GetTime(), 1236421800);
  EXPECT_EQ(CTime32(1970, 1, 1, 0, 0, 0, 0).GetTime(), 0);
}

TEST_F(Time32Test, NamesIgnoreTheProcessLocale) {
  // scripts/install-deps generates the locale; without it the test cannot
  // show anything and fails.
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "no de_DE.UTF-8 locale installed";
  EXPECT_EQ(CTime32(1236421800).Format("%a %b"), "Sat Mar");
  // The locale belongs to the whole process, so it is put back for later tests.
  std::setlocale(LC_ALL, "C");
}

TEST_F(Time32Test, CurrentTimeIsNow) {
  const auto now = static_cast<int32_t>(std::time(nullptr));
  // Two seconds of slack let the clock tick between the readings.
  EXPECT_LE(std::abs(CTime32::GetCurrentTime().GetTime() - now), 2);
}

}  // namespace
