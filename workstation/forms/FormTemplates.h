#pragma once
// The dialog templates of the option forms, the sites pane and the G-code
// test dialog, kept in code (mfcgui/DialogTemplate.h): ids as the forms
// name them, texts as the forms show them, positions and sizes in dialog
// units. InstallFormTemplates adds them once for the program's lifetime;
// every form does it when it is made.
//
//   24014  options form, full (the live "Fab Options" page), 250 x 220
//   24023  options form with the positive controls only, 250 x 220
//   24020  basic options form, 250 x 220
//   24018  CNC parameters form, 250 x 220
//   24013  settings form, 250 x 220
//   24019  sites pane, 230 x 220
//   172    "Create GCode Test" dialog, 316 x 210
//
// Static texts without a behaviour carry the id IDC_STATIC.

#include "mfcgui/DialogTemplate.h"

namespace forms {

inline constexpr UINT IDC_STATIC = 0xFFFF;

inline constexpr UINT IDD_FULL_OPTIONS = 24014;
inline constexpr UINT IDD_POSITIVE_OPTIONS = 24023;
inline constexpr UINT IDD_BASIC_OPTIONS = 24020;
inline constexpr UINT IDD_CNC_PARAMS = 24018;
inline constexpr UINT IDD_SETTINGS = 24013;
inline constexpr UINT IDD_SITE_PREFIXES = 24019;
inline constexpr UINT IDD_GCODE_TEST = 172;

void InstallFormTemplates();

}  // namespace forms
