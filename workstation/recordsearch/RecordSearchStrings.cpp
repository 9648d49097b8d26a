// The record search's string table.

#include "workstation/recordsearch/RecordSearchStrings.h"

#include "mfcgui/StringTable.h"

namespace recordsearch {

namespace {

// Keeps the record search's texts as one constant table of id and text, registers that table with
// the program's string table, and reads texts back by id. Registration has to come before the
// first load, because loading installs nothing itself. Two rows are more than plain words: the
// count line is a format with one %d for an int, and the import filter joins a description and its
// patterns with bars.
constexpr StringTableEntry kStrings[] = {
    {IDS_NOT_INSERTABLE, "The record is not insertable due to sheet size"},
    {IDS_SETTINGS_WARNING, "Settings Warning"},
    {IDS_SAME_FOLDERS, "Source folder cannot be same as Archive folder"},
    {IDS_SYSTEM_ERROR, "System Error"},
    {IDS_INVALID_REQUEST, "Invalid Request"},
    {IDS_SELECT_AN_ITEM, "Select an item"},
    {IDS_DATABASE_ERROR, "Database Error"},
    {IDS_INVALID_ENTRY, "Invalid Entry"},
    {IDS_RECORD_SEARCH, "Record Search"},
    {IDS_ENTER_NAME, "Enter Name (last, first):"},
    {IDS_ENTER_ID, "Enter ID #:"},
    {IDS_NO_DATA_SERVICE, "System error creating data access service ... notify Technical Support"},
    {IDS_PROGRAM_BUSY, "program is busy ... try again later"},
    {IDS_PROCESSING, "Processing"},
    {IDS_CRITERIA_REQUIRED, "Search criteria required"},
    {IDS_ENTRY_REQUIRED, "Entry Required"},
    {IDS_RECORDS_FOUND, "Records found:  %d"},
    {IDS_AT_MAXIMUM, "maximum number of records returned, more specific search criteria is recommended"},
    {IDS_BATCH_LOCKED, "Batch is locked and cannot be changed ... Reset to start a new batch"},
    {IDS_IMPORT_FILTER, "Imported records (*.abt;*.sft;*.mft)|*.abt;*.sft;*.mft|"},
    {IDS_IMPORT_TITLE, "Import Transfer Records"},
    {IDS_ARCHIVE_THE_FILE, "Archive the file?"},
    {IDS_CONVERTER_ERROR, "Converter Error"},
    {IDS_EXPAND, "Expand"},
    {IDS_COLLAPSE, "Collapse"},
    {IDS_SORT_ID, "ID"},
    {IDS_SORT_LAST_NAME, "Last Name"},
    {IDS_SORT_DENSITY, "Density"},
    {IDS_SORT_STYLE, "Style"},
    {IDS_SORT_SIZE, "Size"},
    {IDS_SELECT_SOURCE, "Select Velku Import Source Folder"},
    {IDS_SELECT_ARCHIVE, "Select Import Archive Folder"},
    {IDS_SELECT_LOCAL_DB, "Select Local Database Folder"},
    {IDS_LOCAL_DATABASE, " Local Database "},
    {IDS_NO_DATABASE_THERE,
     "The local database cannot be kept in a folder whose path holds a backslash ('\\'): choose another folder"},
    // Tooltips, numbered like their controls.
    {1022, "find matching records"},
    {1095, "expand or collapse the results"},
    {1151, "import records from an Velku transfer file"},
    {1156, "configure local database settings"},
};

}  // namespace

// A function-local static is built on the first call and skipped on later ones, so a second caller
// does not add the table twice. kStrings has static storage too, so its rows stay in place for as
// long as the registration lives.
void InstallRecordSearchStrings() { static const CStringTableRegistration registration(kStrings); }

// The id is passed straight on, so a format such as the count line's is left for the caller to
// fill in.
CString LoadRecordSearchString(UINT id) { return CStringTable::Load(id); }

}  // namespace recordsearch
