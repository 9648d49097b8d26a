// Code 39 symbols read back with zbar.

#include "output/TestBarcodeReader.h"

#include <zbar.h>

#include <QPainter>
#include <algorithm>
#include <memory>
#include <vector>

namespace outputtest {

namespace {

// Decodes Code 39 symbols in a picture: pads it, copies it into tightly packed grey bytes, has
// zbar scan them and puts the results into reading order. The deleters free zbar's C objects on
// each way out. The pixel buffer is only lent to the zbar image, so it is declared first and
// outlives it.
struct ScannerDeleter {
  void operator()(zbar::zbar_image_scanner_t* scanner) const { zbar::zbar_image_scanner_destroy(scanner); }
};
struct ImageDeleter {
  void operator()(zbar::zbar_image_t* image) const { zbar::zbar_image_destroy(image); }
};

struct Found {
  int x;
  int y;
  QString data;
};

// Pixels added on each side. Positions found later include this shift, which is harmless because
// they serve only for ordering.
constexpr int kMargin = 40;

}  // namespace

QStringList ReadCode39(const QImage& image) {
  QImage grey(image.width() + 2 * kMargin, image.height() + 2 * kMargin, QImage::Format_Grayscale8);
  grey.fill(Qt::white);
  {
    // The inner scope ends the painter before the pixels are read.
    QPainter painter(&grey);
    painter.drawImage(kMargin, kMargin, image.convertToFormat(QImage::Format_Grayscale8));
  }
  // zbar reads rows of exactly width bytes.
  std::vector<unsigned char> pixels(static_cast<size_t>(grey.width()) * grey.height());
  // QImage pads its lines to four bytes: a width of 101 takes 104 bytes a line, so lines are
  // copied one by one.
  for (int y = 0; y < grey.height(); ++y) {
    std::copy_n(grey.constScanLine(y), grey.width(), pixels.begin() + static_cast<ptrdiff_t>(y) * grey.width());
  }

  const std::unique_ptr<zbar::zbar_image_scanner_t, ScannerDeleter> scanner(zbar::zbar_image_scanner_create());
  // Switches every symbology off first; after the next line it would disable Code 39 too.
  zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
  zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_CODE39, zbar::ZBAR_CFG_ENABLE, 1);
  zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_CODE39, zbar::ZBAR_CFG_MIN_LEN, 1);
  const std::unique_ptr<zbar::zbar_image_t, ImageDeleter> zimage(zbar::zbar_image_create());
  zbar::zbar_image_set_format(zimage.get(), zbar_fourcc('Y', '8', '0', '0'));
  zbar::zbar_image_set_size(zimage.get(), static_cast<unsigned>(grey.width()), static_cast<unsigned>(grey.height()));
  // The null cleanup handler leaves the buffer's ownership here.
  zbar::zbar_image_set_data(zimage.get(), pixels.data(), pixels.size(), nullptr);
  // Zero means no symbol and a negative result an error; both give an empty list.
  if (zbar::zbar_scan_image(scanner.get(), zimage.get()) <= 0) return {};

  std::vector<Found> found;
  for (const zbar::zbar_symbol_t* symbol = zbar::zbar_image_first_symbol(zimage.get()); symbol != nullptr;
       symbol = zbar::zbar_symbol_next(symbol)) {
    if (zbar::zbar_symbol_get_type(symbol) != zbar::ZBAR_CODE39) continue;
    // Starts at the far corner and shrinks to the smallest x and y of the symbol's points.
    int x = grey.width(), y = grey.height();
    for (unsigned i = 0; i < zbar::zbar_symbol_get_loc_size(symbol); ++i) {
      x = std::min(x, zbar::zbar_symbol_get_loc_x(symbol, i));
      y = std::min(y, zbar::zbar_symbol_get_loc_y(symbol, i));
    }
    found.push_back(Found{x, y, QString::fromLatin1(zbar::zbar_symbol_get_data(symbol))});
  }
  // Symbols of one row of labels lie within a few pixels of each other:
  // rows from the top, each read from the left.
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.y < b.y; });
  QStringList data;
  for (size_t rowStart = 0; rowStart < found.size();) {
    // Distances count from the row's first symbol: with tops at 50, 53, 58 and 59 the first three
    // form a row and 59 starts the next. The first symbol always fits its own row, so the loop
    // moves on.
    size_t rowEnd = rowStart;
    while (rowEnd < found.size() && found[rowEnd].y - found[rowStart].y <= 8) ++rowEnd;
    std::sort(found.begin() + static_cast<ptrdiff_t>(rowStart), found.begin() + static_cast<ptrdiff_t>(rowEnd),
              [](const Found& a, const Found& b) { return a.x < b.x; });
    for (size_t i = rowStart; i < rowEnd; ++i) data.append(found[i].data);
    rowStart = rowEnd;
  }
  return data;
}

}  // namespace outputtest
