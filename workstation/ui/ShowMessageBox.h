#pragma once
// The message boxes of the workstation: texts and captions given directly or
// by string-table id, the style of the system's message box (16 error, 36
// Yes/No question, 64 information; mfcgui/MessageBox.h), the answer the id of
// the button pressed (1 OK, 6 Yes, 7 No). A string id no table holds gives
// the empty text. Without an owner the main window owns the box.

#include <QWidget>

#include "mfc/MfcTypes.h"
#include "mfcgui/MessageBox.h"

int ShowMessageBox(QWidget* owner, UINT textId, UINT captionId, UINT type);
int ShowMessageBox(QWidget* owner, UINT textId, const CString& caption, UINT type);
int ShowMessageBox(QWidget* owner, const CString& text, UINT captionId, UINT type);
int ShowMessageBox(UINT textId, UINT captionId, UINT type);
int ShowMessageBox(const CString& text, UINT captionId, UINT type);
int ShowMessageBox(UINT textId, const CString& caption, UINT type);
