// Label lines and labels: the lines a record makes, how lines measure and
// draw under MM_LOENGLISH, and how a label stacks them.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLocale>
#include <clocale>

#include "kabrin/Time32.h"
#include "output/DrawLabel.h"
#include "output/TestBarcodeReader.h"
#include "output/TestLabelImages.h"
#include "testsupport/WidgetImages.h"

namespace {

using outputtest::NamedFontContext;
using outputtest::WhiteImage;

// Makes the record the tests share. In the lines below, thickness 25 shows as 2.50, gender 0 as M
// and side 1 as R; the style shows up in none of them. A shipTime of 0 sets no ship date.
LABEL_STRUCT Record(const char* id, int32_t shipTime) {
  LABEL_STRUCT record;
  record.texts[LABEL_STRUCT::ID] = id;
  record.texts[LABEL_STRUCT::FIRST_NAME] = "Ann";
  record.texts[LABEL_STRUCT::LAST_NAME] = "Lee";
  record.texts[LABEL_STRUCT::STYLE] = "Sport";
  record.texts[LABEL_STRUCT::COVERING] = "Vinyl";
  record.texts[LABEL_STRUCT::DENSITY] = "Firm";
  record.SetShoeSize(9);
  record.SetThickness(25);
  record.SetGender(0);
  record.SetSide(1);
  record.SetCreatedDate(CTime32(2024, 2, 3, 10, 0, 0).GetTime());
  if (shipTime != 0) record.SetShipDate(shipTime);
  return record;
}

struct Line {
  CString text;
  CString font;
};

// Texts and font names are copied out, so the result stays usable after the label is gone, which
// the copy test relies on.
std::vector<Line> LinesOf(const CDrawLabel& label) {
  std::vector<Line> lines;
  for (int i = 0; i < label.GetLineCount(); ++i) lines.push_back({label.GetLine(i)->GetText(), label.GetLine(i)->GetFontName()});
  return lines;
}

void ExpectLines(const CDrawLabel& label, const std::vector<Line>& expected) {
  const std::vector<Line> lines = LinesOf(label);
  // The sizes must agree before the loop indexes both lists. The assertion leaves only this
  // helper; the calling test goes on.
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].text, expected[i].text) << "line " << i;
    EXPECT_EQ(lines[i].font, expected[i].font) << "line " << i;
  }
}

TEST(BarcodeLabel, BuildsItsLinesFromTheRecord) {
  const CBarcodeLabel unshipped(Record("ab-1234567", 0));
  ExpectLines(unshipped, {{"*AB-1234567*", "Code39HalfInch"},
                          {"AB-1234567", "SmallerArialBold"},
                          {"Ann Lee", "BoldArial"},
                          {"Created: 03-02-2024 M R 9/2.50", "MS Sans Serif"},
                          {"Firm ", "MS Sans Serif"},
                          {"Vinyl ", "MS Sans Serif"}});
  // The id keeps the record's letter case while the lines show it upper-cased. Without a ship date
  // the last field is empty, which leaves the comma at the end.
  EXPECT_EQ(unshipped.GetId(), "ab-1234567,Ann,Lee,Firm,M,9,2.50,03-02-2024,");

  const CBarcodeLabel shipped(Record("ab-1234567", CTime32(2024, 2, 9, 8, 0, 0).GetTime()));
  // A ship date changes the second line twice: the date is added to the text, and the font goes
  // from SmallerArialBold to MS Sans Serif.
  EXPECT_EQ(shipped.GetLine(1)->GetText(), "AB-1234567  Ship: 09-02-2024");
  EXPECT_EQ(shipped.GetLine(1)->GetFontName(), "MS Sans Serif");
  EXPECT_EQ(shipped.GetId(), "ab-1234567,Ann,Lee,Firm,M,9,2.50,03-02-2024,09-02-2024");

  const CStringLabel plain(Record("ab-1234567", 0));
  ExpectLines(plain, {{"S/N AB-1234567", "SmallArialBold"}, {"Ann Lee", "SmallArialBold"}});
  // The id comes from the record and not from the lines, so both kinds of label agree on it.
  EXPECT_EQ(plain.GetId(), unshipped.GetId());
}

