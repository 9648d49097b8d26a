/*
 * Fetches strings by id from the string table, for a caller's variable or a dialog's control, and
 * marks a tooltip to take its text from there.
 */
#include "workstation/windowservices/StringResources.h"

#include "mfcgui/StringTable.h"
#include "mfcgui/Window.h"
#include "workstation/windowservices/DialogControls.h"

CString LoadStringResource(CString& text, UINT id) {
  text = CStringTable::Load(id);
  return text;
}

void SetDlgItemTextFromResource(QWidget& dialog, UINT controlId, UINT stringId) {
  // Tested first, so the table is not asked for a string that has no control to go to.
  if (FindControl(dialog, controlId) == nullptr) return;
  SetText(dialog, controlId, CStringTable::Load(stringId).c_str());
}

bool SetToolTipFromId(NMTTDISPINFO& toolTip, UINT controlId) {
  toolTip.resourceId = controlId;
  toolTip.fromResources = true;
  return controlId != 0;
}
