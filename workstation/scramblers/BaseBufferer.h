#pragma once
// The record scrambler the workstation gives to its local client database.
// It scrambles bytes 82 to 1251 of a stored foot record in place, keyed by the
// record's 50-byte ID field (bytes 24 to 73); every other byte stays as it is.

#include "recorddb/Bufferer.h"

class CBaseBufferer : public CBufferer {
 public:
  static constexpr int ID_OFFSET = 24;
  static constexpr int ID_WIDTH = 50;
  static constexpr int SCRAMBLED_OFFSET = 82;
  static constexpr int SCRAMBLED_LENGTH = 1170;  // bytes 82 to 1251

  CBaseBufferer() = default;
  ~CBaseBufferer() override = default;

  // The record must hold at least 1252 bytes; null is returned unchanged.
  unsigned char* Scramble(unsigned char* record) override;
  unsigned char* Unscramble(unsigned char* record) override;
};