TEST(BarcodeLabel, TheSampleLineIsTheSameUnderADecimalCommaLocale) {
  // setlocale answers null for a locale that is not installed; without this stop the test would
  // pass without having tried a decimal comma.
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
      << "no decimal-comma locale installed (scripts/install-deps makes de_DE.UTF-8)";
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  LABEL_STRUCT sample;
  sample.SetDummy();
  const CBarcodeLabel label(sample);
  // Both locales are process-wide, so they are reset as soon as the label has made its texts,
  // before the checks.
  std::setlocale(LC_ALL, "C");
  QLocale::setDefault(before);
  const CString today = LABEL_STRUCT::FormatDate(CTime32::GetCurrentTime().GetTime());
  // The thickness must keep its point, 1.60, where the German locale would write 1,60.
  EXPECT_EQ(label.GetLine(3)->GetText(), "Created: " + today + " F L 10/1.60");
  EXPECT_EQ(label.GetLine(2)->GetText(), "Dummy Label");
  EXPECT_EQ(label.GetLine(1)->GetText(), "00-0000000  Ship: " + today);
}

TEST(DrawString, MeasuresInItsFontAndDrawsIntoTheCutRectangle) {
  QImage image = WhiteImage(1800, 600, 600);
  QPainter painter(&image);
  CDC dc(painter);
  // The line's height and width, from the metrics of its font at 600 dpi.
  CFont bold;
  CreateNamedFont(bold, "BoldArial");
  LOGFONT logFont;
  bold.GetLogFont(&logFont);
  // At 600 dpi one MM_LOENGLISH unit is 6 dots. The font is scaled by 6 to get metrics in dots,
  // which are then divided by 6 and rounded to whole units.
  logFont.lfHeight *= 6;
  const QFontMetrics metrics(ToQFont(logFont), &image);
  const int height = static_cast<int>(std::lround(metrics.height() / 6.0));
  const int width = static_cast<int>(std::lround(metrics.horizontalAdvance(QStringLiteral("Ann & Lee")) / 6.0));

  CDrawString line("Ann & Lee", "BoldArial");
  CRect rect(10, -20, 10, -20);
  // The y axis points up, so the height is negative and the bottom, -20 - height, lies below the
  // top.
  EXPECT_EQ(line.Draw(dc, rect, 1000, true), -height);
  EXPECT_EQ(rect, CRect(10, -20, 10 + width, -20 - height));
  EXPECT_TRUE(testsupport::InkBounds(image, Qt::white).isNull()) << "measuring draws nothing";
  EXPECT_EQ(dc.GetMapMode(), MM_TEXT) << "the mode is put back";
  EXPECT_EQ(dc.GetCurrentFont(), nullptr) << "the font is put back";

  // Cut to the maximum width; the text is clipped there.
  rect = CRect(10, -20, 10, -20);
  line.Draw(dc, rect, 30, false);
  EXPECT_EQ(rect.Width(), 30);
  // In dots, left 10 is 60, the cut width 30 is 180 and top -20 is 120, so ink has to stay within
  // those edges.
  const QRect ink = testsupport::InkBounds(image, Qt::white);
  EXPECT_GE(ink.left(), 60);
  EXPECT_LE(ink.right(), 60 + 180);
  EXPECT_GE(ink.top(), 120);

  // Measure is in the context's own mode; an empty text is nothing.
  dc.SetMapMode(MM_LOENGLISH);
  // Measure sets no mode itself, so the height is negative only because the context is in
  // MM_LOENGLISH here.
  EXPECT_EQ(line.Measure(dc), CRect(0, 0, width, -height));
  dc.SetMapMode(MM_TEXT);
  CDrawString empty("", "BoldArial");
  // Four different values, so that a write to any edge would show.
  CRect untouched(1, 2, 3, 4);
  EXPECT_EQ(empty.Draw(dc, untouched, 100, false), 0);
  EXPECT_EQ(untouched, CRect(1, 2, 3, 4));
  EXPECT_TRUE(empty.Measure(dc).IsRectNull());
}

