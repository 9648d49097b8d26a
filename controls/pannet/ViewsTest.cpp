/*
 * Checks the picture data and the windows that show it, from the off-screen picture through the
 * scrolling view to the frames around it. The data tests paint or print and then read pixels back;
 * their expectations follow from a test picture with red top left, green top right, blue bottom
 * left and white bottom right. The window tests use real widgets and run the event loop before
 * checking results that arrive through events, such as painting, resizing and deletion on close.
 * Deletion is observed through guarded pointers and a view that sets a flag in its destructor.
 */
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QPageSize>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QScrollBar>
#include <QTest>
#include <cstdlib>

#include "controls/TestImageFiles.h"
#include "controls/pannet/MultiWndChildFrame.h"
#include "controls/pannet/ScrollingView.h"
#include "controls/pannet/ViewData.h"
#include "mfcgui/PrinterProvider.h"
#include "mfcgui/Window.h"
#include "testsupport/PdfReadBack.h"
#include "testsupport/WidgetImages.h"

namespace {

// A 200 x 100 picture of four coloured quadrants.
std::unique_ptr<CBitmapDataView> QuadrantsData(int width = 200, int height = 100) {
  CBitmap picture;
  picture.Attach(controltest::Quadrants(width, height));
  // The local bitmap ends with this function; the data stays valid because its constructor copies
  // the picture.
  return std::make_unique<CBitmapDataView>(picture);
}

QImage ImageAtDpi(int width, int height, int dpi) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  // Qt stores resolution per metre, so dots per inch are divided by 0.0254 and rounded: 96 becomes
  // 3780 and 600 becomes 23622. The printing test depends on these values for its enlargement
  // factors.
  image.setDotsPerMeterX(static_cast<int>(dpi / 0.0254 + 0.5));
  image.setDotsPerMeterY(static_cast<int>(dpi / 0.0254 + 0.5));
  return image;
}

TEST(BitmapDataView, CopiesSnapshotsAndCanvasesHoldTheirOwnPictures) {
  CBitmap source;
  source.Attach(controltest::Quadrants(20, 10));
  const CBitmapDataView copy(source);
  source.GetImage().fill(Qt::black);  // the data holds a copy
  EXPECT_EQ(copy.GetDataSize(), CSize(20, 10));
  EXPECT_EQ(copy.GetBitmap()->GetImage().pixelColor(1, 1), QColor(255, 0, 0));

  // A snapshot of a context's area, and a copy of the bitmap selected into it.
  CBitmap shown;
  shown.Attach(controltest::Quadrants(40, 20));
  CDC memory;
  memory.CreateCompatibleDC(nullptr);
  memory.SelectObject(&shown);
  const CBitmapDataView snapshot(memory, CSize(30, 15));
  EXPECT_EQ(snapshot.GetDataSize(), CSize(30, 15));
  // The quadrants of the 40 x 20 source are 20 x 10 each, so (25, 2) lies in the green one and (2,
  // 12) in the blue one.
  EXPECT_EQ(snapshot.GetBitmap()->GetImage().pixelColor(25, 2), QColor(0, 255, 0));
  EXPECT_EQ(snapshot.GetBitmap()->GetImage().pixelColor(2, 12), QColor(0, 0, 255));
  const CBitmapDataView selected(memory);
  EXPECT_EQ(selected.GetDataSize(), CSize(40, 20));
  // The cast selects the bitmap overload of SelectObject. With nothing selected, the constructor
  // below returns early and makes no picture.
  memory.SelectObject(static_cast<CBitmap*>(nullptr));
  const CBitmapDataView nothingSelected(memory);
  EXPECT_EQ(nothingSelected.GetDataSize(), CSize(0, 0));
  EXPECT_EQ(nothingSelected.GetBitmap(), nullptr);

  // A canvas starts white and keeps what is drawn into it.
  CBitmapDataView canvas;
  EXPECT_EQ(canvas.CreateDrawing(nullptr), CSize(0, 0));
  CDC* dc = canvas.CreateGraphicCanvas(memory, CSize(50, 30));
  ASSERT_NE(dc, nullptr);
  dc->FillSolidRect(CRect(10, 10, 20, 20), RGB(0, 0, 0));
  EXPECT_EQ(canvas.GetDataSize(), CSize(50, 30));
  // The right and bottom edges of the filled CRect are exclusive, so (10, 10, 20, 20) leaves 10 x
  // 10 pixels of ink.
  EXPECT_EQ(testsupport::InkBounds(canvas.GetBitmap()->GetImage(), Qt::white), QRect(10, 10, 10, 10));
  // Replaces the picture and its memory context, so dc from the first canvas must not be used from
  // here on.
  ASSERT_NE(canvas.CreateDefaultCanvas(), nullptr);
  EXPECT_GT(canvas.GetDataSize().cx, 0);
}

