#pragma once
// The points of a G-code program file from outside (opened by the operator
// or saved by an earlier batch): the file is read as kabrin/RegularFile.h
// reads a file from outside, only a regular file of at most
// kProgramFileLimit bytes, opened without waiting, and its bytes, read as
// they come (no copy of the whole file), give the points ReadGCodePoints
// gives for the open file. The path is a local path; a caller holding one
// in the system's form maps it first.

#include <string>

#include "kabrin/RegularFile.h"
#include "output/gcodepoints/GCodePoints.h"

// kRead: the file's points were appended (and the box reset) as
// ReadGCodePoints does. Any other outcome leaves the list as it was.
kabrin::FileRead ReadGCodeFilePoints(CSmartPOINT3DList& list, const std::string& localPath, float scale);
