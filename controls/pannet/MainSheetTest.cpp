/*
 * Runs a property sheet with one page modally and checks its layout from inside the modal loop.
 * Resizing, flags and pages have to be set up before the loop starts, since the sheet's controls
 * are examined only once it runs.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTimer>

#include "controls/pannet/BaseMainSheet.h"
#include "mfcgui/QtGeometry.h"
#include "testsupport/WidgetImages.h"

namespace {

// The page is declared before the sheet, so it exists when it is added and outlives the sheet.
struct SheetFixture {
  SheetFixture() : sheet("Options", nullptr) {
    page.resize(240, 160);
    sheet.AddPage(&page, "General");
  }
  QWidget page;
  CBaseMainSheet sheet;
};

// Runs the sheet modally and checks it from inside its loop.
template <class Check>
void RunModal(CBaseMainSheet& sheet, Check check) {
  // The timer fires only once DoModal runs its event loop. Capturing by reference works because
  // DoModal does not return before accept. A failed ASSERT leaves just the check, so the sheet is
  // still closed.
  QTimer::singleShot(0, &sheet, [&] {
    check();
    sheet.accept();
  });
  sheet.DoModal();
}

TEST(MainSheet, AResizableSheetGrowsItsPaneAndMovesItsButtons) {
  SheetFixture fixture;
  CBaseMainSheet& sheet = fixture.sheet;
  sheet.SetResizable(true);
  RunModal(sheet, [&] {
    EXPECT_FALSE(sheet.IsInitialising());
    EXPECT_TRUE(sheet.GetTemplateStyle() & WS_THICKFRAME);
    // OK, Cancel and Help are hidden and the sheet lost their height; Apply stays.
    EXPECT_FALSE(sheet.GetDlgItem(IDOK)->isVisible());
    EXPECT_FALSE(sheet.GetDlgItem(IDCANCEL)->isVisible());
    EXPECT_EQ(sheet.GetDlgItem(IDHELP), nullptr);
    QWidget* apply = sheet.GetDlgItem(ID_APPLY_NOW);
    ASSERT_NE(apply, nullptr);
    const QSize first = sheet.size();
    EXPECT_EQ(sheet.GetMinimumSize(), FromQSize(first));

    const QRect applyBefore = apply->geometry();
    const QRect tabsBefore = sheet.GetTabControl()->geometry();
    const QRect pageBefore = fixture.page.geometry();
    // The 30 by 20 pixels gained move the Apply button but enlarge the tab control and the page,
    // whose top left corners stay in place.
    sheet.resize(first + QSize(30, 20));
    EXPECT_EQ(apply->geometry(), applyBefore.translated(30, 20));
    EXPECT_EQ(sheet.GetTabControl()->geometry(), tabsBefore.adjusted(0, 0, 30, 20));
    EXPECT_EQ(fixture.page.geometry(), pageBefore.adjusted(0, 0, 30, 20));
    testsupport::SaveGrab(sheet, QStringLiteral("pannet_main_sheet_grown"));

    // The request is below the minimum, so the sheet stops at its first size.
    sheet.resize(first - QSize(50, 50));
    EXPECT_EQ(sheet.size(), first);
  });
}

// The counterpart without SetResizable: a larger size is refused and the layout stays unchanged.
TEST(MainSheet, ASheetThatIsNotResizableKeepsItsSize) {
  SheetFixture fixture;
  CBaseMainSheet& sheet = fixture.sheet;
  RunModal(sheet, [&] {
    EXPECT_TRUE(sheet.IsInitialising());
    EXPECT_FALSE(sheet.GetTemplateStyle() & WS_THICKFRAME);
    const QSize first = sheet.size();
    const QRect tabs = sheet.GetTabControl()->geometry();
    sheet.resize(first + QSize(30, 20));
    EXPECT_EQ(sheet.size(), first);
    EXPECT_EQ(sheet.GetTabControl()->geometry(), tabs);
  });
}

TEST(MainSheet, InstallingPagesDropsApplyAndHelpAndTakesTheIcon) {
  SheetFixture fixture;
  CBaseMainSheet& sheet = fixture.sheet;
  // Set beforehand to show that InstallPages replaces the flags rather than adding to them.
  sheet.m_psh.dwFlags = PSH_HASHELP;
  sheet.InstallPages();
  EXPECT_EQ(sheet.m_psh.dwFlags, PSH_USEHICON | PSH_NOAPPLYNOW);
  RunModal(sheet, [&] { EXPECT_EQ(sheet.GetDlgItem(ID_APPLY_NOW), nullptr); });
}

}  // namespace
