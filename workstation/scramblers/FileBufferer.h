#pragma once
// Scramblers of the legacy transfer files: the same keyed scrambling as the
// record scrambler, over a whole buffer from offset 0, keyed by a text built
// from the buffer's length. SetKeyFromLength must be called before Scramble
// or Unscramble.

#include <cstdint>

#include "recorddb/Bufferer.h"

// ".sft" files.
class CFileBufferer : public CBufferer {
 public:
  static constexpr int KEY_WIDTH = 50;

  CFileBufferer();
  ~CFileBufferer() override = default;

  // The buffer must hold the data length given to SetKeyFromLength.
  unsigned char* Scramble(unsigned char* buffer) override;
  unsigned char* Unscramble(unsigned char* buffer) override;

  // Remembers the data length and builds the key text from it.
  virtual void SetKeyFromLength(unsigned long length);
  // Always 0: nothing here can fail.
  virtual int GetStatus() const { return 0; }

  const char* GetKeyText() const { return reinterpret_cast<const char*>(key_); }
  unsigned long GetDataLength() const { return dataLength_; }

 protected:
  // Clears the key and writes the decimal texts of the two numbers, cut to 49
  // characters.
  void BuildKey(unsigned long firstNumber, unsigned long secondNumber);

 private:
  unsigned char key_[KEY_WIDTH];
  std::uint32_t dataLength_ = 0;
};

// ".mft" files: another pair of key numbers.
class CFileBuffererMFT : public CFileBufferer {
 public:
  CFileBuffererMFT() = default;
  ~CFileBuffererMFT() override = default;

  void SetKeyFromLength(unsigned long length) override;
};
