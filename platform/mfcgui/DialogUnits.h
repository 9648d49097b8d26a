#pragma once
// Dialog templates give positions and sizes in dialog units: a horizontal
// unit is a quarter of the dialog font's average character width, a vertical
// unit an eighth of its character height (ascent + descent). Forms built in
// code take their template's numbers through this helper, so they scale
// with the font as the templates did.

#include <QFont>

#include "mfc/Geometry.h"

// The font of the system's dialogs and forms: the sans-serif face with the
// metrics of the platform's dialog face, 8 points at 96 dpi (11 pixels).
QFont DialogFont();

class CDialogUnits {
 public:
  explicit CDialogUnits(const QFont& font = DialogFont());

  // Average character width (the platform's rounding of the width of the 52
  // Latin letters) and character height, in pixels.
  int BaseX() const { return baseX_; }
  int BaseY() const { return baseY_; }

  // Dialog units to pixels, rounded half away from zero.
  int ToPixelsX(int units) const;
  int ToPixelsY(int units) const;
  CRect ToPixels(const CRect& units) const;
  CSize ToPixels(const CSize& units) const;

 private:
  int baseX_;
  int baseY_;
};

// Multiplies and divides in 64 bits, rounding half away from zero, as the
// platform's MulDiv; a zero divisor gives -1.
int MulDiv(int number, int numerator, int denominator);
