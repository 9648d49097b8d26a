#pragma once
// Texts from records, files and peers (customer ids, names, an operator)
// inside the programs and lists the system writes. Such a text never ends
// the line it stands in, nor the comment it stands in:
//  - OneLineText: every control character (a byte below 0x20, or 0x7F: CR,
//    LF, tab, escape...) becomes a blank;
//  - CommentText: the same, and the characters that open or close a
//    comment of a program, "(", ")" and ";", become blanks too. A sheet
//    program's comments are "( ... )" and its PIM form turns them into
//    "; ..." comments, so one text serves both. So does "%": a PIM program
//    starts with a "%" line, and many controls and their links take a "%"
//    as a program's start or end.
// Every other byte stays (accented names included): a text of ordinary
// characters is written exactly as given, one byte for one.

#include <string_view>

#include "mfc/MfcTypes.h"

CString OneLineText(std::string_view text);
CString CommentText(std::string_view text);
