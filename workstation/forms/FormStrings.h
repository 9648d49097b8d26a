#pragma once
// The texts of the option forms, the sites pane, the boundary-map page and
// the G-code test dialog,
// by their string-table ids, and the filling of a text's "%s" and "%d"
// places. InstallFormStrings adds the table once for the program's
// lifetime; every form does it when it is made.

#include <initializer_list>

#include "mfc/MfcTypes.h"
#include "mfcgui/Gdi.h"

namespace forms {

// Items of the option lists.
inline constexpr UINT IDS_GRADUAL = 201;
inline constexpr UINT IDS_VERY_GRADUAL = 202;
inline constexpr UINT IDS_NO_SMOOTHING = 203;
inline constexpr UINT IDS_STRONG_X = 204;
inline constexpr UINT IDS_STRONG_Y = 205;
inline constexpr UINT IDS_RANGE_Y = 206;
inline constexpr UINT IDS_FIRM_DENSITY = 207;
inline constexpr UINT IDS_MEDIUM_DENSITY = 208;
inline constexpr UINT IDS_SOFT_DENSITY = 209;
inline constexpr UINT IDS_MANUAL_ENTRY = 210;
inline constexpr UINT IDS_AGGRESSIVE = 212;
inline constexpr UINT IDS_AUTO_SHEET_PACKING = 220;
inline constexpr UINT IDS_FIXED_ROWS_WITH_PAIRS = 221;
inline constexpr UINT IDS_HEEL_PLUNGE = 224;
inline constexpr UINT IDS_TOE_PLUNGE = 250;
inline constexpr UINT IDS_STRAIGHT_PLUNGE = 292;
inline constexpr UINT IDS_PROGRESSIVE_Z_PLUNGE = 293;
inline constexpr UINT IDS_NO_NORMALIZING = 294;
inline constexpr UINT IDS_TO_SHEET_TOP = 295;

// The pages' tab labels.
inline constexpr UINT IDS_CNC_PARAMS = 222;
inline constexpr UINT IDS_FAB_OPTIONS = 61292;
inline constexpr UINT IDS_SITE_PREFIXES = 61305;
inline constexpr UINT IDS_PERIMETERS = 140;

// Messages and captions of the forms.
inline constexpr UINT IDS_SHEET_SIZE_REBUILD_FAILED = 289;  // "The batch rebuild failed due to sheet size"
inline constexpr UINT IDS_SETTINGS_WARNING = 240;           // "Settings Warning"
inline constexpr UINT IDS_ERROR_UPDATING_SETTINGS = 61249;  // "Error updating Settings"
inline constexpr UINT IDS_DATABASE_ERROR = 61250;           // "Database Error"
inline constexpr UINT IDS_SETTINGS_NOT_APPLIED = 61251;     // "Settings have not been applied ... continue anyway?"
inline constexpr UINT IDS_ATTENTION = 61252;                // "Attention"
inline constexpr UINT IDS_INVALID_ENTRY = 61282;            // "Invalid Entry"
inline constexpr UINT IDS_NOT_A_LEGAL_VALUE = 61304;        // "'%s' is not a legal value"

// The sites pane.
inline constexpr UINT IDS_REMOVE = 61240;              // "Remove"
inline constexpr UINT IDS_ENTER_A_SITE_PREFIX = 61294;  // "Enter a Site Prefix"
inline constexpr UINT IDS_INSERT_SITE = 61295;          // "Insert '%s' , type '%s' into Site Prefix list?"
inline constexpr UINT IDS_REMOVE_SITE = 61298;          // "Remove '%s' from Site Prefix list?"
inline constexpr UINT IDS_TYPE_REQUIRED = 61301;        // "Type selection is required"
inline constexpr UINT IDS_CONFIRM_ENTRY = 61302;        // "Confirm Entry"

// The boundary-map page.
inline constexpr UINT IDS_NO_PERIMETER_DATABASE = 248;  // "No Valid Perimeter Database found selected folder %s"
inline constexpr UINT IDS_CONFIGURATION_ERROR = 249;    // "Configuration Error"

// The G-code test dialog.
inline constexpr UINT IDS_ONE_AXIS_REQUIRED = 194;  // "At least one Axis must have a numeric entry"
inline constexpr UINT IDS_ERROR_OPENING = 196;      // "Error opening %s"
inline constexpr UINT IDS_FILE_ERROR = 197;         // "File Error"

void InstallFormStrings();

// The string of the id (empty when no table holds it).
CString LoadFormString(UINT id);

// The text with its "%s" and "%d" places filled, in order, with the values
// as they stand (no printf: a value may hold '%'); "%%" is a '%'. Places
// beyond the values stay empty.
CString FillText(const CString& text, std::initializer_list<CString> values);

}  // namespace forms
