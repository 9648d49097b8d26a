#pragma once
// Drawing objects of the system: fonts, bitmaps and brushes, each owning its
// Qt value and empty until created, as the platform's objects were.
//
// A bitmap holds a QImage. Bitmaps made for a device ("compatible") are 32
// bits per pixel without alpha (QImage::Format_RGB32, 0xffRRGGBB); bitmaps
// read from files may keep their alpha channel. BITMAPINFO and the pixel
// buffers built from it follow the platform layout: 32-bit pixels stored as
// the bytes blue, green, red, 0, rows top-down when the height is negative.

#include <QBrush>
#include <QFont>
#include <QImage>
#include <cstdint>
#include <optional>

#include "mfc/Geometry.h"
#include "mfcgui/LogFont.h"

using BYTE = uint8_t;
using DWORD = uint32_t;
using WORD = uint16_t;
using UINT = uint32_t;
using LONG = int32_t;
using LRESULT = intptr_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;

// The brush a colour request answers: none means default colouring; a brush
// with Qt::NoBrush is the stock null brush (nothing painted behind the text).
using HBRUSH = std::optional<QBrush>;

class CFont {
 public:
  CFont() = default;
  CFont(const CFont&) = delete;
  CFont& operator=(const CFont&) = delete;
  virtual ~CFont() = default;

  bool CreateFontIndirect(const LOGFONT& logFont);
  // The fourteen values of a logical font, in the platform's order.
  bool CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                  BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                  BYTE quality, BYTE pitchAndFamily, const char* face);
  bool DeleteObject();
  bool IsEmpty() const { return !logFont_.has_value(); }
  // The logical font it was made from; false while empty.
  bool GetLogFont(LOGFONT* logFont) const;
  // The Qt font (the application font while empty).
  QFont GetQFont() const;

 private:
  std::optional<LOGFONT> logFont_;
  QFont font_;
};

struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
};

inline constexpr DWORD BI_RGB = 0;

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};

struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

class CBitmap {
 public:
  CBitmap() = default;
  CBitmap(const CBitmap&) = delete;
  CBitmap& operator=(const CBitmap&) = delete;
  virtual ~CBitmap() = default;

  // A device bitmap of that size, black.
  bool CreateCompatibleBitmap(int width, int height);
  // Takes the image over (a null image leaves the bitmap empty); false when it
  // already holds one.
  bool Attach(QImage image);
  // Hands the image out; the bitmap is empty afterwards.
  QImage Detach();
  bool DeleteObject();
  bool IsEmpty() const { return image_.isNull(); }
  // Width, height and depth; false while empty.
  bool GetBitmap(BITMAP* info) const;
  CSize GetSize() const;

  const QImage& GetImage() const { return image_; }
  QImage& GetImage() { return image_; }

 private:
  QImage image_;
};

// Fills the header of a 32-bit top-down pixel buffer for an image: size 40,
// width, minus the height, 1 plane, 32 bits, BI_RGB, width x height x 4 bytes,
// no colour table. The other fields are left as they are.
void FillBitmapInfo32(BITMAPINFO& info, const QImage& image);
// The image's pixels in that layout (width x height x 4 bytes).
void CopyPixels32(const QImage& image, BYTE* buffer);
// An image made from such a buffer (top-down when the height is negative).
QImage ImageFromPixels32(const BITMAPINFO& info, const BYTE* buffer);
