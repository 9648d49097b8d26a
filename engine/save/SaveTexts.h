#pragma once
// The texts and name forms of saved batches, exactly as the system shows and
// writes them, each under the number the workstation's string table gives
// it where it has one. Formats are checked against their arguments at
// compile time.

namespace savetext {

// 263: a program or matrix file that could not be written; followed by a
// blank, the path and a line end.
inline constexpr char kErrorSavingFile[] = "Error Saving File";
// An item list that could not be created; %s is its path.
inline constexpr char kWouldNotOpen[] = "%s would not open";
// A sheet whose program was not computed (or not for this kind of file);
// %s is the sheet's title.
inline constexpr char kNotComputed[] = "%sprogram was not computed";

// Below the configuration folder: the root of saved batches and the kind
// folders of the savers (string-table texts).
inline constexpr char kLastSaved[] = "LAST_SAVED";
inline constexpr char kGCodeKind[] = "GCode";
inline constexpr char kParomedKind[] = "Paromed";
// A sheet's folder inside its kind folder: batch number, sheet word.
inline constexpr char kSheetFolder[] = "%sBatch_%d_Sheet_%lu";

// Program files.
inline constexpr char kContourTitle[] = "Contour.NC";
inline constexpr char kTrimTitle[] = "Trim.NC";
inline constexpr char kCombinedTitle[] = "ContourTrim.NC";
inline constexpr char kPimContourProgram[] = "000001";
inline constexpr char kPimTrimProgram[] = "000002";
inline constexpr char kPimCombinedProgram[] = "000003";
inline constexpr char kPimExtension[] = ".PIM";

// The item list: its name, its first line (batch number, sheet word) and
// one line per tile (position from 1, the tile's description).
inline constexpr char kItemListName[] = "ItemList.txt";
inline constexpr char kItemListHead[] = "Batch %d Sheet %lu";
inline constexpr char kItemListLine[] = "#%-2d %s";

}  // namespace savetext
