#pragma once
// Helpers of the option forms and dialogs: numbers shown in edits, the
// comparisons that tell whether an edit or a list still agrees with the
// value stored in the settings, and drop-down lists whose items carry a
// 16-bit value (the item data).
//
// Numbers are formatted and read without the locale (mfc::FormatString,
// mfc::ParseLeadingDouble): a decimal-comma locale never changes what a
// form shows or stores. The formats are the callers' printf formats; a
// format that is not exactly one conversion of the kind the helper
// formats (a float for the float helpers, an integer for the 16-bit one,
// a string for AddComboItem) gives the empty text.
//
// Lists: adding an item never selects it (as the system's lists, unlike
// Qt's, which select the first item added); a list selects only when told.
//
// "atof" and "atoi" below mean the number at the start of the text (0 when
// none starts there), read as those functions read it, with a decimal point.

#include <QComboBox>
#include <QWidget>

#include "mfc/MfcTypes.h"
#include "mfcgui/Gdi.h"

// The value (passed on as a double) formatted with the format, set as the
// text of the form's control of that id; the second form writes the text
// into the caller's string.
void SetDlgItemFloat(QWidget& form, UINT controlId, float value, const char* format);
void SetDlgItemFloat(CString& text, float value, const char* format);
// The 16-bit value formatted ("%d") into the control's text.
void SetDlgItemShort(QWidget& form, UINT controlId, short value, const char* format);

// True unless atof of the text, rounded to a float, equals the stored float
// exactly; an unordered comparison (a NaN) counts as changed.
bool IsFloatTextChanged(const char* text, float storedValue);
// Whether the stored value differs from atof(text) x scale rounded half
// away from zero (0.5 added, or subtracted when the product is zero or
// negative, then truncated).
bool IsScaledTextChanged(const char* text, short storedValue, double scale);
// Whether the stored value differs from atoi(text) taken as 16 bits.
bool IsIntTextChanged(const char* text, short storedValue);
// False when checked and the stored value is the on value, or unchecked
// and it is not; true otherwise.
bool IsCheckStateChanged(bool checked, short onValue, short storedValue);

// Appends the text (formatted with the format, "%s") with its item value;
// answers the new item's index.
int AddComboItem(QComboBox& list, const char* text, short value, const char* format = "%s");
// Appends the float formatted with the format, with the item value.
int AddComboFloatItem(QComboBox& list, float number, short value, const char* format);
// Selects the first item whose value equals the value (as 16 bits) and
// answers its index; -1, the selection unchanged, when there is none.
int SelectComboItemByData(QComboBox& list, short value);
// -1 (value untouched) when nothing is selected; else the selected index,
// its item value in value.
int GetComboSelectedData(const QComboBox& list, short& value);
// False when nothing is selected; else whether the selected item's value
// differs from the value.
bool IsComboSelectionChanged(const QComboBox& list, short value);
// Empties the list and appends "%3d" of 1 to 100 (no item values); selects
// index trunc(fraction x 100 + 0.05) - 1, so a fraction of 0 (or below
// 0.01, or above 1.00) selects nothing.
void FillPercentCombo(QComboBox& list, double fraction);