TEST(BitmapDataView, DisplaysItselfPlainStretchedAndAroundItself) {
  const std::unique_ptr<CBitmapDataView> data = QuadrantsData(20, 10);
  QImage target = ImageAtDpi(60, 40, 96);
  // Grey is neither a quadrant colour nor the background colour set below, so a pixel left
  // unpainted in the checked areas fails the test.
  target.fill(QColor(128, 128, 128));
  {
    // The inner block ends the painter before the image is read.
    QPainter painter(&target);
    CDC dc(painter);
    CRect rect(0, 0, 60, 40);
    // Must come before DisplayViewBackground, which takes its fill colour from the context.
    dc.SetBkColor(RGB(255, 255, 0));
    data->DisplayViewBackground(dc, rect);
    data->DisplayView(dc, rect);
  }
  EXPECT_TRUE(testsupport::IsFilledWith(target, QRect(0, 0, 10, 5), QColor(255, 0, 0)));
  EXPECT_TRUE(testsupport::IsFilledWith(target, QRect(10, 5, 10, 5), QColor(255, 255, 255)));
  EXPECT_TRUE(testsupport::IsFilledWith(target, QRect(20, 0, 40, 40), QColor(255, 255, 0)));
  EXPECT_TRUE(testsupport::IsFilledWith(target, QRect(0, 10, 20, 30), QColor(255, 255, 0)));

  QImage scaled = ImageAtDpi(60, 40, 96);
  {
    QPainter painter(&scaled);
    CDC dc(painter);
    CRect rect(0, 0, 40, 20);
    data->DisplayScaledView(dc, rect);
  }
  // Stretching 20 x 10 to 40 x 20 doubles each quadrant to 20 x 10, which puts green at x 20 and
  // blue at y 10. The rest of the image stays white.
  EXPECT_TRUE(testsupport::IsFilledWith(scaled, QRect(20, 0, 20, 10), QColor(0, 255, 0)));
  EXPECT_TRUE(testsupport::IsFilledWith(scaled, QRect(0, 10, 20, 10), QColor(0, 0, 255)));
  EXPECT_TRUE(testsupport::IsFilledWith(scaled, QRect(40, 0, 20, 40), Qt::white));
}

TEST(BitmapDataView, PrintsCentredAndEnlargedByTheWholeResolutionRatio) {
  struct Case {
    int targetDpi, sourceDpi;
    int factor;
  };
  // The ratios 6.25 and 3.125 are cut to 6 and 3. The first two cases swap the resolutions and
  // expect the same enlargement, and equal resolutions keep the size.
  for (const Case& c : {Case{600, 96, 6}, Case{96, 600, 6}, Case{300, 96, 3}, Case{96, 96, 1}}) {
    QImage source = ImageAtDpi(20, 10, c.sourceDpi);
    source.fill(QColor(255, 0, 0));
    CBitmap bitmap;
    bitmap.Attach(source);
    CDC sourceDC;
    sourceDC.CreateCompatibleDC(nullptr);
    // The context was made without a model device, so the resolution compared with the page's has
    // to come from this selected bitmap.
    sourceDC.SelectObject(&bitmap);
    QImage page = ImageAtDpi(400, 300, c.targetDpi);
    {
      QPainter painter(&page);
      CDC target(painter);
      EXPECT_EQ(CBitmapDataView::ScaleToTarget(target, sourceDC, 20, 10), CRect(0, 0, 20 * c.factor, 10 * c.factor))
          << c.targetDpi << " " << c.sourceDpi;
    }
    // Centred on (200, 150): a factor of 6 gives 120 x 60 at (140, 120), a factor of 1 gives 20 x
    // 10 at (190, 145).
    const QRect printed(200 - 10 * c.factor, 150 - 5 * c.factor, 20 * c.factor, 10 * c.factor);
    EXPECT_EQ(testsupport::InkBounds(page, Qt::white), printed) << c.targetDpi << " " << c.sourceDpi;
    sourceDC.SelectObject(static_cast<CBitmap*>(nullptr));
  }
  CBitmapDataView empty;
  QImage page = ImageAtDpi(40, 30, 600);
  CDC target(page);
  // Data without a picture returns an empty rectangle before it touches the target.
  EXPECT_TRUE(empty.ScaleToTarget(target).IsRectNull());
}

