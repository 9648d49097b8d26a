#pragma once
// The messages the shell shows: a text and a caption with the style of the
// system's message box (64 information, 16 error, 36 Yes/No question); the
// answer is the button pressed (1 OK, 6 Yes, 7 No).

#include <QWidget>

#include "mfc/MfcTypes.h"

int ShowShellMessage(QWidget* owner, const CString& text, const CString& caption, unsigned style);
