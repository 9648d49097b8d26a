#pragma once
// Drop-down lists of numbers and names, as the printing options use them:
// font sizes added as "%d" texts and read back as numbers, and printer
// names selected by their text.
//
// Adding an item never selects it (Qt's lists select the first item added;
// the system's did not); a selection made here raises no notification.

#include <QComboBox>
#include <cstdint>

#include "mfc/MfcTypes.h"

// Appends the value formatted with the format (one integer conversion; any
// other format gives an empty text); answers the new item's index.
int AddComboNumber(QComboBox& list, int32_t value, const char* format);

// Selects an item by its text: first an item whose whole text equals it,
// letter case ignored; else the first item whose text begins with it,
// letter case ignored. Both searches start at the third item and go round
// to the first two. Answers the selected index; -1 when no item matches,
// which leaves nothing selected.
int SelectComboString(QComboBox& list, const CString& text);

// True when an item is selected and its text differs from the text (exact,
// letter case counts); false without a selection.
bool ComboSelectionDiffers(QComboBox& list, const CString& text);

// The selected item's text read as atoi reads it; 0 without a selection.
int32_t GetComboValue(QComboBox& list);
