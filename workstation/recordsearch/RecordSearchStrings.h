#pragma once
// The texts of the record search page, its import road and the import
// settings dialog, by their string-table ids. InstallRecordSearchStrings adds
// the table once for the program's lifetime; the view and the dialog do it
// when they are made.
//
// Tooltips of the page are the strings numbered like their controls (1022,
// 1095, 1151, 1156). The answer to "Archive the file?" may be remembered
// under its id (30113), so that id is part of the stored settings.

#include "mfc/MfcTypes.h"
#include "mfcgui/Gdi.h"

namespace recordsearch {

// Shared with other windows (the same texts under the same ids).
inline constexpr UINT IDS_NOT_INSERTABLE = 239;         // "The record is not insertable due to sheet size"
inline constexpr UINT IDS_SETTINGS_WARNING = 240;       // "Settings Warning"
inline constexpr UINT IDS_SAME_FOLDERS = 281;           // "Source folder cannot be same as Archive folder"
inline constexpr UINT IDS_SYSTEM_ERROR = 61222;         // "System Error"
inline constexpr UINT IDS_INVALID_REQUEST = 61224;      // "Invalid Request"
inline constexpr UINT IDS_SELECT_AN_ITEM = 61236;       // "Select an item"
inline constexpr UINT IDS_DATABASE_ERROR = 61250;       // "Database Error"
inline constexpr UINT IDS_INVALID_ENTRY = 61282;        // "Invalid Entry"
inline constexpr UINT IDS_RECORD_SEARCH = 61247;        // "Record Search", the page's tab

// The record search's own.
inline constexpr UINT IDS_ENTER_NAME = 30101;           // "Enter Name (last, first):"
inline constexpr UINT IDS_ENTER_ID = 30102;             // "Enter ID #:"
inline constexpr UINT IDS_NO_DATA_SERVICE = 30103;      // "System error creating data access service ..."
inline constexpr UINT IDS_PROGRAM_BUSY = 30104;         // "program is busy ... try again later"
inline constexpr UINT IDS_PROCESSING = 30105;           // "Processing"
inline constexpr UINT IDS_CRITERIA_REQUIRED = 30106;    // "Search criteria required"
inline constexpr UINT IDS_ENTRY_REQUIRED = 30107;       // "Entry Required"
inline constexpr UINT IDS_RECORDS_FOUND = 30108;        // "Records found:  %d"
inline constexpr UINT IDS_AT_MAXIMUM = 30109;           // "maximum number of records returned, ..."
inline constexpr UINT IDS_BATCH_LOCKED = 30110;         // "Batch is locked and cannot be changed ..."
inline constexpr UINT IDS_IMPORT_FILTER = 30111;        // "Imported records (*.abt;*.sft;*.mft)|..."
inline constexpr UINT IDS_IMPORT_TITLE = 30112;         // "Import Transfer Records"
inline constexpr UINT IDS_ARCHIVE_THE_FILE = 30113;     // "Archive the file?"
inline constexpr UINT IDS_CONVERTER_ERROR = 30114;      // "Converter Error"
inline constexpr UINT IDS_EXPAND = 30115;               // "Expand"
inline constexpr UINT IDS_COLLAPSE = 30116;             // "Collapse"
inline constexpr UINT IDS_SORT_ID = 30117;              // "ID"
inline constexpr UINT IDS_SORT_LAST_NAME = 30118;       // "Last Name"
inline constexpr UINT IDS_SORT_DENSITY = 30119;         // "Density"
inline constexpr UINT IDS_SORT_STYLE = 30120;           // "Style"
inline constexpr UINT IDS_SORT_SIZE = 30121;            // "Size"
inline constexpr UINT IDS_SELECT_SOURCE = 30122;        // "Select Velku Import Source Folder"
inline constexpr UINT IDS_SELECT_ARCHIVE = 30123;       // "Select Import Archive Folder"
inline constexpr UINT IDS_SELECT_LOCAL_DB = 30124;      // "Select Local Database Folder"
inline constexpr UINT IDS_LOCAL_DATABASE = 30125;       // " Local Database "
inline constexpr UINT IDS_NO_DATABASE_THERE = 30126;    // "The local database cannot be kept in a folder ..."

// The default folder of the import prompt when no import folder is set.
inline constexpr const char* kDefaultImportFolder = "C:\\Dudevize\\Data\\";

void InstallRecordSearchStrings();
// The string of the id (empty when no table holds it).
CString LoadRecordSearchString(UINT id);

}  // namespace recordsearch
