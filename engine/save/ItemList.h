#pragma once
// The item list of a saved sheet, "ItemList.txt" in the sheet's folder: the
// line "Batch <b> Sheet <n>", then one line per tile in the order of the
// sheet's tile list, "#<position> <description>" with the position counted
// from 1 and left-aligned in two columns ("#1  ", "#10 "). Lines end with
// CR LF. A description holds customer texts: each of its control characters
// (a CR, a tab...) is written as a blank, so a tile keeps one line.

#include "mfc/MfcTypes.h"

class CBasePackedSheet;

// Creates or truncates the list in the folder (which ends with a
// separator). False when it cannot be opened ("<path> would not open" is
// appended to errors) or written completely ("Error Saving File <path>").
bool WriteItemList(const CBasePackedSheet& sheet, const CString& folder, CString& errors);
