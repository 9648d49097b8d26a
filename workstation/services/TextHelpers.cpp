/*
 * Trims, copies and rounds for the workstation's windows and shortens texts that are too wide.
 * Both shortening functions share one step that cuts, trims and appends the dots; one works out
 * the cut from an average character width, the other searches for it with the caller's measure.
 * The texts are changed in place.
 */
#include "workstation/services/TextHelpers.h"

#include <algorithm>
#include <cstring>

#include "mfc/AsciiText.h"

namespace {

constexpr const char* kEllipsis = "...";

CString Shortened(const CString& text, std::size_t keep) { return mfc::TrimRight(text.substr(0, keep)) + kEllipsis; }

}  // namespace

void TrimAllWhite(CString& text) {
  text = mfc::Trim(text);
  text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }),
             text.end());
}

void CopyBounded(char* dst, const char* src, std::size_t n) {
  if (dst == nullptr || src == nullptr) return;
  std::memcpy(dst, src, std::min(std::strlen(src), n));
}

int RoundProduct(float a, float b, float half) {
  const float p = a * b;
  const float shifted = p > 0.0f ? p + half : p - half;
  return static_cast<int>(shifted);
}

void AbbreviateToWidth(const RECT* available, const RECT* needed, CString& text) {
  if (available == nullptr || needed == nullptr || text.empty()) return;
  const long availableWidth = static_cast<long>(available->right) - available->left;
  const long neededWidth = static_cast<long>(needed->right) - needed->left;
  if (neededWidth <= availableWidth) return;
  const double perCharacter = static_cast<double>(neededWidth) / static_cast<double>(text.size());
  // A text of 29 characters, 203 wide, has 7 per character; 140 available hold 20, and less 3 for
  // the dots keeps 17.
  const long fitting = availableWidth <= 0 ? 0 : static_cast<long>(availableWidth / perCharacter);
  const long keep = std::clamp<long>(fitting - 3, 0, static_cast<long>(text.size()));
  text = Shortened(text, static_cast<std::size_t>(keep));
}

void AbbreviateToWidth(int availableWidth, CString& text, const std::function<int(const CString&)>& measure) {
  if (measure(text) <= availableWidth) return;
  // The largest count of kept characters whose shortened text fits.
  std::size_t low = 0;
  std::size_t high = text.size();
  while (low < high) {
    // Rounded up, because with low 0 and high 1 rounding down would try 0 again and never end. The
    // search relies on the measure not falling as more characters are kept.
    const std::size_t middle = (low + high + 1) / 2;
    if (measure(Shortened(text, middle)) <= availableWidth) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  text = Shortened(text, low);
}
