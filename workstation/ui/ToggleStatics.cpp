// Toggle statics: the on state, its colour and the check-box drawing.

#include "workstation/ui/ToggleStatics.h"

#include <QPixmap>

#include "mfcgui/ControlBars.h"
#include "mfcgui/Resources.h"
#include "mfcgui/Window.h"

QCursor LoadGroupCursor() {
  const QPixmap image(ResourcePath("CURSOR", IDC_GROUP_CURSOR));
  if (image.isNull()) return QCursor(Qt::PointingHandCursor);
  // The hot spot is 6 pixels from the left on the top edge of the image.
  return QCursor(image, 6, 0);
}

CToggleTextBitmapStatic::CToggleTextBitmapStatic(QWidget* parent) : CSetableCursorControl<CTextBitmapStatic>(parent) {}

void CToggleTextBitmapStatic::SetOn(bool on) {
  // Setting the same state again costs no repaint.
  if (on == on_) return;
  on_ = on;
  RepaintNow();
}

void CToggleTextBitmapStatic::Toggle() {
  on_ = !on_;
  RepaintNow();
}

void CToggleTextBitmapStatic::SetOnColor(COLORREF color) {
  onColor_ = color;
  RepaintNow();
}

void CToggleTextBitmapStatic::OnClicked() {
  // A click doesn't change the state itself. It sends the control's id as a command, and the state
  // changes only through SetOn or Toggle.
  if (CCmdTarget* target = FindCommandTarget(parentWidget())) target->ExecuteCommand(GetControlId(*this));
}

void CToggleTextBitmapStatic::RepaintNow() {
  update();
  // Paints at once rather than at the next event, so the new state shows even if the caller stays
  // busy.
  repaint();
}

void CToggleTextBitmapStatic::DrawTextA(CDC& dc) {
  if (!on_) {
    CTextBitmapStatic::DrawTextA(dc);
    return;
  }
  const COLORREF background = background_;
  // The base class paints with background_, so the on colour is lent to it for one call and then
  // put back.
  background_ = onColor_;
  CTextBitmapStatic::DrawTextA(dc);
  background_ = background;
}

CCheckedBoxStatic::CCheckedBoxStatic(QWidget* parent) : CToggleTextBitmapStatic(parent) { SetBoxOffset(5); }

void CCheckedBoxStatic::GetBoxTextRect(CRect& rect) {
  GetRect(rect);
  rect.right += GetBoxOffset() + rect.Height();
}

void CCheckedBoxStatic::DrawTextA(CDC& dc) {
  const CRect client = GetClientRect(*this);
  dc.FillSolidRect(client, background_);
  // The box takes its size from the text's height, so without text only the background is drawn.
  if (info_.empty()) return;
  CRect measured;
  GetRect(measured);
  const int h = measured.Height();
  const int d = (client.Height() - h) / 2;
  const int offset = GetBoxOffset();

  CRect caption = client;
  // With a text height of 14, a client height of 20 and an offset of 5, d is 3, the box spans 5 to
  // 19 and the caption starts at 21.
  caption.OffsetRect(h + offset + 2, d);
  caption.bottom = client.bottom;
  caption.right = client.right;
  CFont* old = font_.IsEmpty() ? dc.GetCurrentFont() : dc.SelectObject(&font_);
  dc.DrawText(info_, caption, format_);
  dc.SelectObject(old);

  const CRect box(offset, d, offset + h, d + h);
  if (IsOn()) dc.FillSolidRect(box, GetOnColor());
  // Drawn after the fill, which would otherwise cover the outline.
  dc.FrameRect(box, RGB(0, 0, 0));
}
