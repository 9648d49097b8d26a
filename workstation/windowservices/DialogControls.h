#pragma once
// A dialog's controls reached by control id (the id is the control's object
// name, mfcgui/Window.h): their text and their check state. A control that
// is missing reads as empty and unchecked and ignores what is set.
//
// Text: edits, text edits, buttons, labels and statics, combo boxes (the
// current text) and group boxes (the title); any other widget its window
// title. Check states: 0 unchecked, 1 checked, 2 indeterminate (a check box
// becomes three-state for it).

#include <QWidget>

#include "mfc/MfcTypes.h"
#include "mfcgui/Gdi.h"

CString GetText(QWidget& dialog, UINT controlId);
void SetText(QWidget& dialog, UINT controlId, const char* text);
// True only for the checked state (not for indeterminate).
bool IsChecked(QWidget& dialog, UINT controlId);
void SetCheck(QWidget& dialog, UINT controlId, int state);
