#pragma once
// Pictures for the label tests: white images of a given resolution, and a
// context drawing text in a named font under MM_LOENGLISH.

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <cmath>

#include "output/Code39Bars.h"
#include "output/DrawLabel.h"

#include "mfcgui/DeviceContext.h"
#include "output/LabelFonts.h"

namespace outputtest {

inline QImage WhiteImage(int width, int height, int dotsPerInch) {
  QImage image(width, height, QImage::Format_RGB32);
  const int perMetre = static_cast<int>(std::lround(dotsPerInch / 0.0254));
  image.setDotsPerMeterX(perMetre);
  image.setDotsPerMeterY(perMetre);
  image.fill(Qt::white);
  return image;
}

// A painter context on the image with the named font selected and
// MM_LOENGLISH set.
class NamedFontContext {
 public:
  NamedFontContext(QImage& image, const char* fontName) : painter_(&image), dc_(painter_) {
    CreateNamedFont(font_, fontName);
    dc_.SelectObject(&font_);
    dc_.SetMapMode(MM_LOENGLISH);
  }
  CDC& dc() { return dc_; }

 private:
  QPainter painter_;
  CDC dc_;
  CFont font_;
};

// A line's height in hundredths of an inch in a named font on a device:
// the font's QFontMetrics height at the device's resolution (the barcode
// face: its em height).
inline int LoEnglishLineHeight(const char* fontName, const QPaintDevice& device) {
  CFont font;
  CreateNamedFont(font, fontName);
  LOGFONT logFont;
  font.GetLogFont(&logFont);
  const double dotsPerUnit = device.logicalDpiY() / 100.0;
  if (CString(fontName) == kCode39Face) return std::abs(logFont.lfHeight);
  logFont.lfHeight = static_cast<int32_t>(std::lround(logFont.lfHeight * dotsPerUnit));
  return static_cast<int>(std::lround(QFontMetrics(ToQFont(logFont), &device).height() / dotsPerUnit));
}

// A label's height in hundredths of an inch on a device: each line's
// height less the one unit the next line moves into it.
inline int LoEnglishLabelHeight(const CDrawLabel& label, const QPaintDevice& device) {
  int height = 0;
  for (int i = 0; i < label.GetLineCount(); ++i) {
    height += LoEnglishLineHeight(label.GetLine(i)->GetFontName().c_str(), device) - 1;
  }
  return height;
}

// The sample record's barcode label.
inline int SampleLabelHeight(const QPaintDevice& device) {
  LABEL_STRUCT sample;
  sample.SetDummy();
  return LoEnglishLabelHeight(CBarcodeLabel(sample), device);
}

}  // namespace outputtest