TEST(DrawString, AFontNameNotInTheTableUsesTheContextsFont) {
  QImage image = WhiteImage(600, 300, 600);
  QPainter painter(&image);
  CDC dc(painter);
  CFont current;
  CreateNamedFont(current, "Tahoma");
  dc.SelectObject(&current);
  // The lower-case name is not in the table, so this line falls back to the selected Tahoma and
  // must measure exactly like the line that names it.
  CDrawString unknown("Text", "arial");
  CDrawString tahoma("Text", "Tahoma");
  CRect a(0, 0, 0, 0), b(0, 0, 0, 0);
  EXPECT_EQ(unknown.Draw(dc, a, 500, true), tahoma.Draw(dc, b, 500, true));
  EXPECT_EQ(a, b);
  EXPECT_EQ(dc.GetCurrentFont(), &current);
}

// Draws a whole label at 600 dpi and checks its sums, its ink and a second, measuring pass. The
// overlap of one unit makes the label shorter than its lines' heights added up.
TEST(DrawLabel, StacksItsLinesEachOneUnitIntoTheLineAbove) {
  QImage image = WhiteImage(1500, 1200, 600);
  QPainter painter(&image);
  CDC dc(painter);
  CBarcodeLabel label(Record("AB-1234567", CTime32(2024, 2, 9, 8, 0, 0).GetTime()));
  CRect rect(0, -10, 0, 0);
  CSize size(0, 0);
  const int last = label.Draw(dc, rect, size, 200, 0);

  // The helper's height is negated here to match the downward direction: size.cy is negative, and
  // the rectangle's top moves from -10 by the same amount.
  const int moved = -outputtest::LoEnglishLabelHeight(label, image);
  EXPECT_EQ(size.cy, moved);
  EXPECT_EQ(last, -outputtest::LoEnglishLineHeight("MS Sans Serif", image) + 1);
  EXPECT_EQ(rect.top, -10 + moved);
  EXPECT_LE(size.cx, 200);
  EXPECT_GT(size.cx, 150) << "the barcode line is the widest";
  testsupport::SaveImage(image, QStringLiteral("output_label_600dpi"));

  // The barcode on top reads back; below it every line has ink.
  EXPECT_EQ(outputtest::ReadCode39(image), QStringList{QStringLiteral("AB-1234567")});
  const QRect ink = testsupport::InkBounds(image, Qt::white);
  // Top -10 is 60 dots down, and the bars fill their line from its first row.
  EXPECT_EQ(ink.top(), 60);
  // moved is negative, so subtracting it goes down the image. The tolerance is 4 units, or 24
  // dots, since letters need not reach the bottom of their line.
  EXPECT_NEAR(ink.bottom(), 60 - moved * 6, 6 * 4);

  // Measuring only: the same sizes, nothing drawn.
  QImage blank = WhiteImage(1500, 1200, 600);
  QPainter blankPainter(&blank);
  CDC blankDC(blankPainter);
  CRect measured(0, -10, 0, 0);
  CSize measuredSize(0, 0);
  // A fresh image is used because the first already has ink; the same start and maximum width must
  // give the same size.
  label.Draw(blankDC, measured, measuredSize, 200, kDrawMeasureOnly);
  EXPECT_EQ(measuredSize, size);
  EXPECT_TRUE(testsupport::InkBounds(blank, Qt::white).isNull());
}

TEST(DrawLabel, CopiesCarryEveryLineAndItsKind) {
  auto original = std::make_unique<CBarcodeLabel>(Record("AB-1", 0));
  CBarcodeLabel copy(*original);
  const std::vector<Line> lines = LinesOf(*original);
  const CString id = original->GetId();
  // The original is destroyed before the copy is read, so lines shared between the two would be
  // left dangling.
  original.reset();
  EXPECT_EQ(copy.GetId(), id);
  ASSERT_EQ(LinesOf(copy).size(), lines.size());
  EXPECT_EQ(LinesOf(copy)[0].text, "*AB-1*");

  CSmartDrawStringList list;
  list.AddAtTail(new CDrawString("one", "Arial"));
  list.AddAtTail(new CWrapDrawString("two words", "Tahoma"));
  const CStringLabel fromList(list);
  // Flushed before the label is looked at: the label has to hold lines of its own.
  list.Flush();
  ASSERT_EQ(fromList.GetLineCount(), 2);
  EXPECT_EQ(fromList.GetLine(1)->GetText(), "two words");
  // The cast succeeds only if the line was cloned as its own kind; a copy made as plain
  // CDrawString would lose the wrapping.
  EXPECT_NE(dynamic_cast<const CWrapDrawString*>(fromList.GetLine(1)), nullptr);
  EXPECT_EQ(fromList.GetId(), "");

  // A copy measures like the label it came from: the lines' rectangles added.
  QImage image = WhiteImage(100, 100, 96);
  CDC dc(image);
  CRect expected;
  for (int i = 0; i < copy.GetLineCount(); ++i) {
    // Measure is not const, so it runs on a copy. The plain CDrawString takes over text and font
    // name, which is all its Measure needs.
    CDrawString line = *copy.GetLine(i);
    const CRect measured = line.Measure(dc);
    // Widths are added as well as heights, so the expected rectangle is not the outline of a
    // stacked label.
    expected.right += measured.right;
    expected.bottom += measured.bottom;
  }
  EXPECT_EQ(copy.Measure(dc), expected);
  // The context is in MM_TEXT, where y points down, so the sum is positive; this also rules out
  // two empty rectangles agreeing.
  EXPECT_GT(expected.bottom, 0);
}

