#pragma once
// Push buttons that paint a bitmap resource (CBitmapButtonAuto) and a
// bitmap with a caption to its right (CBitmapButtonWithText). The G-code
// viewer compiles this source (with WindowSizing.cpp) into itself.
//
// The text button lays its caption out gap pixels right of the bitmap and
// offset pixels down (0 and 0 here; the viewer's Save button takes 4 and 1);
// it builds its composed picture at the first paint and keeps it until
// ReleaseBitmap.

#include <memory>

#include "mfcgui/Button.h"
#include "mfcgui/Gdi.h"

namespace foldane {

class CBitmapButtonAuto : public CButton {
  Q_OBJECT

 public:
  explicit CBitmapButtonAuto(QWidget* parent = nullptr);

  void SetBackgroundColor(COLORREF color) { background_ = color; }
  COLORREF GetBackgroundColor() const { return background_; }
  const CBitmap& GetImage() const { return image_; }

  // Loads the bitmap resource; false when it does not load. With size to
  // bitmap the window takes the bitmap's size.
  virtual bool Setup(UINT bitmapId, bool sizeToBitmap);
  // Fills the rectangle with the background and copies the image into it at
  // the rectangle's size (pressed: from one pixel right and down, one pixel
  // smaller); nothing without an image.
  virtual void Draw(CDC& dc, const CRect& rect, bool pressed);

 protected:
  void DrawItem(DRAWITEMSTRUCT* item) override;

  CBitmap image_;
  COLORREF background_ = RGB(255, 255, 255);
};

class CBitmapButtonWithText : public CBitmapButtonAuto {
  Q_OBJECT

 public:
  explicit CBitmapButtonWithText(QWidget* parent = nullptr, int captionGap = 0, int captionOffset = 0);
  ~CBitmapButtonWithText() override;

  // Stores the caption and loads the bitmap; without a window font the
  // button takes the bitmap's size and false is answered (only the
  // background is painted then). Otherwise the button is sized to the image
  // and the caption, plus one pixel each way.
  bool SetupWithText(UINT bitmapId, const char* caption);
  // Fills the rectangle with the background and copies the composed picture
  // (built at the first paint) at its own size, one pixel right and down
  // while pressed.
  void Draw(CDC& dc, const CRect& rect, bool pressed) override;
  // Lets the composed picture go; the next paint builds it again.
  void ReleaseBitmap();

  CSize GetTotalSize() const { return CSize(totalWidth_, totalHeight_); }
  const CString& GetCaption() const { return caption_; }
  // Where the caption is drawn: right of the bitmap, as far as the composed
  // picture reaches.
  CRect GetCaptionRect() const { return CRect(imageWidth_ + captionGap_, captionOffset_, totalWidth_, totalHeight_); }
  const CBitmap* GetComposedPicture() const { return composed_.get(); }

 protected:
  void BuildBitmap(CDC& dc);

 private:
  CDC memory_;
  std::unique_ptr<CBitmap> composed_;
  CString caption_;
  int imageWidth_ = 0;
  int imageHeight_ = 0;
  int totalWidth_ = 0;
  int totalHeight_ = 0;
  int captionGap_;
  int captionOffset_;
};

}  // namespace foldane
