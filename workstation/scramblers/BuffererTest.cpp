/*
 * Checks the record scrambler and the two transfer-file scramblers on pseudo-random buffers. The
 * record tests place an ID in a generated record, scramble in place and compare the bytes inside
 * and outside the scrambled range. The file tests first call SetKeyFromLength, which fixes both
 * the key text and the number of bytes the later calls work on. Fixed seeds make each run use the
 * same data.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "recorddb/BuffererKnownAnswer.h"
#include "workstation/scramblers/BaseBufferer.h"
#include "workstation/scramblers/FileBufferer.h"

namespace {

// A stored foot record longer than the scrambled part, with a component tail.
std::vector<unsigned char> FootRecord(const std::string& id, unsigned seed) {
  // The ID field is bytes 24 to 73, cleared first so that a shorter ID is followed by zeros. It
  // lies before byte 82, so scrambling leaves it readable and Unscramble can derive the same key
  // from it.
  std::vector<unsigned char> record(1400);
  std::mt19937 random(seed);
  for (unsigned char& byte : record) byte = static_cast<unsigned char>(random());
  std::memset(record.data() + 24, 0, 50);
  std::memcpy(record.data() + 24, id.data(), id.size() < 50 ? id.size() : 50);
  return record;
}

TEST(BaseBuffererTest, RoundTripTouchesOnlyBytes82To1251) {
  // The 50-character ID fills its field with no zero after it, and the last one has bytes above
  // 127.
  const std::string ids[] = {"HERON00", "", "X", std::string(50, 'M'), "\xe9t\xe9-\xff"};
  CBaseBufferer bufferer;
  unsigned seed = 1;
  for (const std::string& id : ids) {
    const std::vector<unsigned char> plain = FootRecord(id, seed++);
    std::vector<unsigned char> record = plain;

    EXPECT_EQ(bufferer.Scramble(record.data()), record.data());
    EXPECT_TRUE(std::equal(plain.begin(), plain.begin() + 82, record.begin())) << id;
    EXPECT_TRUE(std::equal(plain.begin() + 1252, plain.end(), record.begin() + 1252)) << id;
    EXPECT_FALSE(std::equal(plain.begin() + 82, plain.begin() + 1252, record.begin() + 82)) << id;

    EXPECT_EQ(bufferer.Unscramble(record.data()), record.data());
    EXPECT_EQ(record, plain) << id;
  }
}

TEST(BaseBuffererTest, TheIdKeysTheScrambling) {
  CBaseBufferer bufferer;
  // Both records use seed 9, so they differ only in the ID and any difference in the scrambled
  // range comes from the key.
  std::vector<unsigned char> first = FootRecord("HERON00", 9);
  std::vector<unsigned char> second = FootRecord("HERON01", 9);
  bufferer.Scramble(first.data());
  bufferer.Scramble(second.data());
  EXPECT_FALSE(std::equal(first.begin() + 82, first.begin() + 1252, second.begin() + 82));

  // Unscrambling under another ID does not give the record back.
  std::vector<unsigned char> plain = FootRecord("HERON00", 9);
  std::vector<unsigned char> moved = plain;
  bufferer.Scramble(moved.data());
  std::memcpy(moved.data() + 24, "HERON01", 7);
  bufferer.Unscramble(moved.data());
  EXPECT_FALSE(std::equal(plain.begin() + 82, plain.begin() + 1252, moved.begin() + 82));
}

TEST(BaseBuffererTest, PassesTheDatabaseKnownAnswerTest) {
  CBaseBufferer bufferer;
  EXPECT_TRUE(bufferer_test::PassesKnownAnswerTest(bufferer));

  // And unscrambling the expected bytes gives the test pattern back.
  std::array<unsigned char, bufferer_test::RECORD_LENGTH> record = bufferer_test::MakeTestRecord();
  bufferer.Scramble(record.data());
  bufferer.Unscramble(record.data());
  EXPECT_EQ(record, bufferer_test::MakeTestRecord());
}

TEST(FileBuffererTest, RoundTripForEveryLengthClass) {
  // The key set-up sees only the low 16 bits of the length. 65536 becomes 0, so no bytes are
  // exchanged and only the exclusive-or pass works; 70001 becomes 4465, so exchanges stay within
  // the first 4464 bytes.
  const unsigned long lengths[] = {0, 1, 3, 4, 5, 1000, 65535, 65536, 70001};
  CFileBufferer sft;
  CFileBuffererMFT mft;
  for (unsigned long length : lengths) {
    for (CFileBufferer* bufferer : {static_cast<CFileBufferer*>(&sft), static_cast<CFileBufferer*>(&mft)}) {
      std::vector<unsigned char> plain(length);
      std::mt19937 random(static_cast<unsigned>(length));
      for (unsigned char& byte : plain) byte = static_cast<unsigned char>(random());
      std::vector<unsigned char> data = plain;
      bufferer->SetKeyFromLength(length);
      EXPECT_EQ(bufferer->GetDataLength(), length);
      EXPECT_GE(std::strlen(bufferer->GetKeyText()), 3u);
      // 49 leaves room for the closing zero in the 50-byte key field, which strlen relies on.
      EXPECT_LE(std::strlen(bufferer->GetKeyText()), 49u);
      bufferer->Scramble(data.data());
      if (length > 0) {
        EXPECT_NE(data, plain) << length;
      }
      bufferer->Unscramble(data.data());
      EXPECT_EQ(data, plain) << length;
      EXPECT_EQ(bufferer->GetStatus(), 0);
    }
  }
}

TEST(FileBuffererTest, TheTwoFileKindsUseDifferentKeys) {
  CFileBufferer sft;
  CFileBuffererMFT mft;
  sft.SetKeyFromLength(5000);
  mft.SetKeyFromLength(5000);
  EXPECT_STRNE(sft.GetKeyText(), mft.GetKeyText());

  // Exchanging equal bytes changes nothing, so with this fill the final comparison depends on the
  // exclusive-or pass alone.
  std::vector<unsigned char> plain(5000, 0x41);
  std::vector<unsigned char> viaSft = plain;
  sft.Scramble(viaSft.data());
  mft.Unscramble(viaSft.data());
  EXPECT_NE(viaSft, plain);
}

}  // namespace
