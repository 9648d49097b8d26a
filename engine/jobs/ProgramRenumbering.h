#pragma once
// Line numbers across programs: joining two programs into one (the lines of
// the second lose their own line numbers and continue the first program's
// numbering), and numbering on the lines of an item written aside from 0.

#include <string_view>

#include "engine/GCodeLineWriter.h"
#include "mfc/MfcTypes.h"

class CBlockTextArray;

// A line starting with "N" loses its number: everything before its first
// white space or its first "G", whichever comes first (without either the
// line becomes empty); the rest is trimmed of surrounding white space: true.
// Any other line stays as it is: false.
bool StripLineNumber(CString& line);
bool StripLineNumber(std::string_view& line);

// Appends every line of source to destination as "N<line> <text>", the text
// without its own number, the counter advancing by one per line.
void AppendRenumbered(CBlockTextArray& destination, const CBlockTextArray& source, GCodeLineNumber& line);

// Appends every line of source with the digits after its leading "N"
// replaced by the counter, which advances by one per line; the rest of the
// line is kept byte for byte. A line without a leading "N" is appended as
// it is (the counter still advances).
void AppendNumberedOn(CBlockTextArray& destination, const CBlockTextArray& source, GCodeLineNumber& line);
