#pragma once
// Text and number helpers of the workstation's windows and reports.

#include <cstddef>
#include <functional>

#include "mfc/Geometry.h"
#include "mfc/MfcTypes.h"

// Trims both ends and removes every tab, carriage return and line feed.
void TrimAllWhite(CString& text);

// Copies min(length of src, n) characters to dst without a terminator.
void CopyBounded(char* dst, const char* src, std::size_t n);

// p = a x b as a float; p + half when p > 0, else p - half; truncated toward
// zero. With half 0.5 it rounds half away from zero.
int RoundProduct(float a, float b, float half);

// When the needed width exceeds the available width, shortens the text from
// its end, trims it on the right and appends "...". The width of a character
// is estimated as the needed width over the text's length, so for text of
// even width the result fits the available width exactly.
void AbbreviateToWidth(const RECT* available, const RECT* needed, CString& text);

// The same with the caller's measure of a text's width: the result is the
// longest shortened text (trimmed, with "...") that the measure says fits;
// "..." alone when none does. A text that fits stays as it is.
void AbbreviateToWidth(int availableWidth, CString& text, const std::function<int(const CString&)>& measure);
