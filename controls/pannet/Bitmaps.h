#pragma once
// Pannet's image loading and bitmap buttons: CBitmapEx, CBitmapButtonEx and
// CColorButton (controls/shared, the same source as Foldane's; Pannet's
// CBitmapButtonEx reads the formats CBitmapEx reads and paints nothing for a
// missing state image), and the simple bitmap buttons.

#include <memory>

#include "mfcgui/Button.h"
#include "mfcgui/Gdi.h"
#include "mfcgui/Static.h"

inline constexpr bool kBitmapButtonExReadsAnyFormat = false;

#include "controls/shared/BitmapButtonEx.inc"
#include "controls/shared/BitmapEx.inc"
#include "controls/shared/ColorButton.inc"

// A push button that paints one bitmap at the button's size, shifted one
// pixel right and down while pressed, under a raised (pressed: sunken) edge.
class CSimpleBitmapButton : public CButton {
 public:
  explicit CSimpleBitmapButton(QWidget* parent = nullptr);

  // Takes the bitmap over (the argument is left empty) and sizes the button
  // to it; false for an empty bitmap.
  bool SetBitmap(CBitmap& bitmap);
  // Loads the file (as CBitmapEx, background white) and takes it.
  bool SetBitmap(const char* path);
  const CBitmap& GetImage() const { return image_; }

  virtual void Draw(CDC& dc, const CRect& rect, bool pressed);
  // Sizes the window to the image.
  virtual void SizeToContent();

 protected:
  void DrawItem(DRAWITEMSTRUCT* item) override;

  CBitmap image_;
};

// The same button painting its image at its own size, centred across the
// button's width on white, without edge or pressed offset.
class CSimpleBitmapButtonCentered : public CSimpleBitmapButton {
 public:
  explicit CSimpleBitmapButtonCentered(QWidget* parent = nullptr) : CSimpleBitmapButton(parent) {}

  void Draw(CDC& dc, const CRect& rect, bool pressed) override;
  // Records the image size; the window keeps its size.
  void SizeToContent() override;

 private:
  int imageWidth_ = 0;
  int imageHeight_ = 0;
};
