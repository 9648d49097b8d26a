// Picture data of the scrolling views: display, canvas, printing.

#include "controls/pannet/ViewData.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "controls/pannet/DCInfo.h"

namespace {

// The larger of two resolutions over the smaller, in whole numbers; 1 when
// either is unknown.
int ResolutionFactor(int first, int second) {
  // 600 over 96 is 6.25 and gives 6. The order of the two does not matter, so 96 against 600 gives
  // 6 as well.
  const int smaller = std::min(first, second);
  // Keeps a zero resolution from becoming the divisor.
  if (smaller <= 0) return 1;
  return std::max(first, second) / smaller;
}

}  // namespace

CBitmapDataView::CBitmapDataView() = default;

CBitmapDataView::CBitmapDataView(const CBitmap& bitmap) : picture_(std::make_unique<CBitmapEx>()) {
  picture_->CopyImage(&bitmap);
  const CSize size = picture_->GetSize();
  width_ = size.cx;
  height_ = size.cy;
}

CBitmapDataView::CBitmapDataView(CDC& dc, const CSize& size) {
  CDC* canvas = CreateGraphicCanvas(dc, size);
  // The canvas context has the new picture selected, so this copy lands in picture_.
  canvas->BitBlt(0, 0, size.cx, size.cy, &dc, 0, 0, SRCCOPY);
}

CBitmapDataView::CBitmapDataView(CDC& dc) {
  CBitmap* selected = dc.GetCurrentBitmap();
  // Leaves the data at 0 x 0 without a picture, a state the display and print methods test for
  // before they draw.
  if (selected == nullptr || selected->IsEmpty()) return;
  picture_ = std::make_unique<CBitmapEx>();
  picture_->CopyImage(selected);
  const CSize size = picture_->GetSize();
  width_ = size.cx;
  height_ = size.cy;
  CreateGraphicObjects(dc, picture_.get());
}

// Members are destroyed in reverse order of declaration, so the memory context goes before the
// picture selected into it.
CBitmapDataView::~CBitmapDataView() = default;

void CBitmapDataView::CreateGraphicObjects(CDC& dc, CBitmap* bitmap) {
  // An existing context is kept with the bitmap it already has, whatever bitmap is passed. Code
  // that replaces picture_ must therefore reset memory_ first.
  if (memory_) return;
  memory_ = std::make_unique<CDC>();
  memory_->CreateCompatibleDC(&dc);
  memory_->SelectObject(bitmap);
}

CDC* CBitmapDataView::CreateGraphicCanvas(CDC& dc, const CSize& size) {
  // The old context still has the old picture selected, so it goes before that picture is
  // destroyed. Pointers answered by earlier calls end here too.
  memory_.reset();
  picture_ = std::make_unique<CBitmapEx>(RGB(255, 255, 255));
  if (picture_->CreateCompatibleBitmap(size.cx, size.cy)) picture_->GetImage().fill(Qt::white);
  width_ = size.cx;
  height_ = size.cy;
  CreateGraphicObjects(dc, picture_.get());
  return memory_.get();
}

CDC* CBitmapDataView::CreateDefaultCanvas() {
  CDC desktop;
  desktop.CreateCompatibleDC(nullptr);
  const QScreen* screen = QGuiApplication::primaryScreen();
  const CSize size = screen != nullptr ? CSize(screen->size().width(), screen->size().height()) : CSize();
  return CreateGraphicCanvas(desktop, size);
}

CSize CBitmapDataView::CreateDrawing(CDC* /*dc*/) { return CSize(0, 0); }

void CBitmapDataView::DisplayView(CDC& dc, CRect& /*rect*/) {
  if (!picture_) return;
  CreateGraphicObjects(dc, picture_.get());
  dc.BitBlt(0, 0, width_, height_, memory_.get(), 0, 0, SRCCOPY);
}

void CBitmapDataView::DisplayScaledView(CDC& dc, CRect& rect) {
  if (!picture_) return;
  CreateGraphicObjects(dc, picture_.get());
  // Only the rectangle's size counts; its position is ignored.
  dc.StretchBlt(0, 0, rect.Width(), rect.Height(), memory_.get(), 0, 0, width_, height_, SRCCOPY);
}

void CBitmapDataView::DisplayViewBackground(CDC& dc, CRect& rect) {
  const COLORREF background = dc.GetBkColor();
  // The two strips do not overlap: for 20 x 10 data in a 60 x 40 rectangle they are (20, 0)-(60,
  // 40) and (0, 10)-(20, 40).
  dc.FillSolidRect(CRect(width_, rect.top, rect.right, rect.bottom), background);
  dc.FillSolidRect(CRect(rect.left, height_, width_, rect.bottom), background);
}

CRect CBitmapDataView::ScaleToTarget(CDC& target) {
  if (!picture_ || picture_->IsEmpty()) return CRect();
  // The picture is a screen picture, whatever the target.
  CDC screen;
  screen.CreateCompatibleDC(nullptr);
  CreateGraphicObjects(screen, picture_.get());
  return ScaleToTarget(target, *memory_, width_, height_);
}

CRect CBitmapDataView::ScaleToTarget(CDC& target, CDC& source, int sourceWidth, int sourceHeight) {
  const CDCInfo targetInfo(target);
  const CDCInfo sourceInfo(source);
  const int factorX = ResolutionFactor(targetInfo.GetPixelsPerHorzInch(), sourceInfo.GetPixelsPerHorzInch());
  const int factorY = ResolutionFactor(targetInfo.GetPixelsPerVertInch(), sourceInfo.GetPixelsPerVertInch());
  const int width = sourceWidth * factorX;
  const int height = sourceHeight * factorY;
  // A 200 wide picture enlarged 6 times on a 4800 wide page starts at 2400 - 600 = 1800. A picture
  // larger than the target gets a negative start and overhangs both sides equally.
  const int x = targetInfo.GetWidthInPixels() / 2 - width / 2;
  const int y = targetInfo.GetHeightInPixels() / 2 - height / 2;
  target.StretchBlt(x, y, width, height, &source, 0, 0, sourceWidth, sourceHeight, SRCCOPY);
  return CRect(0, 0, width, height);
}
