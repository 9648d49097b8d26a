// Templates laid out to their controls' content: places kept while the
// content fits, columns widened by a list's items, rows made taller by a
// static's lines, the groups side by side apart, hidden controls asking no
// room, and the layout following later content.

#include "mfcgui/TemplateLayout.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLayout>
#include <QStyle>
#include <QStyleOptionComboBox>

#include "mfcgui/DialogTemplate.h"
#include "mfcgui/DialogUnits.h"
#include "mfcgui/QtGeometry.h"
#include "mfcgui/Static.h"
#include "mfcgui/Window.h"
#include "mfcgui/WindowStyles.h"
#include "testsupport/WidgetImages.h"

namespace {

constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;

// Two groups side by side: a list beside its label over a caption on the
// left; an edit beside its label over a hidden check box on the right.
constexpr DialogItemTemplate kItems[] = {
    {"STATIC", 10, "Kind", 5, 6, 20, 9, kShown},
    {"COMBOBOX", 11, "", 27, 4, 33, 12, kShown},
    {"STATIC", 12, "Notes", 5, 20, 55, 9, kShown},
    {"STATIC", 13, "Below", 5, 32, 55, 9, kShown},
    {"STATIC", 20, "Size", 70, 6, 25, 9, kShown},
    {"EDIT", 21, "", 97, 4, 33, 12, kShown},
    {"BUTTON", 22, "Keep", 70, 20, 60, 10, WS_CHILD | BS_AUTOCHECKBOX},
    {"STATIC", 23, "Last", 70, 32, 60, 9, kShown},
};
constexpr DialogTemplate kForm{900, "", kShown, 140, 50, "MS Sans Serif", 8, kItems};

class TemplateLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    templateSize_ = ToQSize(BuildDialogItems(window_, kForm, {}, DialogItemPlacement::kFitContent));
    window_.resize(templateSize_);
    testsupport::ShowAndExpose(window_);
    for (const DialogItemTemplate& item : kItems) {
      places_[item.id] = ToQRect(units_.ToPixels(CRect(item.x, item.y, item.x + item.cx, item.y + item.cy)));
    }
  }
  QWidget& Control(UINT id) { return *FindControl(window_, id); }
  QRect At(UINT id) { return Control(id).geometry(); }
  void Settle() { QApplication::processEvents(); }

  QWidget window_;
  CDialogUnits units_{DialogFont()};
  QSize templateSize_;
  std::map<UINT, QRect> places_;
};

TEST_F(TemplateLayoutTest, ControlsKeepTheirPlacesWhileTheirContentFits) {
  auto* layout = dynamic_cast<CTemplateLayout*>(window_.layout());
  ASSERT_NE(layout, nullptr);
  for (const DialogItemTemplate& item : kItems) EXPECT_EQ(At(item.id), places_[item.id]) << item.id;
  EXPECT_EQ(layout->sizeHint(), templateSize_);
}

TEST_F(TemplateLayoutTest, AListsLongItemWidensItsColumnAndMovesWhatLiesRightOfIt) {
  auto& list = *qobject_cast<QComboBox*>(&Control(11));
  const QString item = QStringLiteral("A rather long list item");
  list.addItem(item);
  Settle();
  const int growth = At(11).width() - places_[11].width();
  ASSERT_GT(growth, 0);
  EXPECT_EQ(At(11), places_[11].adjusted(0, 0, growth, 0)) << "wider from its place";
  QStyleOptionComboBox option;
  option.initFrom(&list);
  const QRect field = list.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &list);
  EXPECT_GE(field.width(), list.fontMetrics().horizontalAdvance(item)) << "the closed list shows the whole item";
  EXPECT_EQ(At(10), places_[10]) << "left of it";
  // The captions below span the list's column: they widen with it.
  EXPECT_EQ(At(12), places_[12].adjusted(0, 0, growth, 0));
  // The right group moves right by as much.
  for (const UINT id : {20u, 21u, 23u}) EXPECT_EQ(At(id), places_[id].translated(growth, 0)) << id;
  EXPECT_EQ(window_.layout()->sizeHint(), templateSize_ + QSize(growth, 0));
}

TEST_F(TemplateLayoutTest, AStaticsLinesMakeItsRowTallerOnItsSideOnly) {
  auto& notes = dynamic_cast<CStatic&>(Control(12));
  notes.SetWindowText("Notes that take more than one line in the caption's place");
  Settle();
  const int lines = notes.heightForWidth(places_[12].width());
  const int growth = lines - places_[12].height();
  ASSERT_GT(growth, 0);
  EXPECT_EQ(At(12), places_[12].adjusted(0, 0, 0, growth));
  EXPECT_EQ(At(13), places_[13].translated(0, growth)) << "below it, on its side";
  EXPECT_EQ(At(23), places_[23]) << "the other side keeps its rows";
  EXPECT_EQ(window_.layout()->sizeHint(), templateSize_ + QSize(0, growth));
}

TEST_F(TemplateLayoutTest, AHiddenControlAsksForRoomOnlyOnceShown) {
  auto& keep = *qobject_cast<QCheckBox*>(&Control(22));
  keep.setText(QStringLiteral("Keep the settings of every batch from now on"));
  Settle();
  EXPECT_EQ(window_.layout()->sizeHint(), templateSize_);
  EXPECT_EQ(At(22), places_[22]) << "placed, though hidden";
  keep.show();
  Settle();
  const int growth = keep.minimumSizeHint().width() - places_[22].width();
  ASSERT_GT(growth, 0);
  EXPECT_EQ(At(22), places_[22].adjusted(0, 0, growth, 0));
  EXPECT_EQ(window_.layout()->sizeHint(), templateSize_ + QSize(growth, 0));
}

}  // namespace
