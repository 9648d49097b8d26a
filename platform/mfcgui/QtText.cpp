// Western code page <-> UTF-16.

#include "mfcgui/QtText.h"

#include <array>

namespace {

// Code points of bytes 0x80..0x9F; 0 where the code page leaves the byte unused
// (those bytes map to the control character of the same value).
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t ToUnicode(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F && kHighControls[byte - 0x80] != 0) return kHighControls[byte - 0x80];
  return byte;
}

char FromUnicode(char16_t unit) {
  if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return static_cast<char>(unit);
  for (size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == unit) return static_cast<char>(0x80 + i);
  }
  if (unit >= 0x80 && unit <= 0x9F) return static_cast<char>(unit);
  return '?';
}

}  // namespace

QString ToQString(const CString& text) {
  QString result;
  result.reserve(static_cast<qsizetype>(text.size()));
  for (char byte : text) result.append(QChar(ToUnicode(static_cast<unsigned char>(byte))));
  return result;
}

QString ToQString(const char* text) { return text == nullptr ? QString() : ToQString(CString(text)); }

CString FromQString(const QString& text) {
  CString result;
  result.reserve(static_cast<size_t>(text.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar ch = text.at(i);
    if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      result.push_back('?');
      ++i;
      continue;
    }
    result.push_back(FromUnicode(ch.unicode()));
  }
  return result;
}
