/*
 * Moves texts, dates and numbers in and out of fixed places in byte buffers. FieldText and
 * SetFieldText handle the texts, and SetDateField and DateFieldValue build on them. The writer's
 * methods and the reader's Bytes first ask Claim for room; once a claim has failed the later ones
 * fail too, so a caller can write a whole layout and check Overrun() once at the end.
 */
#include "recorddb/ByteImage.h"

#include <algorithm>

#include "mfc/StringFormat.h"

namespace byteimage {

CString FieldText(const char* field, size_t width) {
  const void* zero = std::memchr(field, 0, width);
  const size_t length = zero == nullptr ? width : static_cast<size_t>(static_cast<const char*>(zero) - field);
  return CString(field, length);
}

void SetFieldText(char* field, size_t width, const char* text) {
  if (text == nullptr) return;
  std::memset(field, 0, width);
  std::memcpy(field, text, strnlen(text, width));
}

void PutDateText(unsigned char* field16, const CString& text) {
  std::memset(field16, ' ', 16);
  const size_t length = std::min<size_t>(text.size(), 16);
  // The five characters of "12345" land in bytes 11 to 15, behind eleven blanks.
  std::memcpy(field16 + 16 - length, text.data(), length);
}

void SetDateField(char (&field)[16], int32_t time) {
  SetFieldText(field, mfc::FormatString("%d", time).c_str());
}

int32_t DateFieldValue(const char (&field)[16]) {
  CString text = FieldText(field);
  const size_t first = text.find_first_not_of(' ');
  if (first == CString::npos) return 0;
  const auto value = mfc::ParseInteger(text.substr(first));
  // A number outside the 32-bit range gives 0, the same answer as a blank field.
  if (!value || *value < INT32_MIN || *value > INT32_MAX) return 0;
  return static_cast<int32_t>(*value);
}

unsigned char* Writer::Claim(size_t n) {
  // offset_ never exceeds size_, so this subtraction cannot wrap round; offset_ + n could.
  if (overrun_ || n > size_ - offset_) {
    overrun_ = true;
    return nullptr;
  }
  unsigned char* at = out_ + offset_;
  offset_ += n;
  return at;
}

Writer& Writer::U16(uint16_t v) {
  if (unsigned char* at = Claim(2)) PutU16(at, v);
  return *this;
}

Writer& Writer::I32(int32_t v) {
  if (unsigned char* at = Claim(4)) PutI32(at, v);
  return *this;
}

Writer& Writer::Bytes(const void* data, size_t n) {
  if (unsigned char* at = Claim(n)) std::memcpy(at, data, n);
  return *this;
}

Writer& Writer::Zeros(size_t n) {
  if (unsigned char* at = Claim(n)) std::memset(at, 0, n);
  return *this;
}

void Reader::Bytes(void* data, size_t n) {
  const unsigned char* at = Claim(n);
  if (at == nullptr) {
    std::memset(data, 0, n);
  } else {
    std::memcpy(data, at, n);
  }
}

}  // namespace byteimage
