#pragma once
// The logical font of the system: the platform's LOGFONT fields and their
// meaning, converted to and from QFont.
//
// Height: negative = the character height in pixels (em size), positive = the
// cell height (character height plus internal leading), 0 = the default size.
// Weight: 0 = default (normal), otherwise 100..900 as in QFont::Weight.
// The face holds at most 31 characters: the field is 32 bytes with the
// terminating zero, and a longer name is cut.

#include <QFont>
#include <cstdint>

#include "mfc/MfcTypes.h"

inline constexpr int LF_FACESIZE = 32;

inline constexpr int FW_DONTCARE = 0;
inline constexpr int FW_THIN = 100;
inline constexpr int FW_LIGHT = 300;
inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_MEDIUM = 500;
inline constexpr int FW_SEMIBOLD = 600;
inline constexpr int FW_BOLD = 700;
inline constexpr int FW_HEAVY = 900;
inline constexpr uint8_t DEFAULT_QUALITY = 0;
inline constexpr uint8_t DRAFT_QUALITY = 1;
inline constexpr uint8_t PROOF_QUALITY = 2;
inline constexpr uint8_t NONANTIALIASED_QUALITY = 3;
inline constexpr uint8_t ANTIALIASED_QUALITY = 4;
inline constexpr uint8_t DEFAULT_PITCH = 0;
inline constexpr uint8_t FIXED_PITCH = 1;
inline constexpr uint8_t VARIABLE_PITCH = 2;
inline constexpr uint8_t FF_DONTCARE = 0x00;
inline constexpr uint8_t FF_ROMAN = 0x10;
inline constexpr uint8_t FF_SWISS = 0x20;
inline constexpr uint8_t FF_MODERN = 0x30;
inline constexpr uint8_t FF_SCRIPT = 0x40;
inline constexpr uint8_t FF_DECORATIVE = 0x50;

struct LOGFONT {
  int32_t lfHeight = 0;
  int32_t lfWidth = 0;
  int32_t lfEscapement = 0;
  int32_t lfOrientation = 0;
  int32_t lfWeight = 0;
  uint8_t lfItalic = 0;
  uint8_t lfUnderline = 0;
  uint8_t lfStrikeOut = 0;
  uint8_t lfCharSet = 0;
  uint8_t lfOutPrecision = 0;
  uint8_t lfClipPrecision = 0;
  uint8_t lfQuality = 0;
  uint8_t lfPitchAndFamily = 0;
  char lfFaceName[LF_FACESIZE] = {};
};

// Stores the face, cut to 31 characters.
void SetFaceName(LOGFONT& logFont, const CString& face);
CString GetFaceName(const LOGFONT& logFont);

// The QFont a logical font stands for, sized in pixels of the device it is
// drawn on
// (a positive cell height is turned into the em size that gives that cell).
QFont ToQFont(const LOGFONT& logFont);
// The logical font of a QFont: negative pixel height, weight, italic,
// underline, strike-out and face.
LOGFONT LogFontFromQFont(const QFont& font);
// The system's message font (the application font), as a logical font.
LOGFONT GetMessageFont();