TEST(WrapDrawString, BreaksBetweenWordsWithinTheDevice) {
  QImage image = WhiteImage(600, 600, 600);  // one inch wide
  QPainter painter(&image);
  CDC dc(painter);
  CWrapDrawString wrap("several words that cannot fit on one line", "Arial");
  CDrawString single("several words that cannot fit on one line", "Arial");
  CRect wide(0, 0, 5000, 0), line(0, 0, 0, 0);
  const int oneLine = single.Draw(dc, line, 5000, true);
  const int height = wrap.Draw(dc, wide, 5000, true);
  // 580 dots are 96.67 units, so the edge is 97 and not the 5000 that was asked for.
  EXPECT_EQ(wide.right, std::lround((600 - 20) / 6.0)) << "held within the device less 20 dots";
  // Both heights are negative, so less means deeper: if one line is -17, the wrapped text must go
  // below -34.
  EXPECT_LT(height, 2 * oneLine) << "several lines, downward";
  EXPECT_TRUE(testsupport::InkBounds(image, Qt::white).isNull());
  // The rectangle left by the measuring pass is used for drawing, so the text breaks at the same
  // edge.
  wrap.Draw(dc, wide, 5000, false);
  EXPECT_LT(testsupport::InkBounds(image, Qt::white).right(), 580);
  // The height of two single lines in dots, made positive for image rows; the ink must reach below
  // it.
  EXPECT_GT(testsupport::InkBounds(image, Qt::white).bottom(), -oneLine * 6 * 2);
}

TEST(MultiFontDrawString, DrawsItsPartsSideBySide) {
  QImage image = WhiteImage(1800, 300, 600);
  QPainter painter(&image);
  CDC dc(painter);
  CMultiFontDrawString multi;
  multi.AddPart(std::make_unique<CDrawString>("Small", "SmallArial"));
  multi.AddPart(std::make_unique<CDrawString>("Big", "Tahoma"));
  EXPECT_EQ(multi.GetPartTexts(), "Small\nBig\n");
  EXPECT_EQ(multi.GetPartFontNames(), "SmallArial\nTahoma\n");

  CDrawString small("Small", "SmallArial"), big("Big", "Tahoma");
  CRect smallRect(0, 0, 0, 0), bigRect(0, 0, 0, 0);
  // Measured separately for its width only; the taller part alone decides the height.
  small.Draw(dc, smallRect, 1000, true);
  const int bigHeight = big.Draw(dc, bigRect, 1000, true);
  CRect rect(0, 0, 0, 0);
  EXPECT_EQ(multi.Draw(dc, rect, 1000, false), bigHeight);
  // The span is both widths side by side and as high as the taller part.
  EXPECT_EQ(rect, CRect(0, 0, smallRect.Width() + bigRect.Width(), bigHeight));
  dc.SetMapMode(MM_LOENGLISH);
  // Unlike Draw, Measure gives the tallest part's rectangle alone, without the other part's width.
  EXPECT_EQ(multi.Measure(dc), big.Measure(dc));
  const auto clone = multi.Clone();
  // The cast to a reference throws if the clone is of another kind.
  EXPECT_EQ(dynamic_cast<CMultiFontDrawString&>(*clone).GetPartTexts(), "Small\nBig\n");
}

}  // namespace
