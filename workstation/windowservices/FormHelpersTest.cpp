/*
 * Tests the helpers that format numbers for a form, compare its fields with stored settings and
 * fill its drop-down lists. The comparisons run on plain texts and values, the list tests on combo
 * boxes that are never shown. One test switches the locale of the whole process to a decimal comma
 * and back, to show that numbers are written and read with a point regardless.
 */
#include "workstation/windowservices/FormHelpers.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <clocale>
#include <cmath>
#include <limits>

#include "mfcgui/Window.h"
#include "workstation/windowservices/DialogControls.h"

namespace {

TEST(FormHelpers, FloatTextComparisonsFollowTheStoredFloat) {
  struct Case {
    const char* text;
    float stored;
    bool changed;
  };
  // A NaN equals nothing, not even itself, so any text compared with it counts as changed.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {"1524.0000", 1524.0f, false},
      {"abc", 0.0f, false},  // atof reads 0
      {"abc", 3.0f, true},
      {"", 0.0f, false},
      {"0.127", 0.127f, false},
      {"0.1", 0.127f, true},  // one decimal of the stored Z limit
      {"35.6", 35.56f, true},
      {"1e3", 1000.0f, false},
      {"  12.5mm", 12.5f, false},  // the number at the start, blanks before it
      {"12,5", 12.5f, true},       // never a decimal comma
      {"0", nan, true},            // unordered: changed
  };
  // The text and the stored value are printed on failure, since the loop gives each case the same
  // line.
  for (const Case& c : cases) EXPECT_EQ(IsFloatTextChanged(c.text, c.stored), c.changed) << c.text << " " << c.stored;
}

TEST(FormHelpers, ScaledIntegerAndCheckComparisons) {
  // Rounded half away from zero before comparing.
  EXPECT_FALSE(IsScaledTextChanged("25.40", 254, 10.0));
  // 25.46 x 10 is 254.6; adding 0.5 gives 255.1, truncated to 255.
  EXPECT_FALSE(IsScaledTextChanged("25.46", 255, 10.0));
  // The half is subtracted below zero: -24.6 becomes -25.1, truncated to -25.
  EXPECT_FALSE(IsScaledTextChanged("-2.46", -25, 10.0));
  EXPECT_FALSE(IsScaledTextChanged("330.00", 3300, 10.0));
  // 3300.6 becomes 3301.1 and so 3301, which is not the stored 3300.
  EXPECT_TRUE(IsScaledTextChanged("330.06", 3300, 10.0));
  EXPECT_FALSE(IsScaledTextChanged("", 0, 10.0));
  EXPECT_TRUE(IsScaledTextChanged("1e30", 0, 10.0)) << "beyond an int is a change, never undefined";
  // Integers taken as 16 bits.
  EXPECT_FALSE(IsIntTextChanged("3", 3));
  // 65537 is 0x10001, and its low 16 bits are 1.
  EXPECT_FALSE(IsIntTextChanged("65537", 1));
  // Reading stops at the point, so the text counts as 12 and is not rounded to 13.
  EXPECT_FALSE(IsIntTextChanged("12.9", 12));
  EXPECT_TRUE(IsIntTextChanged("4", 3));
  // Check boxes against an on value.
  EXPECT_FALSE(IsCheckStateChanged(true, 3, 3));
  EXPECT_FALSE(IsCheckStateChanged(false, 3, 0));
  // Any stored value other than the on value agrees with an unchecked box, not just 0.
  EXPECT_FALSE(IsCheckStateChanged(false, 3, 2));
  EXPECT_TRUE(IsCheckStateChanged(true, 3, 0));
  EXPECT_TRUE(IsCheckStateChanged(false, 3, 3));
}

TEST(FormHelpers, NumbersAreShownWithAPointInADecimalCommaLocale) {
  // An assertion, because without this locale the test would pass without proving anything.
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the de_DE.UTF-8 locale is not installed";
  QWidget form;
  auto* edit = new QLineEdit(&form);
  SetControlId(*edit, 1050);
  SetDlgItemFloat(form, 1050, 1524.0f, "%3.4f");
  EXPECT_EQ(GetText(form, 1050), "1524.0000");
  // The text goes the whole way: formatted, shown in the edit, read back and parsed to the same
  // float.
  EXPECT_FALSE(IsFloatTextChanged(GetText(form, 1050).c_str(), 1524.0f));
  SetDlgItemShort(form, 1050, -3, "%d");
  EXPECT_EQ(GetText(form, 1050), "-3");
  CString text;
  SetDlgItemFloat(text, 0.127f, "%3.1f");
  // One decimal loses the rest of 0.127, so reading this text back would count as a change.
  EXPECT_EQ(text, "0.1");
  // The locale belongs to the process and would otherwise stay in force for the tests that follow.
  std::setlocale(LC_ALL, "C");
}

