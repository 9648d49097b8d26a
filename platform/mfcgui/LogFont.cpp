// LOGFONT <-> QFont.

#include "mfcgui/LogFont.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <cstring>

// The whole field is zeroed first and at most 31 bytes are copied, so the last byte stays the
// terminating zero.
void SetFaceName(LOGFONT& logFont, const CString& face) {
  std::memset(logFont.lfFaceName, 0, sizeof logFont.lfFaceName);
  std::memcpy(logFont.lfFaceName, face.data(), std::min<size_t>(face.size(), LF_FACESIZE - 1));
}

// The bounded length keeps the read inside the field even when all 32 bytes are filled without a
// zero.
CString GetFaceName(const LOGFONT& logFont) {
  return CString(logFont.lfFaceName, strnlen(logFont.lfFaceName, LF_FACESIZE));
}

QFont ToQFont(const LOGFONT& logFont) {
  // Starting from the application font means an empty face keeps its family and a height of 0
  // keeps its size.
  QFont font = QGuiApplication::font();
  const CString face = GetFaceName(logFont);
  if (!face.empty()) font.setFamilies({QString::fromLatin1(face.data(), static_cast<qsizetype>(face.size()))});
  if (logFont.lfHeight < 0) {
    font.setPixelSize(-logFont.lfHeight);
  } else if (logFont.lfHeight > 0) {
    // The cell is ascent + descent; scale the em size so that the cell fits.
    font.setPixelSize(logFont.lfHeight);
    // Measured with the em size set to the full height, then scaled in proportion. For a height of
    // 20 whose cell measures 23, 20 x 20 / 23 = 17.4 gives 17 pixels. The lower bound of 1 keeps
    // the size valid for Qt.
    const int cell = QFontMetrics(font).height();
    if (cell > 0) font.setPixelSize(std::max(1, static_cast<int>(std::lround(logFont.lfHeight * double(logFont.lfHeight) / cell))));
  }
  // Qt accepts weights from 1 to 1000. Zero or less gives normal, whatever weight the application
  // font has.
  if (logFont.lfWeight > 0) font.setWeight(static_cast<QFont::Weight>(std::clamp(logFont.lfWeight, 1, 1000)));
  else font.setWeight(QFont::Normal);
  font.setItalic(logFont.lfItalic != 0);
  font.setUnderline(logFont.lfUnderline != 0);
  font.setStrikeOut(logFont.lfStrikeOut != 0);
  // The high four bits choose the family and the low two the pitch: 0x31 is FF_MODERN with
  // FIXED_PITCH.
  switch (logFont.lfPitchAndFamily & 0xF0) {
    case FF_ROMAN:
      font.setStyleHint(QFont::Serif);
      break;
    case FF_SWISS:
      font.setStyleHint(QFont::SansSerif);
      break;
    case FF_MODERN:
      font.setStyleHint(QFont::TypeWriter);
      break;
    case FF_SCRIPT:
      font.setStyleHint(QFont::Cursive);
      break;
    case FF_DECORATIVE:
      font.setStyleHint(QFont::Decorative);
      break;
    default:
      break;
  }
  if ((logFont.lfPitchAndFamily & 0x03) == FIXED_PITCH) font.setFixedPitch(true);
  if (logFont.lfQuality == NONANTIALIASED_QUALITY) font.setStyleStrategy(QFont::NoAntialias);
  if (logFont.lfWidth > 0) font.setStretch(QFont::Unstretched);
  return font;
}

LOGFONT LogFontFromQFont(const QFont& font) {
  LOGFONT logFont;
  int pixels = font.pixelSize();
  // A font sized in points reports a pixel size of -1, so it is converted at 96 dots per inch: 9
  // points become 12 pixels, stored as -12.
  if (pixels <= 0) pixels = static_cast<int>(std::lround(font.pointSizeF() * 96.0 / 72.0));
  logFont.lfHeight = -pixels;
  logFont.lfWeight = font.weight();
  logFont.lfItalic = font.italic() ? 1 : 0;
  logFont.lfUnderline = font.underline() ? 1 : 0;
  logFont.lfStrikeOut = font.strikeOut() ? 1 : 0;
  const QStringList families = font.families();
  const QString family = families.isEmpty() ? font.family() : families.front();
  SetFaceName(logFont, family.toLatin1().toStdString());
  return logFont;
}

LOGFONT GetMessageFont() { return LogFontFromQFont(QGuiApplication::font()); }
