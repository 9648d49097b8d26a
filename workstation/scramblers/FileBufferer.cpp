/*
 * Scrambles and unscrambles a whole buffer in place with a key derived from its length.
 * SetKeyFromLength stores the length and writes the key text; Scramble and Unscramble then each
 * rebuild the same key state from those two and run the shared passes in opposite orders.
 */
#include "workstation/scramblers/FileBufferer.h"

#include <cstring>

#include "mfc/MfcTypes.h"
#include "mfc/StringFormat.h"
#include "workstation/scramblers/KeyState.h"
#include "workstation/scramblers/ScramblerConstants.h"

namespace {

scramble::KeyState FileKey(const unsigned char* key, std::uint32_t dataLength) {
  // The key set-up takes the data length as 16 bits.
  return scramble::MakeKeyState(key, scramble::KeyTextLength(key, CFileBufferer::KEY_WIDTH),
                                static_cast<std::uint16_t>(dataLength & 0xFFFF));
}

}  // namespace

CFileBufferer::CFileBufferer() { std::memset(key_, 0, sizeof key_); }

// The digits run together without a separator: 12 and 34 give "1234". Clearing first removes the
// tail of a longer earlier key and supplies the closing zero, since memcpy copies none.
void CFileBufferer::BuildKey(unsigned long firstNumber, unsigned long secondNumber) {
  std::memset(key_, 0, sizeof key_);
  const CString text = mfc::FormatString("%lu%lu", firstNumber, secondNumber);
  const std::size_t length = text.size() < KEY_WIDTH - 1 ? text.size() : KEY_WIDTH - 1;
  std::memcpy(key_, text.data(), length);
}

void CFileBufferer::SetKeyFromLength(unsigned long length) {
  dataLength_ = static_cast<std::uint32_t>(length);
  const scramble::FileKeyNumbers& n = scramble::kSftKeyNumbers;
  BuildKey(length * n.multiplier + n.addend, length / n.divisor + n.offset);
}

void CFileBuffererMFT::SetKeyFromLength(unsigned long length) {
  // Needed for the stored data length, which is private to the base; the key built there is
  // replaced below, so this call must come first.
  CFileBufferer::SetKeyFromLength(length);
  const scramble::FileKeyNumbers& n = scramble::kMftKeyNumbers;
  BuildKey(length * n.multiplier + n.addend, length / n.divisor + n.offset);
}

unsigned char* CFileBufferer::Scramble(unsigned char* buffer) {
  if (buffer == nullptr) return buffer;
  scramble::ScrambleRegion(buffer, dataLength_, FileKey(key_, dataLength_));
  return buffer;
}

unsigned char* CFileBufferer::Unscramble(unsigned char* buffer) {
  if (buffer == nullptr) return buffer;
  scramble::UnscrambleRegion(buffer, dataLength_, FileKey(key_, dataLength_));
  return buffer;
}
