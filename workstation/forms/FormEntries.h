#pragma once
// Values typed into the forms' edits, checked before anything is stored.
//
// An entry must hold a number: the whole text, blanks around it allowed,
// read without the locale; a value that becomes 16-bit tenths of a
// millimetre (or a 16-bit count) must fit 16 bits. A refused entry is told
// with "'<text>' is not a legal value" under "Invalid Entry" (owned by the
// form) and gets the focus with its text selected; nothing is stored then.
// No other range is checked.
//
// Whether an edit still agrees with its stored value (what enables Apply and
// what Apply stores) is decided by what the edit would store: a float edit
// agrees when its number is the stored float or the stored float as the
// form shows it (a value stored with more decimals than the form shows is
// not a change); a tenths edit agrees when it would store the same tenths.
// A text that is no number never agrees.

#include <QWidget>
#include <optional>

#include "mfcgui/Gdi.h"

namespace forms {

// The number the edit holds; nullopt when it holds none (empty, text, a
// value beyond a double, infinity or NaN).
std::optional<double> ReadNumber(QWidget& form, UINT id);

// The value of a float edit; nullopt (refused with the message) when it is
// no number or beyond a float.
std::optional<float> ReadFloatEntry(QWidget& form, UINT id);
// Tenths of the millimetres typed, rounded half away from zero in single
// precision (RoundProduct(value, 10, 0.5)); refused beyond 16 bits.
std::optional<short> ReadRoundedTenthsEntry(QWidget& form, UINT id);
// Tenths of the millimetres typed as (short)(double(float(value)) x 10 +
// 0.5); refused beyond 16 bits.
std::optional<short> ReadTruncatedTenthsEntry(QWidget& form, UINT id);
// Tenths of the millimetres typed as trunc(double(float(value)) x 10),
// toward zero (5.55 becomes 55); refused beyond 16 bits.
std::optional<short> ReadTowardZeroTenthsEntry(QWidget& form, UINT id);
// A whole number of 16 bits; refused otherwise.
std::optional<short> ReadShortEntry(QWidget& form, UINT id);

// Shows the refusal of the edit's text and puts the focus on the edit.
void RefuseEntry(QWidget& form, UINT id);

// Whether the float edit would change the stored value (see above); format
// is the one the form shows the value with.
bool IsFloatEntryChanged(QWidget& form, UINT id, float stored, const char* format);
// Whether the tenths edit would store other tenths than the stored ones.
bool IsTruncatedTenthsEntryChanged(QWidget& form, UINT id, short stored);
// The same for an edit read toward zero (ReadTowardZeroTenthsEntry).
bool IsTowardZeroTenthsEntryChanged(QWidget& form, UINT id, short stored);

}  // namespace forms
