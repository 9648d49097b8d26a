#pragma once
// The viewer's choice of a program number for a PIM program: the first
// number from 000001 up that names no program "<number>.pim" in the folder.
// The folder is given in the system's form ("C:\GCODE\PIM\") and read through
// kabrin::MapPath; names are compared without regard to letter case, so a
// workstation's "000001.PIM" takes 000001. The number is not reserved: the
// folder is read again at every call.

#include <vector>

#include "mfc/MfcTypes.h"

namespace glimrow {

// Where the viewer keeps its PIM programs.
inline constexpr const char* kPIMFolder = "C:\\GCODE\\PIM\\";

// Highest program number; six digits.
inline constexpr int kLastPIMNumber = 999999;

// True, with the six digits in number, when a number is free; false, with
// number unchanged, when every number from 000001 to 999999 is taken. A
// folder without a trailing separator is read as if it had one; a missing
// folder holds no program.
bool FindNextPIMNumber(const char* folder, CString& number);

// The numbers the folder's programs take: entry n is true when
// "<n as %06d>.pim" (any letter case) is in the folder. Size kLastPIMNumber + 1.
std::vector<bool> TakenPIMNumbers(const char* folder);

// The first number from 1 to kLastPIMNumber that is not taken; 0 when none.
int FirstFreePIMNumber(const std::vector<bool>& taken);

}  // namespace glimrow
