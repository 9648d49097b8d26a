// Record texts made safe for one line or one comment (see the header).

#include "engine/RecordTextInFiles.h"

namespace {

// Takes an unsigned char because bytes from 0x80 up would be negative in a signed char and count
// as below 0x20, blanking accented letters.
bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

bool OpensOrClosesComment(char c) { return c == '(' || c == ')' || c == ';'; }

bool MarksProgram(char c) { return c == '%'; }

// Replaces bytes in a copy instead of removing them, so length and column positions stay the same.
template <class Unsafe>
CString Blanked(std::string_view text, Unsafe unsafe) {
  CString kept(text);
  for (char& c : kept) {
    if (unsafe(c)) c = ' ';
  }
  return kept;
}

}  // namespace

CString OneLineText(std::string_view text) {
  return Blanked(text, [](char c) { return IsControl(static_cast<unsigned char>(c)); });
}

CString CommentText(std::string_view text) {
  return Blanked(text, [](char c) {
    return IsControl(static_cast<unsigned char>(c)) || OpensOrClosesComment(c) || MarksProgram(c);
  });
}
