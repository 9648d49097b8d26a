#pragma once
// The system's texts are byte strings in the Western single-byte code page
// (CString); Qt speaks UTF-16. These two functions are the only crossing:
// bytes 0x80..0x9F take the code page's printable characters (euro sign,
// curly quotes, dashes...), all other bytes are Latin-1. A character the code
// page lacks becomes '?'.

#include <QString>

#include "mfc/MfcTypes.h"

QString ToQString(const CString& text);
QString ToQString(const char* text);  // null gives the empty text
CString FromQString(const QString& text);
