// Form 133, dialog 24017 and menu 136 as tables.

#include "workstation/recordsearch/RecordSearchTemplates.h"

#include "mfcgui/Button.h"
#include "mfcgui/DialogTemplate.h"
#include "mfcgui/Static.h"
#include "mfcgui/WindowStyles.h"

namespace recordsearch {

namespace {

// Describes two dialogs and a popup menu as constant tables. A control's row gives its window
// class, id, text, left, top, width and height in dialog units, and a style built from the
// constants here. The dialog table ties the rows to their dialog ids and is registered once, which
// has to happen before either window is made from it. The menu takes another path: its commands
// are handed out as a span and registered nowhere here.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kHidden = WS_CHILD;
constexpr DWORD kModal = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;

// The prompt 1019 and the labels 1027 and 1029 share the line at 19 and overlap, so the prompt and
// the labels must not be visible together; the labels therefore start hidden.
constexpr DialogItemTemplate kRecordSearch[] = {
    {"BUTTON", 1020, "Name", 4, 4, 34, 10, kChild | WS_TABSTOP | BS_AUTORADIOBUTTON},
    {"BUTTON", 1021, "ID", 42, 4, 26, 10, kChild | BS_AUTORADIOBUTTON},
    {"BUTTON", 1025, "Time", 72, 4, 32, 10, kChild | BS_AUTORADIOBUTTON},
    {"STATIC", 1019, "Enter Name (last, first):", 4, 19, 150, 8, kChild},
    {"EDIT", 1018, "", 4, 30, 180, 12, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {"STATIC", 1027, "Date:", 4, 19, 60, 8, kHidden},
    {"STATIC", 1029, "Time:", 76, 19, 60, 8, kHidden},
    {"BUTTON", 1022, "Start Search", 4, 48, 56, 14, kChild | WS_TABSTOP},
    {"BUTTON", 1095, "Collapse", 64, 48, 56, 14, kChild | WS_TABSTOP},
    {"BUTTON", 1151, "Import Velku File", 4, 65, 72, 14, kHidden | WS_TABSTOP},
    {"STATIC", 1023, "Results", 4, 83, 180, 8, kChild},
};

// 1095 is the source folder's browse button here but the Collapse button on the page; ids need to
// be unique only within one dialog.
constexpr DialogItemTemplate kImportSettings[] = {
    {"STATIC", 0xFFFF, "Local Database Source Folder", 7, 7, 200, 8, kChild},
    {"EDIT", 1100, "", 7, 17, 230, 12, kChild | WS_BORDER | ES_AUTOHSCROLL},
    {"BUTTON", 1097, "...", 241, 17, 20, 12, kChild | WS_TABSTOP},
    {"STATIC", 0xFFFF, "Transfer Files Source Folder", 7, 35, 200, 8, kChild},
    {"EDIT", 1098, "", 7, 45, 230, 12, kChild | WS_BORDER | ES_AUTOHSCROLL},
    {"BUTTON", 1095, "...", 241, 45, 20, 12, kChild | WS_TABSTOP},
    {"STATIC", 0xFFFF, "Transfer Files Archive Folder", 7, 63, 200, 8, kChild},
    {"EDIT", 1099, "", 7, 73, 230, 12, kChild | WS_BORDER | ES_AUTOHSCROLL},
    {"BUTTON", 1096, "...", 241, 73, 20, 12, kChild | WS_TABSTOP},
    {"BUTTON", 1110, "Always Archive Imported File", 7, 93, 150, 10, kChild | WS_TABSTOP | BS_AUTOCHECKBOX},
    {"BUTTON", 1033, "Apply", 211, 108, 50, 14, kChild | WS_TABSTOP},
};

constexpr DialogTemplate kTemplates[] = {
    {IDD_RECORD_SEARCH, "", kChild, 200, 200, "MS Sans Serif", 8, kRecordSearch},
    {IDD_IMPORT_SETTINGS, "Settings for Local Velku Database", kModal, 268, 129, "MS Sans Serif", 8,
     kImportSettings},
};

// The ampersand marks the access key, so the letters B, A and R must stay distinct.
constexpr MenuCommand kResultsMenu[] = {
    {32774, "Send Selection to &Batch"},
    {32778, "&All Records to Batch"},
    {32826, "&Remove Selection"},
};

}  // namespace

// The span points into a static array, so callers may keep it.
std::span<const MenuCommand> ResultsMenuCommands() { return kResultsMenu; }

void InstallRecordSearchTemplates() { static const CDialogTemplateRegistration registration(kTemplates); }

}  // namespace recordsearch
