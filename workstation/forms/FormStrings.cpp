// The string table of the option forms, the sites pane and the G-code test
// dialog.

#include "workstation/forms/FormStrings.h"

#include <vector>

#include "mfcgui/StringTable.h"

namespace forms {

namespace {

// Texts with places are filled by FillText in the order of the places, so a caller of
// IDS_INSERT_SITE passes the prefix first and the type second.
constexpr StringTableEntry kStrings[] = {
    {IDS_GRADUAL, "Gradual"},
    {IDS_VERY_GRADUAL, "Very Gradual"},
    {IDS_NO_SMOOTHING, "No Smoothing"},
    {IDS_STRONG_X, "Strong X"},
    {IDS_STRONG_Y, "Strong Y"},
    {IDS_RANGE_Y, "Range Y"},
    {IDS_FIRM_DENSITY, "Firm Density"},
    {IDS_MEDIUM_DENSITY, "Medium Density"},
    {IDS_SOFT_DENSITY, "Soft Density"},
    {IDS_MANUAL_ENTRY, "Manual Entry"},
    {IDS_AGGRESSIVE, "Aggressive"},
    {IDS_AUTO_SHEET_PACKING, "Auto Sheet Packing"},
    {IDS_FIXED_ROWS_WITH_PAIRS, "Fixed Rows with Pairs"},
    {IDS_HEEL_PLUNGE, "Heel Plunge"},
    {IDS_TOE_PLUNGE, "Toe Plunge"},
    {IDS_STRAIGHT_PLUNGE, "Straight Plunge"},
    {IDS_PROGRESSIVE_Z_PLUNGE, "Progressive Z Plunge"},
    {IDS_NO_NORMALIZING, "None"},
    {IDS_TO_SHEET_TOP, "To Sheet Top"},
    {IDS_CNC_PARAMS, "CNC Params"},
    {IDS_FAB_OPTIONS, "Fab Options"},
    {IDS_SITE_PREFIXES, "Site Prefixes"},
    {IDS_PERIMETERS, "Perimeters"},
    {IDS_NO_PERIMETER_DATABASE, "No Valid Perimeter Database found selected folder %s"},
    {IDS_CONFIGURATION_ERROR, "Configuration Error"},
    {IDS_SHEET_SIZE_REBUILD_FAILED, "The batch rebuild failed due to sheet size"},
    {IDS_SETTINGS_WARNING, "Settings Warning"},
    {IDS_ERROR_UPDATING_SETTINGS, "Error updating Settings"},
    {IDS_DATABASE_ERROR, "Database Error"},
    {IDS_SETTINGS_NOT_APPLIED, "Settings have not been applied ... continue anyway?"},
    {IDS_ATTENTION, "Attention"},
    {IDS_INVALID_ENTRY, "Invalid Entry"},
    {IDS_NOT_A_LEGAL_VALUE, "'%s' is not a legal value"},
    {IDS_REMOVE, "Remove"},
    {IDS_ENTER_A_SITE_PREFIX, "Enter a Site Prefix"},
    {IDS_INSERT_SITE, "Insert '%s' , type '%s' into Site Prefix list?"},
    {IDS_REMOVE_SITE, "Remove '%s' from Site Prefix list?"},
    {IDS_TYPE_REQUIRED, "Type selection is required"},
    {IDS_CONFIRM_ENTRY, "Confirm Entry"},
    {IDS_ONE_AXIS_REQUIRED, "At least one Axis must have a numeric entry"},
    {IDS_ERROR_OPENING, "Error opening %s"},
    {IDS_FILE_ERROR, "File Error"},
};

}  // namespace

// The function's static is constructed on the first call and lasts until the program ends; further
// calls do nothing.
void InstallFormStrings() { static const CStringTableRegistration registration(kStrings); }

// Installs the table first, so a text can be loaded before any form has been made.
CString LoadFormString(UINT id) {
  InstallFormStrings();
  return CStringTable::Load(id);
}

// Reads the text once from left to right and never scans an inserted value again: a value "%d"
// appears as "%d". A "%d" place takes text like "%s", so numbers must be converted before the
// call.
CString FillText(const CString& text, std::initializer_list<CString> values) {
  const std::vector<CString> fill(values);
  std::size_t next = 0;
  CString result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A '%' at the end of the text or before any other letter is copied as it stands, so "100%"
    // stays "100%".
    if (text[i] == '%' && i + 1 < text.size()) {
      const char kind = text[i + 1];
      // Both signs are consumed together, so "%%d" becomes "%d" and takes no value.
      if (kind == '%') {
        result += '%';
        ++i;
        continue;
      }
      if (kind == 's' || kind == 'd') {
        // A place without a value disappears: "'%s' is not a legal value" with no values becomes
        // "'' is not a legal value".
        if (next < fill.size()) result += fill[next];
        ++next;
        ++i;
        continue;
      }
    }
    result += text[i];
  }
  return result;
}

}  // namespace forms
