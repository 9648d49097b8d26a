/*
 * Builds the fixed-length key with which a text-indexed file is searched by name.
 */
#include "recorddb/TextIndexSearch.h"

#include <algorithm>
#include <cstring>
#include <memory>

// A negative key length is kept as 0, for which GetKeyBuffer returns null.
CTextIndexSearch::CTextIndexSearch(int keyLength, const char* text, bool useLessOrEqual, bool useGreaterOrEqual)
    : CBaseSearchType(1),
      m_text(text == nullptr ? "" : text),
      m_keyLength(std::max(keyLength, 0)),
      m_lessOrEqual(useLessOrEqual),
      m_greaterOrEqual(useGreaterOrEqual) {}

CTextIndexSearch::~CTextIndexSearch() = default;

std::unique_ptr<unsigned char[]> CTextIndexSearch::GetKeyBuffer() {
  if (m_keyLength == 0) return nullptr;
  auto key = std::make_unique<unsigned char[]>(static_cast<size_t>(m_keyLength));
  // Text of key length or more fills the array and leaves no closing zero.
  std::memcpy(key.get(), m_text.data(), std::min(m_text.size(), static_cast<size_t>(m_keyLength)));
  return key;
}
