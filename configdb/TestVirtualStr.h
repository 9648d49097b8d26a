#pragma once
// An encoder for the tests: each byte 1..255 moves by a fixed step around the
// ring 1..255, so the encoded text keeps its length and never holds a zero.
// Instances count themselves so a test can see that the owner deleted one.

#include <string>

#include "configdb/VirtualStr.h"

namespace configdb_test {

class TestVirtualStr : public CVirtualStr {
 public:
  static constexpr int kStep = 7;

  TestVirtualStr() { ++Alive(); }
  ~TestVirtualStr() override { --Alive(); }
  TestVirtualStr(const TestVirtualStr&) = delete;
  TestVirtualStr& operator=(const TestVirtualStr&) = delete;

  static int& Alive() {
    static int alive = 0;
    return alive;
  }

  static CString Encode(const char* text) { return Shift(text, kStep); }
  static CString Decode(const char* text) { return Shift(text, 255 - kStep); }

  void ScrambleBytes(unsigned char* bytes, int length) override {
    for (int i = 0; i < length; ++i) bytes[i] = static_cast<unsigned char>(bytes[i] ^ 0x5A);
  }
  void UnscrambleBytes(unsigned char* bytes, int length) override { ScrambleBytes(bytes, length); }
  CString EncodeString(const char* text) override { return Encode(text); }
  CString DecodeString(const char* text) override { return Decode(text); }
  CString PackToText(const char* text) override { return text; }
  CString UnpackText(const char* text) override { return text; }

 private:
  static CString Shift(const char* text, int step) {
    std::string out(text == nullptr ? "" : text);
    for (char& c : out) {
      int v = static_cast<unsigned char>(c);
      if (v != 0) c = static_cast<char>((v - 1 + step) % 255 + 1);
    }
    return out;
  }
};

}  // namespace configdb_test
