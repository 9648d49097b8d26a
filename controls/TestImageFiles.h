#pragma once
// Image files the control tests make themselves: any format Qt writes, and
// GIF, which Qt only reads (a small encoder for images of up to four
// colours, with uncompressed codes).

#include <QFile>
#include <QImage>
#include <QString>
#include <cstdint>
#include <vector>

namespace controltest {

// A test picture: four quadrants (red, green / blue, white).
inline QImage Quadrants(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int quadrant = (x >= width / 2 ? 1 : 0) + (y >= height / 2 ? 2 : 0);
      static const QRgb colors[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};
      image.setPixel(x, y, colors[quadrant]);
    }
  }
  return image;
}

// Writes the image as a GIF with the four quadrant colours as its palette.
inline bool WriteGif(const QString& path, const QImage& image) {
  const QRgb palette[4] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};
  std::vector<uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
  const auto word = [&](int value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8));
  };
  word(image.width());
  word(image.height());
  out.insert(out.end(), {0x81, 0, 0});  // global colour table of 4 entries
  for (QRgb color : palette) out.insert(out.end(), {uint8_t(qRed(color)), uint8_t(qGreen(color)), uint8_t(qBlue(color))});
  out.push_back(0x2C);
  word(0);
  word(0);
  word(image.width());
  word(image.height());
  out.push_back(0);
  out.push_back(2);  // minimum code size
  // 3-bit codes: a clear code before every second pixel keeps the code size.
  std::vector<uint8_t> data;
  uint32_t bits = 0;
  int count = 0;
  const auto code = [&](uint32_t value) {
    bits |= value << count;
    count += 3;
    while (count >= 8) {
      data.push_back(static_cast<uint8_t>(bits & 0xFF));
      bits >>= 8;
      count -= 8;
    }
  };
  int pixels = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (pixels++ % 2 == 0) code(4);
      uint32_t index = 0;
      for (uint32_t i = 0; i < 4; ++i) {
        if ((image.pixel(x, y) & 0xFFFFFF) == (palette[i] & 0xFFFFFF)) index = i;
      }
      code(index);
    }
  }
  code(5);
  if (count > 0) data.push_back(static_cast<uint8_t>(bits & 0xFF));
  for (size_t at = 0; at < data.size(); at += 255) {
    const size_t size = std::min<size_t>(255, data.size() - at);
    out.push_back(static_cast<uint8_t>(size));
    out.insert(out.end(), data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at + size));
  }
  out.push_back(0);
  out.push_back(0x3B);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  return file.write(reinterpret_cast<const char*>(out.data()), static_cast<qint64>(out.size())) ==
         static_cast<qint64>(out.size());
}

}  // namespace controltest
