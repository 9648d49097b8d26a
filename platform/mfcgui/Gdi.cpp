// Fonts, bitmaps and 32-bit pixel buffers.

#include "mfcgui/Gdi.h"

#include <QGuiApplication>
#include <cstring>

#include "mfcgui/QtGeometry.h"

// Keeps the description beside the Qt font made from it; a set logFont_ is what marks the font as
// created for the other methods.
bool CFont::CreateFontIndirect(const LOGFONT& logFont) {
  logFont_ = logFont;
  font_ = ToQFont(logFont);
  return true;
}

bool CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, const char* face) {
  LOGFONT logFont;
  logFont.lfHeight = height;
  logFont.lfWidth = width;
  logFont.lfEscapement = escapement;
  logFont.lfOrientation = orientation;
  logFont.lfWeight = weight;
  logFont.lfItalic = italic;
  logFont.lfUnderline = underline;
  logFont.lfStrikeOut = strikeOut;
  logFont.lfCharSet = charSet;
  logFont.lfOutPrecision = outPrecision;
  logFont.lfClipPrecision = clipPrecision;
  logFont.lfQuality = quality;
  logFont.lfPitchAndFamily = pitchAndFamily;
  // A null face name is passed on as an empty one.
  SetFaceName(logFont, face == nullptr ? CString() : CString(face));
  return CreateFontIndirect(logFont);
}

bool CFont::DeleteObject() {
  const bool had = logFont_.has_value();
  logFont_.reset();
  font_ = QFont();
  return had;
}

bool CFont::GetLogFont(LOGFONT* logFont) const {
  if (!logFont_ || logFont == nullptr) return false;
  *logFont = *logFont_;
  return true;
}

// Before creation, and again after DeleteObject, the application's font stands in.
QFont CFont::GetQFont() const { return logFont_ ? font_ : QGuiApplication::font(); }

bool CBitmap::CreateCompatibleBitmap(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  QImage image(width, height, QImage::Format_RGB32);
  // QImage reports a failed allocation as a null image. The member is replaced only after this
  // test, so a failure keeps the former bitmap.
  if (image.isNull()) return false;
  // A new QImage has uninitialized pixels.
  image.fill(Qt::black);
  image_ = std::move(image);
  return true;
}

bool CBitmap::Attach(QImage image) {
  // A held image is never replaced: Detach or DeleteObject must come first. Attaching a null image
  // answers false and leaves the bitmap empty.
  if (!image_.isNull()) return false;
  image_ = std::move(image);
  return !image_.isNull();
}

QImage CBitmap::Detach() {
  QImage image = std::move(image_);
  // Leaves the member null for certain after the move, so that a later Attach is accepted.
  image_ = QImage();
  return image;
}

bool CBitmap::DeleteObject() {
  const bool had = !image_.isNull();
  image_ = QImage();
  return had;
}

bool CBitmap::GetBitmap(BITMAP* info) const {
  if (image_.isNull() || info == nullptr) return false;
  info->bmType = 0;
  info->bmWidth = image_.width();
  info->bmHeight = image_.height();
  // The length of a stored row including any padding; 10 pixels at 32 bits take 40 bytes.
  info->bmWidthBytes = static_cast<LONG>(image_.bytesPerLine());
  info->bmPlanes = 1;
  info->bmBitsPixel = static_cast<WORD>(image_.depth());
  return true;
}

CSize CBitmap::GetSize() const { return FromQSize(image_.size()); }

void FillBitmapInfo32(BITMAPINFO& info, const QImage& image) {
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = image.width();
  // A negative height marks the rows as running from the top down, the order in which CopyPixels32
  // writes them and ImageFromPixels32 then reads them.
  info.bmiHeader.biHeight = -image.height();
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  // Four bytes a pixel without row padding: an image of 10 by 4 gives 160.
  info.bmiHeader.biSizeImage = static_cast<DWORD>(image.width() * image.height() * 4);
  info.bmiHeader.biClrUsed = 0;
  info.bmiHeader.biClrImportant = 0;
}

// The buffer must have room for width * height * 4 bytes; no size is passed, so nothing here can
// check it.
void CopyPixels32(const QImage& image, BYTE* buffer) {
  const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < pixels.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
    for (int x = 0; x < pixels.width(); ++x) {
      // Rows follow one another without gaps: at width 10, the pixel at x 3, y 2 starts at byte (2
      // * 10 + 3) * 4 = 92. The casts keep the product from overflowing int.
      BYTE* out = buffer + (static_cast<size_t>(y) * static_cast<size_t>(pixels.width()) + static_cast<size_t>(x)) * 4;
      out[0] = static_cast<BYTE>(qBlue(line[x]));
      out[1] = static_cast<BYTE>(qGreen(line[x]));
      out[2] = static_cast<BYTE>(qRed(line[x]));
      out[3] = 0;
    }
  }
}

QImage ImageFromPixels32(const BITMAPINFO& info, const BYTE* buffer) {
  const int width = info.bmiHeader.biWidth;
  const int height = info.bmiHeader.biHeight < 0 ? -info.bmiHeader.biHeight : info.bmiHeader.biHeight;
  // Only 32-bit pixels are read; anything else, like an empty size or a null buffer, gives a null
  // image.
  if (width <= 0 || height <= 0 || info.bmiHeader.biBitCount != 32 || buffer == nullptr) return QImage();
  QImage image(width, height, QImage::Format_RGB32);
  for (int row = 0; row < height; ++row) {
    const int y = info.bmiHeader.biHeight < 0 ? row : height - 1 - row;
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const BYTE* in = buffer + (static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
      // The bytes lie as blue, green, red; the fourth is ignored, and qRgb makes the pixel opaque.
      line[x] = qRgb(in[2], in[1], in[0]);
    }
  }
  return image;
}
