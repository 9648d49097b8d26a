// Dialog units to pixels.

#include "mfcgui/DialogUnits.h"

#include <QFontMetrics>
#include <cstdint>

QFont DialogFont() {
  QFont font(QStringLiteral("Liberation Sans"));
  // The size is set in pixels, so it does not change with the screen's dpi.
  font.setPixelSize(11);
  return font;
}

// Half the divisor is added to the product's magnitude before dividing, and the sign is put back
// last. MulDiv(7, 6, 4) is (42 + 2) / 4 = 11, and -7 gives -11.
int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  const int64_t product = int64_t{number} * numerator;
  const int64_t half = (denominator < 0 ? -int64_t{denominator} : int64_t{denominator}) / 2;
  const bool negative = (product < 0) != (denominator < 0);
  const int64_t magnitude = (product < 0 ? -product : product) + half;
  const int64_t quotient = magnitude / (denominator < 0 ? -int64_t{denominator} : int64_t{denominator});
  return static_cast<int>(negative ? -quotient : quotient);
}

CDialogUnits::CDialogUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // 52 letters over 26 is twice the average width; adding 1 and halving rounds it. A width of 338
  // gives 13, then 14 / 2 = 7.
  baseX_ = (letters / 26 + 1) / 2;
  baseY_ = metrics.height();
}

int CDialogUnits::ToPixelsX(int units) const { return MulDiv(units, baseX_, 4); }
int CDialogUnits::ToPixelsY(int units) const { return MulDiv(units, baseY_, 8); }

CRect CDialogUnits::ToPixels(const CRect& units) const {
  return CRect(ToPixelsX(units.left), ToPixelsY(units.top), ToPixelsX(units.right), ToPixelsY(units.bottom));
}

CSize CDialogUnits::ToPixels(const CSize& units) const { return CSize(ToPixelsX(units.cx), ToPixelsY(units.cy)); }
