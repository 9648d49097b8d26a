// The self-painted progress bar.

#include "controls/pannet/ProgressCtrlEx.h"

#include "mfc/StringFormat.h"
#include "mfcgui/Window.h"

CProgressCtrlEx::CProgressCtrlEx(COLORREF barColor, COLORREF textColor, COLORREF backgroundColor, QWidget* parent)
    : CStatic(parent),
      barBrush_(ToQColor(barColor)),
      backgroundBrush_(ToQColor(backgroundColor)),
      textColor_(textColor),
      backgroundColor_(backgroundColor) {}

CProgressCtrlEx::~CProgressCtrlEx() {
  // picture_ is declared after memory_ and is therefore destroyed first. Deselecting the bitmap
  // here keeps the context from holding one that is already deleted.
  if (memory_) memory_->SelectObject(static_cast<CBitmap*>(nullptr));
}

void CProgressCtrlEx::Update(int percent) {
  const int width = this->width();
  const int height = this->height();
  // The test for width_ == 0 makes the first call build the context even when the control has no
  // width yet; the drawing below uses memory_ unconditionally.
  if (width != width_ || height != height_ || width_ == 0) {
    if (!memory_) {
      CDC client(*static_cast<QPaintDevice*>(this));
      memory_ = std::make_unique<CDC>();
      memory_->CreateCompatibleDC(&client);
      memory_->SetBkMode(TRANSPARENT);
    }
    auto picture = std::make_unique<CBitmap>();
    picture->CreateCompatibleBitmap(width, height);
    // The new bitmap is selected before the move below deletes the old one, so the context is
    // never left with a deleted bitmap.
    memory_->SelectObject(picture.get());
    picture_ = std::move(picture);
    width_ = width;
    height_ = height;
  }

  const CRect client(0, 0, width, height);
  // Integer division rounds the bar down: 33 percent of 50 pixels is 1650 / 100 = 16.
  const CRect bar(0, 0, percent * width / 100, height);
  memory_->FillRect(client, backgroundBrush_);
  memory_->FillRect(bar, barBrush_);

  text_ = mfc::FormatString("%d %%", percent);
  const CSize size = memory_->GetTextExtent(text_);
  // Text wider than the control starts at its left edge and loses its end; otherwise 40 pixels of
  // text in 200 start at 80.
  const int x = size.cx < width ? (width - size.cx) / 2 : 0;
  const int y = size.cy < height ? (height - size.cy) / 2 : 0;
  // The whole text in the text colour, then its part over the bar in the
  // background colour.
  memory_->SetTextColor(textColor_);
  memory_->IntersectClipRect(client);
  memory_->TextOut(x, y, text_);
  memory_->SelectClipRgn(nullptr);
  memory_->SetTextColor(backgroundColor_);
  memory_->IntersectClipRect(bar);
  memory_->TextOut(x, y, text_);
  // Without this reset, the next Update would fill its background only inside this bar.
  memory_->SelectClipRgn(nullptr);

  percent_ = percent;
  // repaint paints within the call, so progress shows even while the caller keeps the event loop
  // waiting.
  repaint();
}

void CProgressCtrlEx::Refresh() {
  // Going through Update also rebuilds the picture if the control was resized; painting alone
  // would copy it at its old size.
  Update(percent_);
  update();
}

void CProgressCtrlEx::paintEvent(QPaintEvent* /*event*/) {
  CPaintDC dc(this);
  if (width_ != 0 && memory_) {
    dc.BitBlt(0, 0, width_, height_, memory_.get(), 0, 0, SRCCOPY);
    return;
  }
  dc.FillSolidRect(GetClientRect(*this), GetSysColor(COLOR_BTNFACE));
}