TEST(FormHelpers, AFormatOfAnotherKindGivesTheEmptyText) {
  CString text = "x";
  // Besides wrong kinds and counts, "%*.1f" would take its width from a further argument and "%Lf"
  // expects a long double; neither fits the one double passed.
  for (const char* format : {"%d", "%s", "%3.1f %3.1f", "%*.1f", "%n", "no conversion", "%Lf"}) {
    SetDlgItemFloat(text, 1.5f, format);
    EXPECT_EQ(text, "") << format;
  }
  // "%%" is plain text and not a second conversion. The width of 5 pads "1.50" with one blank,
  // which follows the blank of the format.
  SetDlgItemFloat(text, 1.5f, "%% %5.2f mm");
  EXPECT_EQ(text, "%  1.50 mm");
  QComboBox list;
  AddComboItem(list, "Heel Toe", 0, "%d");
  // The item is still added, only with an empty text.
  EXPECT_EQ(list.itemText(0), QString());
}

TEST(FormHelpers, ListItemsCarrySixteenBitValuesAndAddingSelectsNothing) {
  QComboBox list;
  EXPECT_EQ(AddComboItem(list, "Medial Lateral", 1), 0);
  EXPECT_EQ(AddComboItem(list, "Heel Toe", 0), 1);
  EXPECT_EQ(AddComboFloatItem(list, 2.0f, 20, "%1.1f"), 2);
  EXPECT_EQ(list.itemText(2), QStringLiteral("2.0"));
  EXPECT_EQ(list.currentIndex(), -1) << "adding never selects";

  // A value no item carries, so that a write by the call below would show.
  short value = 77;
  EXPECT_EQ(GetComboSelectedData(list, value), -1);
  EXPECT_EQ(value, 77) << "untouched without a selection";
  EXPECT_FALSE(IsComboSelectionChanged(list, 5)) << "no selection is no change";

  EXPECT_EQ(SelectComboItemByData(list, 0), 1);
  EXPECT_EQ(GetComboSelectedData(list, value), 1);
  EXPECT_EQ(value, 0);
  EXPECT_FALSE(IsComboSelectionChanged(list, 0));
  EXPECT_TRUE(IsComboSelectionChanged(list, 1));
  EXPECT_EQ(SelectComboItemByData(list, 30), -1);
  EXPECT_EQ(list.currentIndex(), 1) << "no match keeps the selection";

  // Values compare as 16 bits.
  AddComboItem(list, "wrapped", static_cast<short>(-1));
  // 0xFFFF as a short is -1, the value of the item just added at index 3.
  EXPECT_EQ(SelectComboItemByData(list, static_cast<short>(0xFFFF)), 3);
  QComboBox empty;
  EXPECT_EQ(SelectComboItemByData(empty, 0), -1);
}

TEST(FormHelpers, PercentListsSelectTheStoredFraction) {
  QComboBox list;
  struct Case {
    double fraction;
    int index;
  };
  // 0.75 gives trunc(75.05) - 1 = 74. The float 0.3 is slightly off as a double, which the added
  // 0.05 absorbs: trunc(30.05) - 1 = 29. 1.01 gives 100, one past the last index, and a NaN fails
  // both range checks, so each selects nothing.
  const Case cases[] = {{0.75, 74}, {static_cast<double>(0.3f), 29}, {0.0, -1}, {1.0, 99},
                        {1.01, -1}, {-0.5, -1},                       {std::nan(""), -1}};
  for (const Case& c : cases) {
    FillPercentCombo(list, c.fraction);
    // The same list is filled again for each case, so a count of 100 also shows that the old items
    // were removed.
    ASSERT_EQ(list.count(), 100);
    EXPECT_EQ(list.currentIndex(), c.index) << c.fraction;
  }
  // The numbers are padded to three places, so a search for the text "1" would not match this
  // item.
  EXPECT_EQ(list.itemText(0), QStringLiteral("  1"));
  EXPECT_EQ(list.itemText(74), QStringLiteral(" 75"));
  EXPECT_EQ(list.itemText(99), QStringLiteral("100"));
}

}  // namespace