TEST(BitmapDataView, PrintsTheScreenPictureOnTheDefaultPrinterWithoutEnlargingItsPixels) {
  // An 8 x 11 inch page at 600 dots per inch without margins: 4800 x 6600.
  const testsupport::ScopedPdfPrinter pdf(QStringLiteral("pannet_picture_print.pdf"), QStringLiteral("Test PDF Printer"),
                                          QPageSize(QSizeF(8, 11), QPageSize::Inch), 600, QMarginsF(0, 0, 0, 0));
  const std::unique_ptr<QPrinter> printer = CPrinterProvider::Get().CreateDefaultPrinter();
  ASSERT_NE(printer, nullptr);
  const std::unique_ptr<CBitmapDataView> data = QuadrantsData();
  {
    // The painter must end before the PDF is read back, since that is when the document is
    // completed.
    QPainter painter(printer.get());
    CDC target(painter);
    ASSERT_EQ(target.GetDeviceCaps(HORZRES), 4800);
    ASSERT_EQ(target.GetDeviceCaps(VERTRES), 6600);
    // The enlargement is 6, as 600 over a 96 dots per inch screen gives in whole numbers.
    EXPECT_EQ(data->ScaleToTarget(target), CRect(0, 0, 1200, 600));
  }
  // The PDF holds the 200 x 100 picture itself, drawn 1200 x 600 at (1800, 3000):
  // at 60 dots per inch, 120 x 60 at (180, 300).
  EXPECT_EQ(testsupport::PdfImageSizes(pdf.PdfPath()), QList<QSize>{QSize(200, 100)});
  const QImage page = testsupport::PdfPageImage(pdf.PdfPath(), 60);
  ASSERT_EQ(page.size(), QSize(480, 660));
  // The renderer may take one more pixel at the edges and shade colours by one.
  const QRect ink = testsupport::InkBounds(page, Qt::white);
  EXPECT_EQ(ink.topLeft(), QPoint(180, 300));
  EXPECT_NEAR(ink.width(), 120, 1);
  EXPECT_NEAR(ink.height(), 60, 1);
  const auto near = [](QColor actual, QColor expected) {
    return std::abs(actual.red() - expected.red()) <= 3 && std::abs(actual.green() - expected.green()) <= 3 &&
           std::abs(actual.blue() - expected.blue()) <= 3;
  };
  // On this page each quadrant is 60 x 30, so the three points are the centres of the red, green
  // and blue ones, well away from edges the renderer may blend.
  EXPECT_TRUE(near(page.pixelColor(210, 315), QColor(255, 0, 0)));
  EXPECT_TRUE(near(page.pixelColor(270, 315), QColor(0, 255, 0)));
  EXPECT_TRUE(near(page.pixelColor(210, 345), QColor(0, 0, 255)));
}

TEST(ScrollingView, WithoutDataPaintsItsBackgroundAndAnswersItsWindowSize) {
  QWidget parent;
  parent.resize(300, 200);
  CScrollingView view;
  ASSERT_TRUE(view.Create(&parent, WS_CHILD | WS_VISIBLE, CRect(0, 0, 150, 90), 7));
  testsupport::ShowAndExpose(parent);
  EXPECT_EQ(view.GetViewSize(), CSize(150, 90));
  EXPECT_TRUE(testsupport::IsFilledWith(testsupport::Grab(*view.viewport()), QRect(0, 0, 150, 90), Qt::white));

  // release() gives up the test's ownership, so from here on the test must not delete the data.
  view.SetViewData(QuadrantsData().release());
  CViewData* data = view.GetViewData();
  view.SetViewData(nullptr);  // ignored
  EXPECT_EQ(view.GetViewData(), data);
  EXPECT_EQ(view.GetViewSize(), CSize(200, 100));
  EXPECT_FALSE(view.IsSelfDelete());
}

