/*
 * Checks the headers that open and close containers: their theme images, caption fonts, measured
 * sizes, tab groups and separator line. Expected numbers follow from an 11 pixel font set on the
 * parent form, which the headers inherit, and from 16 by 16 images. The tab tests share the TabRow
 * fixture, where three grouped headers each drive a counting container below one parent band, so
 * the state under test is the group's selection together with the parent's open or closed state.
 * Clicks go through real mouse events, so they take the same path as a user's.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <string>

#include "controls/foldane/ContainerHeaders.h"
#include "controls/foldane/WindowSizing.h"
#include "mfcgui/QtGeometry.h"
#include "mfcgui/Window.h"
#include "mfcgui/Resources.h"
#include "testsupport/WidgetImages.h"

namespace {

using namespace foldane;
using CollapsibleNamespace::CCollapsibleContainer;

// The size is set in pixels, not points, so that heights such as -11 do not depend on the screen's
// resolution.
QFont PixelFont(int pixels) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(pixels);
  return font;
}

LOGFONT LogFontOf(const CFont& font) {
  LOGFONT logFont;
  EXPECT_TRUE(font.GetLogFont(&logFont));
  return logFont;
}

// Restores the shared colour theme after a test.
struct ThemeGuard {
  // The theme is shared by the whole process, so the destructor puts back 1 even when an ASSERT
  // leaves the test early; later tests would otherwise load other arrows.
  ~ThemeGuard() { header_configurations::SetColorTheme(1); }
};

TEST(HeaderConfigurations, ThemesChooseTheBitmapPairs) {
  const ThemeGuard guard;
  EXPECT_EQ(header_configurations::GetColorTheme(), 1);
  CTogglingStaticContainerHeader maroon;
  // The theme in force at this call picks the images, so the header made after SetColorTheme(2)
  // gets another pair.
  ASSERT_TRUE(maroon.InitializeWithText("Options"));
  EXPECT_EQ(maroon.GetFirstImage().GetImage(), LoadBitmapResource(4004));
  EXPECT_EQ(maroon.GetSecondImage().GetImage(), LoadBitmapResource(4005));
  testsupport::SaveGrab(maroon, QStringLiteral("foldane_header_collapsed"));
  // The header has no container here; toggling must still flip its image.
  maroon.Toggle();
  const QImage expanded = testsupport::SaveGrab(maroon, QStringLiteral("foldane_header_expanded"));
  EXPECT_FALSE(testsupport::InkBounds(expanded, QColor(128, 0, 0)).isNull());

  header_configurations::SetColorTheme(2);
  CTogglingStaticContainerHeader blue;
  ASSERT_TRUE(blue.InitializeWithText("Options"));
  EXPECT_EQ(blue.GetFirstImage().GetImage(), LoadBitmapResource(4002));
  EXPECT_EQ(blue.GetSecondImage().GetImage(), LoadBitmapResource(4003));
  header_configurations::SetColorTheme(5);
  EXPECT_EQ(header_configurations::GetColorTheme(), 2);
  // Shows that the setter refuses a bad value instead of limiting it: limiting -1 would give theme
  // 0, but the theme stays 2. The pair functions below do limit their argument.
  header_configurations::SetColorTheme(-1);
  EXPECT_EQ(header_configurations::GetColorTheme(), 2);

  struct Case {
    int theme;
    UINT arrowFirst, circleFirst, circleSecond;
  };
  // Above 2 counts as 2, below 0 as 0.
  for (const Case& c : {Case{0, 4000, 4006, 4007}, Case{1, 4004, 4009, 4008}, Case{2, 4002, 4011, 4010},
                        Case{9, 4002, 4011, 4010}, Case{-4, 4000, 4006, 4007}}) {
    // The bitmap numbers do not rise with the theme: 0, 1 and 2 start at 4000, 4004 and 4002. An
    // arrow pair is two neighbouring numbers.
    EXPECT_EQ(rcid_pairs::GetThemePairArrows(c.theme).first, c.arrowFirst) << c.theme;
    EXPECT_EQ(rcid_pairs::GetThemePairArrows(c.theme).second, c.arrowFirst + 1) << c.theme;
    EXPECT_EQ(rcid_pairs::GetThemePairCircles(c.theme).first, c.circleFirst) << c.theme;
    // Listed separately because the circle pairs do not share one order: theme 0 goes up from 4006
    // to 4007, while themes 1 and 2 go down.
    EXPECT_EQ(rcid_pairs::GetThemePairCircles(c.theme).second, c.circleSecond) << c.theme;
  }
  EXPECT_EQ(rcid_pairs::GetStockSmall().first, 4012u);
  EXPECT_EQ(rcid_pairs::GetStockSmall().second, 4013u);
  for (UINT id = 4000; id <= 4013; ++id) EXPECT_EQ(LoadBitmapResource(id).size(), QSize(16, 16)) << id;
  EXPECT_FLOAT_EQ(header_configurations::GetBoldFontHeight(), 1.2F);
  EXPECT_EQ(header_configurations::GetDefaultRightMargin(), 4);
}

TEST(HeaderFonts, CaptionFontsComeFromTheWindowFont) {
  QWidget form;
  form.setFont(PixelFont(11));
  CTogglingStaticContainerHeader enhanced(&form);
  ASSERT_TRUE(enhanced.InitializeWithTextEnhancedFont("Options"));
  // The window font's 11 pixels times the bold factor 1.2 make 13.2, cut to 13. The sign is the
  // LOGFONT way of giving character height rather than cell height.
  EXPECT_EQ(LogFontOf(enhanced.GetNormalFont()).lfHeight, -13);
  EXPECT_EQ(LogFontOf(enhanced.GetNormalFont()).lfWeight, 600);
  EXPECT_EQ(LogFontOf(enhanced.GetToggledFont()).lfHeight, -13);  // a copy

  CTogglingStaticContainerHeader plain(&form);
  ASSERT_TRUE(plain.InitializeWithText("Options"));
  EXPECT_EQ(LogFontOf(plain.GetNormalFont()).lfHeight, -11);
  EXPECT_EQ(LogFontOf(plain.GetNormalFont()).lfWeight, 400);

  // A face name longer than the font's field is cut at 31 characters.
  CFont font;
  const std::string face = "Liberation Sans With A Very Long Face Name";
  // Scale 2.0, weight 0, underlined, and a face name of more than 31 characters. The scale turns
  // 11 pixels into the 22 checked below.
  const _font_options options(2.0F, 0, 1, face.c_str());
  ASSERT_TRUE(BuildFont(plain, font, &options));
  const LOGFONT logFont = LogFontOf(font);
  // The LOGFONT field has 32 characters, and the last is needed for the terminating zero.
  EXPECT_EQ(GetFaceName(logFont), face.substr(0, 31));
  EXPECT_EQ(logFont.lfHeight, -22);
  EXPECT_EQ(logFont.lfUnderline, 1);
  EXPECT_EQ(logFont.lfWeight, LogFontFromQFont(PixelFont(11)).lfWeight);  // weight 0 keeps it

  // Without a window font the message font is the start.
  CTogglingStaticContainerHeader loose;
  // With no parent and no font of its own the header offers nothing to start from, and null
  // options leave the height unscaled.
  ASSERT_TRUE(BuildFont(loose, font, nullptr));
  EXPECT_EQ(LogFontOf(font).lfHeight, GetMessageFont().lfHeight);
}

// The text statics leave the header operations to their users.
template <class Static>
class TextStatic : public Static {
 public:
  using Static::Static;
  // The empty bodies add no layout of their own, so the sizes and pictures tested come from the
  // text static itself.
  void Refresh() override {}
  void UpdatePosition(QWidget& /*owner*/) override {}
  void ResetLayout(QWidget& /*owner*/, int /*x*/, int /*y*/) override {}
};

