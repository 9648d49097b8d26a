// Lists of numbers and names: adding selects nothing, a text selects its
// exact item before any item it begins, numbers read back as atoi reads them.
#include "workstation/printing/ComboHelpers.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

void Fill(QComboBox& list, std::initializer_list<const char*> texts) {
  for (const char* text : texts) list.addItem(QString::fromLatin1(text));
  list.setCurrentIndex(-1);
}

TEST(ComboHelpers, NumbersAreAddedUnselectedAndReadBack) {
  QComboBox list;
  EXPECT_EQ(AddComboNumber(list, 16, "%d"), 0);
  EXPECT_EQ(AddComboNumber(list, 148, "%d"), 1);
  EXPECT_EQ(AddComboNumber(list, 7, "%s"), 2) << "a format that is no integer conversion gives an empty item";
  EXPECT_EQ(list.itemText(1), QStringLiteral("148"));
  EXPECT_EQ(list.itemText(2), QString());
  EXPECT_EQ(list.currentIndex(), -1) << "adding selects nothing";
  EXPECT_EQ(GetComboValue(list), 0);
  list.setCurrentIndex(1);
  EXPECT_EQ(GetComboValue(list), 148);
  EXPECT_FALSE(ComboSelectionDiffers(list, "148"));
  EXPECT_TRUE(ComboSelectionDiffers(list, "149"));
}

TEST(ComboHelpers, ATextSelectsItsExactItemBeforeAnItemItBegins) {
  QComboBox list;
  Fill(list, {"", "Label", "Label 2", "Office", "label printer"});
  QSignalSpy activated(&list, &QComboBox::activated);
  struct Case {
    const char* text;
    int index;
  };
  const Case cases[] = {
      {"Label", 1},     // exact, letter case ignored: not "Label 2", which follows it
      {"LABEL 2", 2},   // exact
      {"", 0},          // the empty entry itself
      {"lab", 2},       // no exact item: the first it begins, from the third item on
      {"off", 3},       // a beginning
      {"La", 2},        // from the third item on, round to the first two
      {"Label", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SelectComboString(list, c.text), c.index) << c.text;
    EXPECT_EQ(list.currentIndex(), c.index) << c.text;
  }
  // No item: nothing selected.
  EXPECT_EQ(SelectComboString(list, "Printer 9"), -1);
  EXPECT_EQ(list.currentIndex(), -1);
  EXPECT_FALSE(ComboSelectionDiffers(list, "anything")) << "false without a selection";
  SelectComboString(list, "label printer");
  EXPECT_TRUE(ComboSelectionDiffers(list, "Label Printer")) << "letter case counts";
  EXPECT_EQ(activated.count(), 0) << "the program's selections raise no notice";
}

}  // namespace
