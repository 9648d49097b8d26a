#pragma once
// Finds records of a text-indexed file by their name (key number 1).

#include <memory>

#include "mfc/MfcTypes.h"
#include "recorddb/BaseSearchType.h"

class CTextIndexSearch : public CBaseSearchType {
 public:
  CTextIndexSearch(int keyLength, const char* text, bool useLessOrEqual, bool useGreaterOrEqual);
  CTextIndexSearch(const CTextIndexSearch&) = default;
  CTextIndexSearch& operator=(const CTextIndexSearch&) = default;
  ~CTextIndexSearch() override;

  short GetKeyLen() const override { return static_cast<short>(m_keyLength); }
  // A new zero-filled array of key-length bytes holding the text's first
  // characters (as many as fit); null for key length 0.
  std::unique_ptr<unsigned char[]> GetKeyBuffer() override;
  bool UseGreaterOrEqual() const override { return m_greaterOrEqual; }
  bool UseLessOrEqual() const override { return m_lessOrEqual; }
  // The fixed part; longer records are read again at their full length.
  unsigned long GetDataBufferSize() const override { return static_cast<unsigned long>(m_keyLength) + 4; }

 private:
  CString m_text;
  int32_t m_keyLength;
  bool m_lessOrEqual;
  bool m_greaterOrEqual;
};