TEST(TextStatics, SizeThemselvesToTheImageAndTheMeasuredCaption) {
  QWidget form;
  form.setFont(PixelFont(11));
  TextStatic<CTogglingStaticWithText> withText(&form, 4);
  ASSERT_TRUE(withText.LoadBitmapsAndText(4000, 4001, "Milling options", nullptr));
  RECT caption{};
  // Measures with the control's own caption font, so the expected size follows whatever font is
  // installed. The cast is needed because the getter returns a const font and the function takes a
  // plain pointer.
  MeasureTextRect(caption, withText, const_cast<CFont*>(&withText.GetCaptionFont()), "Milling options");
  const CRect text(caption);
  // 16 x 16 image, 4 pixels between: a 60 x 13 caption gives 80 x 20.
  EXPECT_EQ(withText.size(), QSize(16 + 4 + text.Width(), 4 + std::max(16, text.Height())));

  TextStatic<CTogglingFontStaticWithText> twoFonts(&form, 4);
  const _font_options normal(1.0F, 400, 0, "");
  const _font_options toggled(1.0F, 400, 0, "");  // the same size both ways
  // Both states use equal options, so the caption measures the same in either and the expected
  // width needs only one measurement.
  ASSERT_TRUE(twoFonts.LoadBitmapsAndText(4000, 4001, "Milling options", &normal, &toggled));
  // ... and 80 x 16: no spacing added to the height.
  EXPECT_EQ(twoFonts.size(), QSize(text.Width() + 16 + 4, std::max(16, text.Height())));

  // The image at the left, the caption to its right.
  withText.move(0, 0);
  const QImage image = testsupport::SaveGrab(withText, QStringLiteral("foldane_text_static"));
  const QRect ink = testsupport::InkBounds(image, Qt::white);
  EXPECT_LE(ink.left(), 2);
  // Starts at x = 20, past the 16 pixel image and the 4 pixel gap, so ink found here can only be
  // the caption's. The strip from 16 to 19 must stay empty.
  const QRect captionInk = testsupport::InkBounds(image, Qt::white, QRect(20, 0, image.width() - 20, image.height()));
  EXPECT_FALSE(captionInk.isNull());
  EXPECT_TRUE(testsupport::InkBounds(image, Qt::white, QRect(16, 0, 4, image.height())).isNull());

  // A click flips the image.
  const QImage before = testsupport::Grab(withText);
  QTest::mouseClick(&withText, Qt::LeftButton);
  EXPECT_TRUE(withText.IsToggled());
  EXPECT_NE(testsupport::Grab(withText), before);
  // There is no bitmap 3999, so loading has to report failure even though the first image exists.
  EXPECT_FALSE(withText.LoadBitmapsAndText(4000, 3999, "Missing", nullptr));
}

