#pragma once
// The string table seen from the workstation's windows: loading a string,
// putting one into a dialog's control, and tooltips named by control id.

#include <QWidget>

#include "mfc/MfcTypes.h"
#include "mfcgui/Gdi.h"
#include "mfcgui/ToolTips.h"

// The string of the id (empty when no table holds it), stored in text too.
CString LoadStringResource(CString& text, UINT id);
// When the dialog has the control, its text becomes the string.
void SetDlgItemTextFromResource(QWidget& dialog, UINT controlId, UINT stringId);
// The tooltip shows the string whose id is the control's; true when the id
// is not 0.
bool SetToolTipFromId(NMTTDISPINFO& toolTip, UINT controlId);
