#pragma once
// The texts of the batch tree and its commands, by their string-table ids.
// InstallBatchTreeStrings adds the table once for the program's lifetime;
// the view does it when it is made.

#include "mfcgui/Gdi.h"

namespace batchtree {

inline constexpr UINT IDS_REMOVE_SHEET = 142;      // "Remove selected Sheet from the Batch?"
inline constexpr UINT IDS_CONFIRM_REMOVAL = 143;   // "Confirm Removal"
inline constexpr UINT IDS_REMOVE_FOOT = 144;       // "Remove selected Foot from Sheet?"
inline constexpr UINT IDS_ERROR = 146;             // "Error"
inline constexpr UINT IDS_BATCH_SAVED = 153;       // "Batch %d saved to GCode file"
inline constexpr UINT IDS_SUCCESS = 154;           // "Success"
inline constexpr UINT IDS_POSITIVE_CONTOURS = 158;  // "POSITIVE CONTOURS"
inline constexpr UINT IDS_NEGATIVE_CONTOURS = 160;  // "NEGATIVE CONTOURS"
inline constexpr UINT IDS_FILE_NAMES = 163;        // "File Names"
inline constexpr UINT IDS_SUSPICIOUS_SETTINGS = 213;
inline constexpr UINT IDS_PRECISE_TRIM = 217;       // "PRECISE TRIM"
inline constexpr UINT IDS_NEGATIVE_BOX = 287;       // "Negative Contours"
inline constexpr UINT IDS_POSITIVE_BOX = 288;       // "Positive Contours"
inline constexpr UINT IDS_SYSTEM_ERROR = 61222;     // "System Error"
inline constexpr UINT IDS_INVALID_REQUEST = 61224;  // "Invalid Request"
inline constexpr UINT IDS_SELECT_AN_ITEM = 61236;   // "Select an item"
inline constexpr UINT IDS_ERROR_INSERTING_SHEET = 61238;
inline constexpr UINT IDS_ATTENTION = 61252;        // "Attention"
inline constexpr UINT IDS_BATCH_EMPTY = 61262;      // "Batch is empty"
inline constexpr UINT IDS_ARCHIVE_ERROR = 61279;    // "Archive error has occurred ... Batch not saved"

void InstallBatchTreeStrings();

}  // namespace batchtree