// A collapsible container that counts its expansions and collapses.
class CountingContainer : public CCollapsibleContainer {
 public:
  explicit CountingContainer(QWidget& owner) : CCollapsibleContainer(owner) {}
  void Expand() override {
    // Counted before the base class runs, so a call on a container already in that state counts
    // too. This is how the tests tell a repeated selection from one that does nothing.
    ++expands;
    CCollapsibleContainer::Expand();
  }
  void Collapse() override {
    ++collapses;
    CCollapsibleContainer::Collapse();
  }
  int expands = 0;
  int collapses = 0;
};

// A row of three tab headers, each over its own band, under a parent band.
struct TabRow : testing::Test {
  void SetUp() override {
    form.resize(400, 300);
    form.setFont(PixelFont(11));
    parentHeader = new CTogglingStaticContainerHeader(&form);
    parentHeader->InitializeWithText("Tabs");
    // Needed before the ExpandToggle at the end of SetUp, which works through this header.
    parentHeader->SetContainer(&parent);
    for (int i = 0; i < 3; ++i) {
      containers.push_back(std::make_unique<CountingContainer>(form));
      auto* header = new CTabGroupTogglingStaticHeader(&form);
      EXPECT_TRUE(header->InitializeSmall(("Tab " + std::to_string(i + 1)).c_str()));
      // Places the tabs at x = 10, 90 and 170 in one row.
      header->move(10 + 80 * i, 30);
      header->SetContainer(containers.back().get());
      auto* page = new QWidget(&form);
      // The three pages cover the same area, so at most one may be open at a time.
      page->setGeometry(10, 60, 300, 100);
      containers.back()->Insert(*page);
      headers.push_back(header);
      pages.push_back(page);
    }
    // The first header has to found the group before it can take in others, since AddToGroup fails
    // on a header without one.
    EXPECT_TRUE(headers[0]->SetGroupOwner());
    EXPECT_TRUE(headers[0]->AddToGroup(*headers[1]));
    EXPECT_TRUE(headers[0]->AddToGroup(*headers[2]));
    headers[0]->SetGroupParentContainer(parent);
    // The parent must be open before a tab is selected; while it is collapsed a selection marks
    // the header but opens no page.
    parent.ExpandToggle();
    testsupport::ShowAndExpose(form);
  }
  // Declared first and so destroyed last. The headers and pages are its children and therefore
  // outlive the containers, which means a header must not use its container while being deleted.
  QWidget form;
  CCollapsibleContainer parent{form};
  CTogglingStaticContainerHeader* parentHeader = nullptr;
  std::vector<std::unique_ptr<CountingContainer>> containers;
  std::vector<CTabGroupTogglingStaticHeader*> headers;
  std::vector<QWidget*> pages;
};

