#pragma once
// Texts of the workstation's services, exactly as the user sees them. They
// are named constants here because this library shows no window; the window
// layer shows them in its messages.

namespace workstation {

// The service ping when no connection could be made (the leading blank is
// part of the text).
inline constexpr const char* kTextErrorConnecting = " Error connecting to Server";

// Messages and captions of the transfer-file converter, by error code.
inline constexpr const char* kTextRecordInsertionError = "Record insertion error";
inline constexpr const char* kTextDatabaseError = "Database Error";
inline constexpr const char* kTextSystemError = "System Error";
inline constexpr const char* kTextErrorRenamingFile = "Error Renaming file '%s'";
inline constexpr const char* kTextErrorOpening = "Error opening %s";
inline constexpr const char* kTextNoRecordsConverted = "No Records were converted";
inline constexpr const char* kTextConvertOldDatabase = "Convert Old Database";
inline constexpr const char* kTextUtilityMissing =
    "Database conversion utility is missing ... notify Technical Support";
inline constexpr const char* kTextFileMissingOrCorrupt = "File %s is missing or corrupt";
inline constexpr const char* kTextErrorCopyingFile = "Error copying file %s to working folder";
inline constexpr const char* kTextConversionUtilityError = "Conversion Utility Error";
inline constexpr const char* kTextFileEndsInsideRecord =
    "File %s ends inside a record: it is damaged and nothing of it was imported";
inline constexpr const char* kTextNameLeavesFolder =
    "The name of file %s leads out of its folder: the file was not imported";
inline constexpr const char* kTextFileStillArriving =
    "File %s is still arriving: nothing of it was imported and it was left where it is. "
    "Import it again once it is complete";

}  // namespace workstation
