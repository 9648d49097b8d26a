#pragma once
// Fields of record images and stored forms: the little-endian integers of
// mfc/ByteOrder.h, fixed-width texts, blank-aligned dates and a bounds-checked
// writer and reader. Every layout is written and read field by field through
// these helpers, never by casting a structure onto the bytes.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "mfc/ByteOrder.h"
#include "mfc/MfcTypes.h"

namespace byteimage {

// The text of a fixed-width field: up to its first zero byte, never more
// than the field's width.
CString FieldText(const char* field, size_t width);

// Clears the field and copies the text cut to the width; a text that fills
// the field keeps no terminating zero. A null text leaves the field alone.
void SetFieldText(char* field, size_t width, const char* text);
template <size_t N>
void SetFieldText(char (&field)[N], const char* text) {
  SetFieldText(field, N, text);
}
template <size_t N>
CString FieldText(const char (&field)[N]) {
  return FieldText(field, N);
}

// Fills a 16-byte date field with blanks and puts the text at its right end;
// a text of 16 or more characters gives its first 16. No zero byte is written.
void PutDateText(unsigned char* field16, const CString& text);

// Clears a 16-byte date field and writes the decimal text of the time,
// left-aligned and zero-terminated.
void SetDateField(char (&field)[16], int32_t time);

// The number written in a date text, leading blanks skipped; 0 when there is none.
int32_t DateFieldValue(const char (&field)[16]);

// Writes fields one after the other. Writing past the end of the buffer is
// refused (nothing is written) and remembered in Overrun().
class Writer {
 public:
  Writer(unsigned char* out, size_t size) : out_(out), size_(size) {}
  Writer& U16(uint16_t v);
  Writer& I16(int16_t v) { return U16(static_cast<uint16_t>(v)); }
  Writer& I32(int32_t v);
  Writer& Bytes(const void* data, size_t n);
  Writer& Zeros(size_t n);
  template <size_t N>
  Writer& Chars(const char (&field)[N]) {
    return Bytes(field, N);
  }
  size_t Offset() const { return offset_; }
  bool Overrun() const { return overrun_; }

 private:
  unsigned char* Claim(size_t n);
  unsigned char* out_;
  size_t size_;
  size_t offset_ = 0;
  bool overrun_ = false;
};

// Reads fields one after the other. A read past the end gives zeros and is
// remembered in Overrun(). Mostly inline: every stored record read goes
// through it.
class Reader {
 public:
  Reader(const unsigned char* in, size_t size) : in_(in), size_(size) {}
  uint16_t U16() {
    const unsigned char* at = Claim(2);
    return at == nullptr ? 0 : GetU16(at);
  }
  int16_t I16() { return static_cast<int16_t>(U16()); }
  int32_t I32() {
    const unsigned char* at = Claim(4);
    return at == nullptr ? 0 : GetI32(at);
  }
  void Bytes(void* data, size_t n);
  void Skip(size_t n) { Claim(n); }
  // A fixed-width text field: its width is known here, so the copy is
  // made in place without a call.
  template <size_t N>
  void Chars(char (&field)[N]) {
    if (overrun_ || N > size_ - offset_) {
      overrun_ = true;
      std::memset(field, 0, N);
      return;
    }
    std::memcpy(field, in_ + offset_, N);
    offset_ += N;
  }
  size_t Offset() const { return offset_; }
  bool Overrun() const { return overrun_; }

 private:
  const unsigned char* Claim(size_t n) {
    if (overrun_ || n > size_ - offset_) {
      overrun_ = true;
      return nullptr;
    }
    const unsigned char* at = in_ + offset_;
    offset_ += n;
    return at;
  }
  const unsigned char* in_;
  size_t size_;
  size_t offset_ = 0;
  bool overrun_ = false;
};

}  // namespace byteimage