TEST(ScrollingView, ShowsTheDataAtTheScrollPosition) {
  QWidget parent;
  parent.resize(300, 200);
  CScrollingView view;
  ASSERT_TRUE(view.Create(&parent, WS_CHILD | WS_VISIBLE, CRect(0, 0, 150, 90), 7));
  view.SetViewData(QuadrantsData().release());
  testsupport::ShowAndExpose(parent);
  QImage image = testsupport::SaveGrab(*view.viewport(), QStringLiteral("pannet_scrolling_view"));
  EXPECT_EQ(image.pixelColor(5, 5), QColor(255, 0, 0));
  EXPECT_EQ(image.pixelColor(105, 5), QColor(0, 255, 0));
  ASSERT_GT(view.horizontalScrollBar()->maximum(), 0);

  // QScrollBar clamps a value to its range, so reaching 60 needs a maximum of at least 60, the
  // maximum being what the visible width leaves of the picture's 200.
  view.horizontalScrollBar()->setValue(60);
  EXPECT_EQ(view.GetScrollPosition(), CPoint(60, 0));
  image = testsupport::Grab(*view.viewport());
  EXPECT_EQ(image.pixelColor(35, 5), QColor(255, 0, 0));  // x 95 of the picture
  EXPECT_EQ(image.pixelColor(45, 5), QColor(0, 255, 0));  // x 105
}

// A view that reports its deletion.
class WatchedView : public CScrollingView {
 public:
  explicit WatchedView(bool* deleted) : deleted_(deleted) {}
  // Writes through the pointer, so the flag must outlive the view.
  ~WatchedView() override { *deleted_ = true; }

 private:
  bool* deleted_;
};

TEST(ScrollFrameWnd, MakesItsOwnViewWhenGivenNoneAndSizesItselfToTheData) {
  // False keeps the frame from deleting itself, which a frame on the stack requires.
  CScrollFrameWnd frame(nullptr, false);
  ASSERT_NE(frame.GetViewWnd(), nullptr);
  QIcon icon(QPixmap::fromImage(controltest::Quadrants(16, 16)));
  frame.InstallIcon(icon);
  ASSERT_TRUE(frame.Create("Picture", CRect(10, 10, 110, 60)));
  EXPECT_EQ(frame.windowTitle(), QStringLiteral("Picture"));
  EXPECT_FALSE(frame.windowIcon().isNull());
  EXPECT_EQ(GetControlId(*frame.GetViewWnd()), CScrollFrameWnd::kViewId);
  // The view fills the frame: 110 - 10 by 60 - 10 is 100 x 50.
  EXPECT_EQ(frame.GetViewWnd()->geometry(), QRect(0, 0, 100, 50));

  frame.SetViewData(QuadrantsData(80, 40).release());
  // Nothing has shown the frame before this, so the visibility checked next comes from this call.
  frame.ResizeToView();
  EXPECT_TRUE(frame.isVisible());
  EXPECT_EQ(frame.size(), QSize(80, 40));
  EXPECT_EQ(frame.GetViewWnd()->geometry(), QRect(0, 0, 80, 40));

  // After a resize the first painting fills beside the data through the data.
  frame.resize(120, 70);
  EXPECT_TRUE(frame.GetViewWnd()->IsBackgroundPending());
  testsupport::RunEventsFor(10);
  EXPECT_FALSE(frame.GetViewWnd()->IsBackgroundPending());
  EXPECT_FALSE(frame.GetViewWnd()->horizontalScrollBar()->isVisible());  // the data fits now
  const QImage image = testsupport::SaveGrab(frame, QStringLiteral("pannet_scroll_frame"));
  // This point lies outside the 80 x 40 data and therefore shows the background; (10, 10) lies in
  // the red quadrant.
  EXPECT_EQ(image.pixelColor(100, 60), QColor(255, 255, 255));
  EXPECT_EQ(image.pixelColor(10, 10), QColor(255, 0, 0));
}

