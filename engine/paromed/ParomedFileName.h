#pragma once
// The name of a sheet's text-matrix file, made from the title line of the
// sheet's first foot ("# LAST-FIRST-DATETIME-S", the second line of its
// header): every "#" removed, the side letter turned into "B" when the
// sheet holds more than one foot, blanks trimmed from the ends and every
// other blank made "_", then ".mat" appended.
//
// The names come from customer records, so the title is made safe to use as
// a file name inside the sheet's folder: path separators, "..", control
// characters and the characters file systems refuse in names (< > : " | ? *)
// each become "_". Ordinary names pass unchanged.

#include "mfc/MfcTypes.h"

// The file name (no folder) for the title line of a sheet of tileCount feet.
CString MakeParomedFileName(const CString& titleLine, int tileCount);
