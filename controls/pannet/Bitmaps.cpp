// Pannet's bitmaps and bitmap buttons.

#include "controls/pannet/Bitmaps.h"

#include <QImageReader>
#include <QPainter>
#include <cstring>
#include <string>

#include "kabrin/PathMap.h"
#include "mfc/AsciiText.h"
#include "mfcgui/DialogUnits.h"
#include "mfcgui/Resources.h"
#include "mfcgui/Window.h"

#include "controls/shared/BitmapButtonExImpl.inc"
#include "controls/shared/BitmapExImpl.inc"

// Draws buttons from a bitmap they own. SetBitmap takes the image out of the bitmap it is given
// and calls SizeToContent; DrawItem passes the pressed state on to Draw. The centred variant
// records the image size instead of resizing the button.
CSimpleBitmapButton::CSimpleBitmapButton(QWidget* parent) : CButton(parent) { SetButtonStyle(BS_OWNERDRAW); }

bool CSimpleBitmapButton::SetBitmap(CBitmap& bitmap) {
  if (bitmap.IsEmpty()) return false;
  image_.DeleteObject();
  // Detach hands the image over, so the caller's bitmap no longer holds it.
  image_.Attach(bitmap.Detach());
  SizeToContent();
  return true;
}

bool CSimpleBitmapButton::SetBitmap(const char* path) {
  CBitmapEx file(RGB(255, 255, 255));
  // A failed load returns before image_ is touched, so the old image stays.
  if (!file.LoadImageA(path)) return false;
  return SetBitmap(file);
}

void CSimpleBitmapButton::SizeToContent() {
  if (!image_.IsEmpty()) SizeWindow(*this, image_.GetSize().cx, image_.GetSize().cy);
}

void CSimpleBitmapButton::DrawItem(DRAWITEMSTRUCT* item) {
  Draw(*item->hDC, item->rcItem, (item->itemState & ODS_SELECTED) != 0);
}

void CSimpleBitmapButton::Draw(CDC& dc, const CRect& rect, bool pressed) {
  const int shift = pressed ? 1 : 0;
  if (!image_.IsEmpty()) CopyBitmapInto(dc, image_, rect.left + shift, rect.top + shift, rect.Width(), rect.Height());
  // The edge is drawn after the image, so the image cannot cover it.
  CRect edge = rect;
  dc.DrawEdge(edge, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
}

void CSimpleBitmapButtonCentered::SizeToContent() {
  imageWidth_ = image_.GetSize().cx;
  imageHeight_ = image_.GetSize().cy;
}

void CSimpleBitmapButtonCentered::Draw(CDC& dc, const CRect& rect, bool /*pressed*/) {
  dc.FillSolidRect(rect, RGB(255, 255, 255));
  if (image_.IsEmpty()) return;
  // A width of 100 and an image of 40 give x = 30; an image of 120 would give -10 and starts at 0.
  const int x = std::max(0, (rect.Width() - imageWidth_) / 2);
  CopyBitmapInto(dc, image_, x, rect.top, imageWidth_, imageHeight_);
}
