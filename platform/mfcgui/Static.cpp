// Default painting and clicks of the static control.

#include "mfcgui/Static.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "mfcgui/Window.h"

namespace {

// The format of the static's own painting.
constexpr UINT kTextFormat = DT_WORDBREAK | DT_EXPANDTABS;

}  // namespace

CStatic::CStatic(QWidget* parent) : QWidget(parent) {}

// updateGeometry tells the layout that the size hints have changed, and update repaints; without
// the first, a longer text would be drawn in its old place.
void CStatic::SetWindowText(const CString& text) {
  text_ = text;
  updateGeometry();
  update();
}

QPixmap CStatic::SetIcon(const QPixmap& icon) {
  QPixmap previous = icon_;
  icon_ = icon;
  updateGeometry();
  update();
  return previous;
}

QImage CStatic::SetBitmap(const QImage& bitmap) {
  QImage previous = bitmap_;
  bitmap_ = bitmap;
  updateGeometry();
  update();
  return previous;
}

bool CStatic::ShowsText() const {
  // The mask drops flags such as SS_NOTIFY before the comparison: 0x10D & 0x1F is 0xD, still
  // owner-drawn.
  return (style_ & SS_TYPEMASK) != SS_OWNERDRAW && icon_.isNull() && bitmap_.isNull() && !text_.empty();
}

CRect CStatic::MeasureText(int width) const {
  CDC dc(*const_cast<CStatic*>(this));  // measures only
  // Starts at least one pixel wide and without height; DT_CALCRECT then sets the rectangle to the
  // text's extent instead of drawing.
  CRect rect(0, 0, std::max(width, 1), 0);
  dc.DrawText(text_, rect, kTextFormat | DT_CALCRECT);
  return rect;
}

QSize CStatic::sizeHint() const {
  if (!icon_.isNull()) return icon_.size();
  if (!bitmap_.isNull()) return bitmap_.size();
  if (!ShowsText()) return QWidget::sizeHint();
  const CRect line = MeasureText(QWIDGETSIZE_MAX);
  return QSize(line.Width(), line.Height());
}

QSize CStatic::minimumSizeHint() const {
  if (!ShowsText()) return icon_.isNull() && bitmap_.isNull() ? QWidget::minimumSizeHint() : sizeHint();
  // Broken at every blank, the text is as wide as its longest word.
  const CRect words = MeasureText(1);
  // The height is that of the text not broken to a width; a narrower static gets the room for its
  // extra lines through heightForWidth.
  return QSize(words.Width(), MeasureText(QWIDGETSIZE_MAX).Height());
}

bool CStatic::hasHeightForWidth() const { return ShowsText(); }

int CStatic::heightForWidth(int width) const { return ShowsText() ? MeasureText(width).Height() : -1; }

HBRUSH CStatic::CtlColor(CDC* /*dc*/, UINT /*ctlColor*/) { return std::nullopt; }

void CStatic::DrawItem(DRAWITEMSTRUCT* /*item*/) {}

void CStatic::paintEvent(QPaintEvent* /*event*/) {
  CPaintDC dc(this);
  const CRect client = GetClientRect(*this);
  // The owner draws everything: neither the CtlColor request nor the background fill below
  // happens.
  if ((style_ & SS_TYPEMASK) == SS_OWNERDRAW) {
    DRAWITEMSTRUCT item{ODT_STATIC, GetControlId(*this), 0, ODA_DRAWENTIRE, isEnabled() ? 0u : ODS_DISABLED,
                        this, &dc, client};
    DrawItem(&item);
    return;
  }
  // The palette's colours go into the device context before CtlColor runs, so an override can
  // replace them there and still return nullopt: the fill below reads the background colour back.
  dc.SetTextColor(ColorRefFromQColor(palette().color(QPalette::WindowText)));
  dc.SetBkColor(ColorRefFromQColor(palette().color(QPalette::Window)));
  const HBRUSH brush = CtlColor(&dc, CTLCOLOR_STATIC);
  if (!brush) {
    dc.FillSolidRect(client, dc.GetBkColor());
  } else if (brush->style() != Qt::NoBrush) {
    dc.FillRect(client, *brush);
  }
  // An icon hides a bitmap and a text, and a bitmap hides a text, the same precedence as in
  // sizeHint.
  if (!icon_.isNull()) {
    dc.GetPainter()->drawPixmap(0, 0, icon_);
    return;
  }
  if (!bitmap_.isNull()) {
    dc.GetPainter()->drawImage(0, 0, bitmap_);
    return;
  }
  if (text_.empty()) return;
  UINT format = kTextFormat;
  switch (style_ & SS_TYPEMASK) {
    case SS_CENTER:
      format |= DT_CENTER;
      break;
    case SS_RIGHT:
      format |= DT_RIGHT;
      break;
    default:
      break;
  }
  // Text painted opaque would cover the brush's fill with boxes of the background colour.
  if (brush) dc.SetBkMode(TRANSPARENT);
  CRect rect = client;
  dc.DrawText(text_, rect, format);
}

void CStatic::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  // A release after dragging off the control is no click.
  if (event->button() == Qt::LeftButton && (style_ & SS_NOTIFY) && rect().contains(event->position().toPoint())) {
    OnClicked();
  }
}
