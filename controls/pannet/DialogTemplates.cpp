// Pannet's dialog templates, added to the template table when the library
// loads.

#include "controls/pannet/DialogTemplates.h"

#include "mfcgui/DialogTemplate.h"
#include "mfcgui/Static.h"
#include "mfcgui/WindowStyles.h"

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// DS_SETFONT belongs with the font name and size each template gives below.
constexpr DWORD kModal = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr UINT kLabel = 0xFFFF;  // a static nothing refers to

// Positions are in dialog units within a width of 186. The prompt and the edit leave 7 on each
// side, and the two buttons, spanning 36 to 86 and 100 to 150, leave 36 on each side.
constexpr DialogItemTemplate kAdjustHeight[] = {
    {"STATIC", IDC_ENTRY_PROMPT, "Entry prompt...", 7, 7, 172, 10, kChild | SS_CENTER},
    {"EDIT", IDC_ENTRY_EDIT, "", 7, 24, 172, 14, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {"BUTTON", IDOK, "Accept", 36, 52, 50, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
    {"BUTTON", IDCANCEL, "Cancel", 100, 52, 50, 14, kChild | WS_TABSTOP},
};

// One row of the colour dialog: label, slider, value.
#define ZV_COLOR_ROW(label, slider, value, text, y)                          \
  {"STATIC", kLabel, label, 7, (y) + 3, 10, 8, kChild},                      \
      {"msctls_trackbar32", slider, "", 20, y, 150, 15, kChild | WS_TABSTOP | TBS_NOTICKS}, \
      {"STATIC", value, text, 176, (y) + 3, 57, 8, kChild}

// Each value static has its slider's number plus one, and the second group repeats the first with
// 6 added. The numbers do not follow the rows: blue has 3002 and green 3004, though green stands
// above blue.
constexpr DialogItemTemplate kColors[] = {
    ZV_COLOR_ROW("R", 3000, 3001, "red 1", 10),   ZV_COLOR_ROW("G", 3004, 3005, "green 1", 30),
    ZV_COLOR_ROW("B", 3002, 3003, "blue 1", 50),  ZV_COLOR_ROW("R", 3006, 3007, "red 2", 80),
    ZV_COLOR_ROW("G", 3010, 3011, "green 2", 100), ZV_COLOR_ROW("B", 3008, 3009, "blue 2", 120),
};
#undef ZV_COLOR_ROW

// The sizeable dialog has an empty item list and, unlike the other two, a thick frame.
constexpr DialogTemplate kTemplates[] = {
    {IDD_ADJUST_HEIGHT, "Adjust Height", kModal, 186, 76, "MS Sans Serif", 8, kAdjustHeight},
    {IDD_SIZEABLE, "Sizeable", DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX, 451,
     490, "MS Sans Serif", 8, {}, WS_EX_CLIENTEDGE},
    {IDD_COLORS, "Colors", kModal, 240, 146, "MS Sans Serif", 8, kColors},
};

// Registers during static initialisation; kTemplates is constexpr and so already holds its values
// by then.
const CDialogTemplateRegistration registration(kTemplates);

}  // namespace