TEST(ScrollFrameWnd, FramesAndViewsAreDeletedOnceByQtsParentOwnership) {
  // A self-deleting frame closed goes, with its self-deleting view.
  bool viewDeleted = false;
  auto* view = new WatchedView(&viewDeleted);
  view->SetSelfDelete(true);
  // QPointer turns null when Qt deletes the object, so the check after closing never touches a
  // dead frame.
  QPointer<CScrollFrameWnd> frame = new CScrollFrameWnd(view, true);
  ASSERT_TRUE(frame->Create("Self-deleting"));
  frame->show();
  frame->close();
  // Gives the event loop time to carry out a deletion put off by close().
  QTest::qWait(10);
  EXPECT_TRUE(frame.isNull());
  EXPECT_TRUE(viewDeleted);

  // A frame that does not delete itself is only hidden; its owner deletes it.
  viewDeleted = false;
  auto* kept = new CScrollFrameWnd(new WatchedView(&viewDeleted), false);
  ASSERT_TRUE(kept->Create("Kept"));
  kept->show();
  kept->close();
  QTest::qWait(10);
  EXPECT_FALSE(kept->isVisible());
  EXPECT_FALSE(viewDeleted);
  // The view was not set to delete itself, yet it goes with the frame that owns it.
  delete kept;
  EXPECT_TRUE(viewDeleted);
}

// A frame with two views side by side.
class TwoViewFrame : public CMultiWndChildFrame {
 public:
  int CreateViews(CREATESTRUCT* create) override {
    // A negative answer refuses the creation, before any view exists.
    if (refuseViews) return -1;
    title = create->lpszName;
    // The client window is the parent of both views, so Qt deletes them along with it.
    left = new QWidget(GetClientWindow());
    right = new QWidget(GetClientWindow());
    return 0;
  }
  void ScaleViews(int cx, int cy) override {
    scaled = QSize(cx, cy);
    // Sizes may arrive while no views exist. The size is recorded first, and testing left is
    // enough because both views are made together.
    if (left == nullptr) return;
    left->setGeometry(0, 0, cx / 2, cy);
    // The right view takes the remainder, so an odd width loses no pixel: 301 splits into 150 and
    // 151.
    right->setGeometry(cx / 2, 0, cx - cx / 2, cy);
  }
  bool PreCreateWindow(CREATESTRUCT& create) override {
    // When refusing, the base class is not called at all.
    return !refuseWindow && CMultiWndChildFrame::PreCreateWindow(create);
  }
  bool refuseViews = false;
  bool refuseWindow = false;
  CString title;
  QWidget* left = nullptr;
  QWidget* right = nullptr;
  QSize scaled;
};

TEST(MultiWndChildFrame, MakesItsViewsAndScalesThemWithTheFrame) {
  QMdiArea area;
  area.resize(600, 400);
  testsupport::ShowAndExpose(area);
  auto* frame = new TwoViewFrame;
  QPointer<TwoViewFrame> watch = frame;
  ASSERT_TRUE(frame->Create(area, "Sheet 1", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
  EXPECT_EQ(frame->title, "Sheet 1");
  EXPECT_EQ(area.subWindowList().size(), 1);
  frame->resize(320, 240);
  QTest::qWait(10);
  // Read after the wait, so that it is the client size the resize led to, which ScaleViews must
  // have received.
  const QSize client = frame->GetClientWindow()->size();
  EXPECT_EQ(frame->scaled, client);
  EXPECT_EQ(frame->right->geometry(), QRect(client.width() / 2, 0, client.width() - client.width() / 2, client.height()));

  frame->close();  // hidden, not deleted
  QTest::qWait(10);
  EXPECT_FALSE(watch.isNull());

  // Refused by its preparation or by its views, a frame stays out of the area.
  for (const bool views : {true, false}) {
    // The first round refuses in CreateViews, the second in PreCreateWindow. The count stays 1
    // because the closed first frame is still in the area.
    TwoViewFrame refused;
    refused.refuseViews = views;
    refused.refuseWindow = !views;
    EXPECT_FALSE(refused.Create(area, "Refused"));
    EXPECT_EQ(area.subWindowList().size(), 1);
  }
  // Deleting the frame also takes it out of the area's list.
  delete frame;
  EXPECT_TRUE(area.subWindowList().isEmpty());
}

}  // namespace