TEST_F(TabRow, AClickSelectsOneTabAndOpensOnlyItsBand) {
  headers[0]->ForceToggle(true);
  EXPECT_TRUE(headers[0]->IsToggled());
  EXPECT_FALSE(pages[0]->isHidden());

  // One click has to do both halves: select and open the second tab, then close the first with its
  // page.
  QTest::mouseClick(headers[1], Qt::LeftButton);
  EXPECT_EQ(headers[0]->GetGroup()->GetSelected(), headers[1]);
  EXPECT_TRUE(headers[1]->IsToggled());
  EXPECT_FALSE(headers[0]->IsToggled());
  EXPECT_FALSE(pages[1]->isHidden());
  EXPECT_TRUE(pages[0]->isHidden());
  EXPECT_TRUE(containers[0]->IsCollapsed());
  testsupport::SaveGrab(form, QStringLiteral("foldane_tab_row"));

  // Counters are compared because the visible result of selecting the same tab twice would be the
  // same; only they show that no container was called again.
  const int expands = containers[1]->expands;
  const int collapses = containers[0]->collapses;
  QTest::mouseClick(headers[1], Qt::LeftButton);  // already selected
  EXPECT_EQ(containers[1]->expands, expands);
  EXPECT_EQ(containers[0]->collapses, collapses);
  EXPECT_TRUE(headers[1]->IsToggled());

  // With the parent band collapsed a selection opens nothing.
  parent.CollapseToggle();
  headers[2]->ForceToggle(true);
  EXPECT_TRUE(headers[2]->IsToggled());
  EXPECT_TRUE(containers[2]->IsCollapsed());
  headers[2]->hide();
  // Refresh normally shows a header, so the tab staying hidden proves that the collapsed parent
  // blocks it.
  headers[2]->Refresh();
  EXPECT_TRUE(headers[2]->isHidden());
}

TEST_F(TabRow, GroupsRefuseSecondMembershipsAndSpaceTheirMembersEvenly) {
  // The header already belongs to a group, so it can neither found another nor be added a second
  // time.
  EXPECT_FALSE(headers[1]->SetGroupOwner());
  EXPECT_FALSE(headers[0]->AddToGroup(*headers[1]));
  CTabGroupTogglingStaticHeader loner(&form);
  EXPECT_FALSE(loner.AddToGroup(*headers[2]));
  EXPECT_EQ(loner.GetGroup(), nullptr);
  // The parent was set through the first header only; finding it on the third shows that the
  // setting reached the other members.
  EXPECT_EQ(headers[2]->GetParentContainer(), &parent);

  headers[0]->setGeometry(10, 30, 50, 16);
  headers[1]->resize(60, 16);
  headers[2]->resize(40, 16);
  // Called on the second header, yet the whole row is laid out from the first: 10 + 50 + 8 = 68,
  // then 68 + 60 + 8 = 136.
  headers[1]->SpaceEvenly(form, 8);
  EXPECT_EQ(headers[1]->x(), 68);
  EXPECT_EQ(headers[2]->x(), 136);
  EXPECT_EQ(headers[2]->y(), 30);
}

