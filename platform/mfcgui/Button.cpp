// Owner-drawn and picture push buttons.

#include "mfcgui/Button.h"

#include <QPixmap>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

#include "mfcgui/Window.h"

// Buttons paint by one of two routes, chosen by the type bits of style_: the owner-draw type goes
// through a DRAWITEMSTRUCT to the virtual DrawItem, and other types go to Qt's own painting with
// the bitmap as icon. The bitmap button sets the owner-draw style in its constructor, so its state
// images are reached through that first route. The same type test decides which least size is
// reported.
CButton::CButton(QWidget* parent) : QPushButton(parent) {}

void CButton::SetButtonStyle(DWORD style) {
  style_ = style;
  update();
}

QImage CButton::SetBitmap(const QImage& bitmap) {
  QImage previous = bitmap_;
  bitmap_ = bitmap;
  setIcon(bitmap.isNull() ? QIcon() : QIcon(QPixmap::fromImage(bitmap)));
  if (!bitmap.isNull()) setIconSize(bitmap.size());
  return previous;
}

// Adds up caption, picture and style margins. A 16 pixel wide picture adds 20 to the width, 4 of
// them as the gap to the caption; the height is the taller of the two, and at least one text line
// even without a caption.
QSize CButton::minimumSizeHint() const {
  if ((style_ & BS_TYPEMASK) == BS_OWNERDRAW) return QPushButton::minimumSizeHint();
  QStyleOptionButton option;
  initStyleOption(&option);
  QSize contents = fontMetrics().size(Qt::TextShowMnemonic, text());
  contents.setHeight(std::max(contents.height(), fontMetrics().height()));
  if (!icon().isNull()) {
    contents.rwidth() += iconSize().width() + 4;
    contents.setHeight(std::max(contents.height(), iconSize().height()));
  }
  // The style's frame and margins around the contents, as its push buttons
  // lay them out.
  int margins = style()->pixelMetric(QStyle::PM_ButtonMargin, &option, this) +
                2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
  if (option.features & QStyleOptionButton::AutoDefaultButton) {
    margins += 2 * style()->pixelMetric(QStyle::PM_ButtonDefaultIndicator, &option, this);
  }
  return contents + QSize(margins, margins);
}

void CButton::paintEvent(QPaintEvent* event) {
  if ((style_ & BS_TYPEMASK) != BS_OWNERDRAW) {
    QPushButton::paintEvent(event);
    return;
  }
  // The context and the item live on the stack, so the pointers in the item hold only until
  // DrawItem returns.
  CPaintDC dc(this);
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_BUTTON;
  item.CtlID = GetControlId(*this);
  item.itemAction = ODA_DRAWENTIRE;
  if (isDown()) item.itemState |= ODS_SELECTED;
  if (hasFocus()) item.itemState |= ODS_FOCUS;
  if (!isEnabled()) item.itemState |= ODS_DISABLED;
  item.hwndItem = this;
  item.hDC = &dc;
  item.rcItem = GetClientRect(*this);
  DrawItem(&item);
}

void CButton::DrawItem(DRAWITEMSTRUCT* /*item*/) {}

CBitmapButton::CBitmapButton(QWidget* parent) : CButton(parent) { SetButtonStyle(BS_OWNERDRAW); }

void CBitmapButton::SizeToContent() {
  if (!m_bitmap.IsEmpty()) SizeWindow(*this, m_bitmap.GetSize().cx, m_bitmap.GetSize().cy);
}

void CBitmapButton::DrawItem(DRAWITEMSTRUCT* item) {
  CBitmap* image = &m_bitmap;
  // Pressed comes before focus and focus before disabled. A state without its image falls through,
  // so a pressed, focused button lacking a selected image shows the focus image.
  if ((item->itemState & ODS_SELECTED) && !m_bitmapSel.IsEmpty()) image = &m_bitmapSel;
  else if ((item->itemState & ODS_FOCUS) && !m_bitmapFocus.IsEmpty()) image = &m_bitmapFocus;
  else if ((item->itemState & ODS_DISABLED) && !m_bitmapDisabled.IsEmpty()) image = &m_bitmapDisabled;
  if (image->IsEmpty()) return;
  const CRect& rect = item->rcItem;
  CopyBitmapInto(*item->hDC, *image, rect.left, rect.top, rect.Width(), rect.Height());
}
