/*
 * Checks the string encoder through CBitEncoderVirtualStr: the character-by-character encoding,
 * the in-place byte substitution and the packing into printable characters. Most tests encode,
 * decode and compare with the input, so a change made alike in both directions could pass them.
 * The known-answer test closes that gap for EncodeString by fixing the output bytes themselves.
 * Other tests cover null, overlong and malformed input and calls from several threads.
 */
#include "workstation/scramblers/BitEncoder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Starts at 1 because the encoder takes a C string, which a zero byte would end.
std::string AllBytesFrom1To255() {
  std::string text;
  for (int c = 1; c <= 255; ++c) text += static_cast<char>(c);
  return text;
}

TEST(BitEncoderTest, EncodeStringIsZeroFreeAndDecodesEveryByte) {
  std::unique_ptr<CVirtualStr> encoder = std::make_unique<CBitEncoderVirtualStr>();
  const std::string all = AllBytesFrom1To255();
  const CString encoded = encoder->EncodeString(all.c_str());
  ASSERT_EQ(encoded.size(), all.size());
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    // A zero byte here would cut the encoded text short when it goes back in through c_str()
    // below.
    EXPECT_NE(encoded[i], '\0') << "byte " << (i + 1);
  }
  EXPECT_EQ(encoder->DecodeString(encoded.c_str()), all);
  EXPECT_NE(encoded, all);
}

TEST(BitEncoderTest, EncodeStringKeepsLengthAndIsRepeatable) {
  CBitEncoderVirtualStr encoder;
  const char* texts[] = {"", "a", "192.168.10.20", "ftp.example.test", "Pa\xdf" "w\xf6rd!", "0123456789abcdef"};
  for (const char* text : texts) {
    const CString first = encoder.EncodeString(text);
    EXPECT_EQ(first.size(), std::string(text).size()) << text;
    EXPECT_EQ(encoder.EncodeString(text), first) << text;
    EXPECT_EQ(encoder.DecodeString(first.c_str()), text) << text;
  }
  EXPECT_EQ(encoder.EncodeString(nullptr), "");
  EXPECT_EQ(encoder.DecodeString(nullptr), "");
}

// Stored settings were encoded with these values: the encoding must never
// change.
TEST(BitEncoderTest, EncodeStringKnownAnswer) {
  CBitEncoderVirtualStr encoder;
  // Equal characters give equal bytes wherever they stand: '1' becomes 5d at both ends, each '0'
  // bd and each '.' 73.
  EXPECT_EQ(encoder.EncodeString("10.0.0.1"), "\x5d\xbd\x73\xbd\x73\xbd\x73\x5d");
}

TEST(BitEncoderTest, ScrambleBytesRoundTripsEveryValue) {
  CBitEncoderVirtualStr encoder;
  unsigned char bytes[256];
  for (int i = 0; i < 256; ++i) bytes[i] = static_cast<unsigned char>(i);
  encoder.ScrambleBytes(bytes, 256);
  int unchanged = 0;
  for (int i = 0; i < 256; ++i) unchanged += bytes[i] == i ? 1 : 0;
  // A few values may map to themselves, but a substitution that did nothing would leave all 256
  // unchanged.
  EXPECT_LT(unchanged, 8);
  encoder.UnscrambleBytes(bytes, 256);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(bytes[i], i);
  encoder.ScrambleBytes(nullptr, 5);
  encoder.ScrambleBytes(bytes, -1);
}

TEST(BitEncoderTest, PackAbcToEightCharactersAndBack) {
  CBitEncoderVirtualStr encoder;
  const CString packed = encoder.PackToText("abc");
  ASSERT_EQ(packed.size(), 8u);
  // The head holds the low byte first: 24 is 18 hexadecimal, so it reads 18 00.
  EXPECT_EQ(packed.substr(0, 4), "1800");  // 24 bits
  EXPECT_EQ(encoder.UnpackText(packed.c_str()), "abc");
}

TEST(BitEncoderTest, PackRoundTripsTextsOfEveryRemainder) {
  CBitEncoderVirtualStr encoder;
  std::string text;
  for (int length = 1; length <= 40; ++length) {
    text += static_cast<char>(length % 2 ? 'A' + length : 0x80 + length);
    const CString packed = encoder.PackToText(text.c_str());
    // Four head characters plus the bits divided by 6, rounded up: one character has 8 bits and
    // gives 4 + 2 = 6, three have 24 bits and give 4 + 4 = 8.
    EXPECT_EQ(packed.size(), 4 + (text.size() * 8 + 5) / 6) << length;
    EXPECT_EQ(encoder.UnpackText(packed.c_str()), text) << length;
  }
  EXPECT_EQ(encoder.PackToText(""), "");
  // 8192 characters make 65536 bits, one more than 16 bits can hold; 8191 make 65528 and still
  // fit.
  EXPECT_EQ(encoder.PackToText(std::string(8192, 'x').c_str()), "");
  EXPECT_FALSE(encoder.PackToText(std::string(8191, 'x').c_str()).empty());
}

TEST(BitEncoderTest, UnpackRefusesMalformedText) {
  CBitEncoderVirtualStr encoder;
  const CString packed = encoder.PackToText("abc");
  const std::string bad[] = {
      "1800",                                // 4 characters
      "",                                    // empty
      "18G0" + packed.substr(4),             // head not hexadecimal
      packed.substr(0, 4) + "!!!!",          // outside the alphabet
      packed.substr(0, 7),                   // too few units for 24 bits
  };
  for (const std::string& text : bad) EXPECT_EQ(encoder.UnpackText(text.c_str()), "") << text;
  EXPECT_EQ(encoder.UnpackText(nullptr), "");
}

TEST(BitEncoderTest, ConcurrentCallsDoNotDisturbEachOther) {
  CBitEncoderVirtualStr encoder;
  const std::string all = AllBytesFrom1To255();
  const CString expected = encoder.EncodeString(all.c_str());
  std::vector<std::thread> threads;
  std::vector<int> failures(4, 0);
  for (int t = 0; t < 4; ++t) {
    // The loop changes t, so it is captured by value; each thread writes only its own element of
    // failures, which is read after the joins.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 2000; ++i) {
        const CString encoded = encoder.EncodeString(all.c_str());
        if (encoded != expected || encoder.DecodeString(encoded.c_str()) != all) ++failures[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int count : failures) EXPECT_EQ(count, 0);
}

}  // namespace
