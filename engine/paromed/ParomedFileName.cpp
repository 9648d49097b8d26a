/*
 * Turns a title line into a file name in two passes: the first drops "#", sets the side letter and
 * trims, the second replaces characters one by one.
 */
#include "engine/paromed/ParomedFileName.h"

#include <cstring>

#include "mfc/AsciiText.h"

namespace {

bool IsUnsafeInName(unsigned char c) {
  return c < 0x20 || c == 0x7F || std::strchr("/\\<>:\"|?*", c) != nullptr;
}

}  // namespace

CString MakeParomedFileName(const CString& titleLine, int tileCount) {
  CString text;
  for (char c : titleLine)
    if (c != '#') text.push_back(c);
  if (tileCount > 1 && !text.empty()) text.back() = 'B';
  text = mfc::Trim(text);

  CString name;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Unsigned, so that bytes from 0x80 up, as in a UTF-8 "ë", do not compare below 0x20 and turn
    // into "_".
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '.' && i + 1 < text.size() && text[i + 1] == '.') {
      name.push_back('_');  // ".." never survives: a run of dots leaves no two together
      ++i;
    } else if (c == ' ' || IsUnsafeInName(c)) {
      name.push_back('_');
    } else {
      name.push_back(static_cast<char>(c));
    }
  }
  return name + ".mat";
}
