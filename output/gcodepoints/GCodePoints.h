#pragma once
// G-code text to points: the coordinate words of each line, followed as the
// machine follows them (modal X, Y and Z; comments skipped), become one point
// per line that names a coordinate. Motion codes, arcs and units are not
// interpreted. Used for a sheet's unsaved programs (text blocks) and for
// saved or opened ".nc" files; the viewer builds its unit detection on
// ParseGCodeLine.
//
// Words of a line:
//  - X, Y and Z (either case): the first occurrence of the letter that lies
//    outside every "( ... )" comment and before a ";" outside a comment.
//    A "(" without a later ")" opens no comment. The value is the number
//    that follows (blanks, a sign, digits, a point, an exponent; no "inf",
//    "nan" or hexadecimal), read without the locale; no number, or one
//    beyond the range of a float, reads as 0.0.
//  - F (either case): the first occurrence anywhere, comments included.
//  Values are kept as floats from line to line.
//
// Both readers append to what the list holds and reset its box first: the
// box covers only the points of the current read and stays at
// (+100000, +100000, +100000) / (-100000, -100000, -100000) when the read
// adds none. Points are (x, y, z) x scale, each product in double precision
// from the float value and the float scale.

#include <cstdio>

#include "output/gcodepoints/PaddedLineReader.h"
#include "output/gcodepoints/Point3D.h"

class CBlockTextArray;

// The state of one read, carried from line to line.
struct GCodeParseStruct {
  float x = 0;
  float y = 0;
  float z = 0;
  float f = 0;                          // kept, never used for points
  const char* commentStart = nullptr;  // first "(" of the current line, or null
  const char* commentEnd = nullptr;    // first ")" of the current line, or null
};

// Reads one NUL-terminated line into the state; true when it set X, Y or Z.
bool ParseGCodeLine(GCodeParseStruct& state, const char* line);

// One point per coordinate line of the block; every point widens the box.
void ReadGCodePoints(CSmartPOINT3DList& list, const CBlockTextArray& lines, float scale);

// The same for the lines of an open text file, read from its start (line
// ends LF or CR LF are not part of a line). The box is widened, per axis,
// only by lines whose first letter of that axis (anywhere in the line) is
// directly followed by a digit: a word with a sign or a leading point never
// widens it.
void ReadGCodePoints(CSmartPOINT3DList& list, std::FILE* file, float scale);
// The same for the bytes of a source, from where it stands to its end.
void ReadGCodePoints(CSmartPOINT3DList& list, const PaddedLineReader::Source& source, float scale);
