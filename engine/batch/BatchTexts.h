#pragma once
// The texts of the batch, sheets and tiles, exactly as the system shows
// them, each under the number the workstation's string table gives it. The
// engine shows no window, so it keeps its own copy; formats are checked
// against their arguments at compile time.

namespace batchtext {

// 131: a sheet's information line; %s is the sheet number and its marker.
inline constexpr char kSheetInfo[] = "SHEET %s TOTAL ITEMS %d";
// 147: appended to the texts of a positive tile or sheet.
inline constexpr char kPositive[] = "  positive";
// 157: appended to the caption of a saved batch.
inline constexpr char kLocked[] = " LOCKED";
// 241: a relayout that could not place every tile of its sheet.
inline constexpr char kPartitionLeft[] = "Partition left %d uninserted items ... notify Technical Support.";
// 246: appended to the caption of an open batch.
inline constexpr char kItemCount[] = "(%d items)";
// 61217: the description of a layout: batch number, sheet length and width in mm.
inline constexpr char kBatchDescription[] = "Batch %d,  %3.2f L x %3.2f W MM Sheets";
// 61222: the caption of kPartitionLeft.
inline constexpr char kSystemError[] = "System Error";

// 150: the title of a job over every sheet: batch number, tiles of all sheets.
inline constexpr char kBatchTotalElements[] = "Batch %d  Total Elements %d";
// 151: a job's status line; the item's number counts from 1.
inline constexpr char kCreatingItem[] = "Creating item %d";
// 61262: a job or a save over a batch without sheets.
inline constexpr char kBatchIsEmpty[] = "Batch is empty";

// Why a job ended without being done.
inline constexpr char kWorkerNotStarted[] = "The job's worker thread could not be started: %s";
inline constexpr char kJobStopped[] = "The job stopped on an error: %s";

// The sheet title and the marker of a heel-counter sheet.
inline constexpr char kSheetTitle[] = "BATCH %d SHEET %lu %s";
inline constexpr char kHeelCounterMarker[] = "HC ";

// The insole database without the alternate orthotic types.
inline constexpr char kSetupError[] = "Setup Error";
inline constexpr char kNoInsoleDatabase[] = " did not contain a valid insole database";

}  // namespace batchtext
