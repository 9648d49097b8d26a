// Bitmap-resource buttons, with and without a caption.

#include "controls/foldane/BitmapButtonAuto.h"

#include <algorithm>

#include "controls/foldane/WindowSizing.h"
#include "mfcgui/Resources.h"
#include "mfcgui/Window.h"

namespace foldane {

namespace {

// The button's window font as a logical font to select; empty without one.
void WindowFontOf(const QWidget& window, CFont& font) {
  // Without a window font the CFont is left untouched, and callers test IsEmpty to tell the cases
  // apart.
  if (const std::optional<QFont> windowFont = GetWindowFont(window)) font.CreateFontIndirect(LogFontFromQFont(*windowFont));
}

}  // namespace

CBitmapButtonAuto::CBitmapButtonAuto(QWidget* parent) : CButton(parent) { SetButtonStyle(BS_OWNERDRAW); }

bool CBitmapButtonAuto::Setup(UINT bitmapId, bool sizeToBitmap) {
  // The old image goes first, so after a failed load the button has none and Draw returns without
  // painting.
  image_.DeleteObject();
  if (!image_.Attach(LoadBitmapResource(bitmapId))) return false;
  if (sizeToBitmap) SizeWindowToBitmap(image_, *this);
  return true;
}

// Draw is virtual, so the captioned button gets its painting through this same entry.
void CBitmapButtonAuto::DrawItem(DRAWITEMSTRUCT* item) {
  Draw(*item->hDC, item->rcItem, (item->itemState & ODS_SELECTED) != 0);
}

void CBitmapButtonAuto::Draw(CDC& dc, const CRect& rect, bool pressed) {
  if (image_.IsEmpty()) return;
  dc.FillSolidRect(rect, background_);
  const int shift = pressed ? 1 : 0;
  // The size shrinks by the shift to stay inside the rectangle: a pressed 16 by 16 button gets a
  // 15 by 15 copy at (1, 1).
  CopyBitmapInto(dc, image_, rect.left + shift, rect.top + shift, rect.Width() - shift, rect.Height() - shift);
}

CBitmapButtonWithText::CBitmapButtonWithText(QWidget* parent, int captionGap, int captionOffset)
    : CBitmapButtonAuto(parent), captionGap_(captionGap), captionOffset_(captionOffset) {}

// composed_ is declared after memory_ and so is destroyed before it; it has to be deselected
// first.
CBitmapButtonWithText::~CBitmapButtonWithText() { ReleaseBitmap(); }

bool CBitmapButtonWithText::SetupWithText(UINT bitmapId, const char* caption) {
  caption_ = caption == nullptr ? CString() : CString(caption);
  if (!Setup(bitmapId, false)) return false;
  CFont font;
  WindowFontOf(*this, font);
  if (font.IsEmpty()) {
    SizeWindowToBitmap(image_, *this);
    return false;
  }
  RECT text{};
  MeasureTextRect(text, *this, &font, caption_);
  imageWidth_ = image_.GetSize().cx;
  imageHeight_ = image_.GetSize().cy;
  totalWidth_ = imageWidth_ + captionGap_ + (text.right - text.left);
  totalHeight_ = std::max(imageHeight_, captionOffset_ + (text.bottom - text.top));
  // The extra pixel leaves room for the pressed shift. A 16 by 16 image, gap 4, offset 1 and a 30
  // by 15 caption give a total of 50 by 16 and a window of 51 by 17.
  SizeWindow(*this, totalWidth_ + 1, totalHeight_ + 1);
  return true;
}

void CBitmapButtonWithText::Draw(CDC& dc, const CRect& rect, bool pressed) {
  if (!composed_) BuildBitmap(dc);
  dc.FillSolidRect(rect, background_);
  const int shift = pressed ? 1 : 0;
  if (composed_ && !composed_->IsEmpty()) {
    CopyBitmapInto(dc, *composed_, rect.left + shift, rect.top + shift, totalWidth_, totalHeight_);
  }
}

void CBitmapButtonWithText::BuildBitmap(CDC& dc) {
  ReleaseBitmap();
  // Set before the bitmap is created, so a failed build leaves an empty bitmap and Draw does not
  // try again at each paint.
  composed_ = std::make_unique<CBitmap>();
  if (!composed_->CreateCompatibleBitmap(totalWidth_, totalHeight_)) return;
  memory_.CreateCompatibleDC(&dc);
  memory_.SelectObject(composed_.get());
  CFont font;
  WindowFontOf(*this, font);
  CFont* old = font.IsEmpty() ? nullptr : memory_.SelectObject(&font);
  memory_.FillSolidRect(CRect(0, 0, totalWidth_, totalHeight_), background_);
  if (!image_.IsEmpty()) CopyBitmapInto(memory_, image_, 0, 0, imageWidth_, imageHeight_);
  memory_.SetBkColor(background_);
  memory_.SetBkMode(OPAQUE);
  memory_.TextOut(imageWidth_ + captionGap_, captionOffset_, caption_);
  // The font is a local object and must be out of the device context before it is destroyed.
  if (!font.IsEmpty()) memory_.SelectObject(old);
}

void CBitmapButtonWithText::ReleaseBitmap() {
  // Deselects the bitmap before it is deleted; the cast picks the CBitmap overload for the null.
  memory_.SelectObject(static_cast<CBitmap*>(nullptr));
  composed_.reset();
}

}  // namespace foldane
