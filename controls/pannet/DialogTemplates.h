#pragma once
// The dialog templates in Pannet's resources. Nothing in the system opens
// them; a program may build dialogs on them by number.

#include "mfcgui/Gdi.h"

// "Adjust Height": a centred prompt (1005), an edit (1006), "Accept" (the
// default button, IDOK) and "Cancel" (IDCANCEL).
inline constexpr UINT IDD_ADJUST_HEIGHT = 113;
inline constexpr UINT IDC_ENTRY_PROMPT = 1005;
inline constexpr UINT IDC_ENTRY_EDIT = 1006;
// "Sizeable": an empty resizable dialog with a maximise box.
inline constexpr UINT IDD_SIZEABLE = 131;
// "Colors": two groups of red, green and blue sliders with a value static
// each.
inline constexpr UINT IDD_COLORS = 3000;