TEST_F(TabRow, DeletingTheHeaderThatMadeTheGroupLeavesTheOthersWorking) {
  headers[0]->ForceToggle(true);
  // The deleted header is also the selected one, so the group must forget it in both roles; the
  // click that follows would otherwise try to untoggle a dead widget. The pointer left in the
  // vector is not used again.
  delete headers[0];  // it made the group
  QTest::mouseClick(headers[2], Qt::LeftButton);
  EXPECT_TRUE(headers[2]->IsToggled());
  EXPECT_FALSE(headers[1]->IsToggled());
  EXPECT_FALSE(pages[2]->isHidden());
  EXPECT_EQ(headers[1]->GetGroup()->GetHeaders().size(), 2u);
  QTest::mouseClick(headers[1], Qt::LeftButton);
  EXPECT_TRUE(pages[2]->isHidden());
}

TEST_F(TabRow, ATabPositionerShowsItsHeaderOnlyWhileItsBandIsOpen) {
  headers[1]->ForceToggle(true);
  // This is Qt's own hide(), which touches only the widget; the class's Hide() would close the
  // page as well.
  headers[1]->hide();
  CTabStaticHeaderPositioner positioner(*headers[1], parent);
  parent.CollapseToggle();
  // The positioner asks the container it was given, the parent band, and must do nothing while
  // that is collapsed.
  positioner.Show();
  EXPECT_TRUE(headers[1]->isHidden());
  parent.ExpandToggle();
  positioner.Show();
  EXPECT_FALSE(headers[1]->isHidden());
  EXPECT_FALSE(pages[1]->isHidden());  // the selected tab's band opens with it
  // Closes the page along with the header, because this tab is the selected one.
  positioner.Hide();
  EXPECT_TRUE(headers[1]->isHidden());
  EXPECT_TRUE(pages[1]->isHidden());
}

TEST(TabHeader, WithoutGroupOrParentItActsAloneAndExpanded) {
  QWidget form;
  form.resize(200, 200);
  CCollapsibleContainer band(form);
  auto* page = new QWidget(&form);
  band.Insert(*page);
  CTabGroupTogglingStaticHeader header(&form);
  ASSERT_TRUE(header.InitializeSmall("Alone"));
  header.SetContainer(&band);
  // With no group the header counts as selected, which is why Show and Hide below also open and
  // close its band.
  EXPECT_TRUE(header.IsSelected());
  header.Show();
  EXPECT_FALSE(band.IsCollapsed());
  header.Hide();
  EXPECT_TRUE(band.IsCollapsed());
  QTest::mouseClick(&header, Qt::LeftButton);
  EXPECT_TRUE(header.IsToggled());
  EXPECT_FALSE(band.IsCollapsed());
}

TEST(SeparatorHeader, KeepsItsLineFourPixelsBelowAcrossTheOwner) {
  QWidget form;
  form.resize(300, 200);
  form.setFont(PixelFont(11));
  CStatic line(&form);
  // Of this rectangle only the height of 2 survives; position and width are replaced by
  // UpdatePosition.
  line.setGeometry(0, 0, 10, 2);
  CTogglingContainerHeaderWithSeparator header(&form);
  ASSERT_TRUE(header.InitializeWithTextAndSeparator("Sheet", line));
  header.move(12, 40);
  header.UpdatePosition(form);
  const int top = 40 + header.height() + 4;
  // The line runs from 12 to 12 + 300 - 24 - 4 = 284, leaving 16 pixels free on the right. Its top
  // is computed from the header's height, which depends on the font.
  EXPECT_EQ(GetRectInParent(line), CRect(12, top, 12 + 300 - 2 * 12 - 4, top + 2));
  // Moves and hides the header and has to take the line along: its y now follows from 80 instead
  // of 40. Refresh then shows both again.
  header.ResetLayout(form, 12, 80);
  EXPECT_TRUE(header.isHidden());
  EXPECT_TRUE(line.isHidden());
  EXPECT_EQ(line.y(), 80 + header.height() + 4);
  header.Refresh();
  EXPECT_FALSE(header.isHidden());
  EXPECT_FALSE(line.isHidden());
}

}  // namespace
