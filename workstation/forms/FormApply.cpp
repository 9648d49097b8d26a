// Saving after Apply and the unapplied-edits question of the option forms.

#include "workstation/forms/FormApply.h"

#include "mfcgui/MessageBox.h"
#include "workstation/forms/FormControls.h"
#include "workstation/forms/FormStrings.h"
#include "workstation/services/WaitCursor.h"
#include "workstation/ui/ShowMessageBox.h"

namespace forms {

bool SaveAndRebuild(QWidget& form, UINT applyId, CCNCConfig& record, CBatchSheetObserver& observer,
                    CBatchedSheetsController& controller) {
  // After a failed save Apply stays enabled and the batch is not rebuilt, so the user can try
  // again.
  if (!record.Save()) {
    ShowMessageBox(&form, IDS_ERROR_UPDATING_SETTINGS, IDS_DATABASE_ERROR, MB_ICONSTOP);
    return false;
  }
  // Stays in scope until the return, so the wait cursor covers the whole rebuild.
  CWaitCursor wait;
  EnableControl(form, applyId, false);
  observer.RebuildBatch(controller);
  return true;
}

bool AskVetoUnappliedEdits(QWidget& form) {
  // Only an answer of No vetoes; any other result lets the operation go on.
  return ShowMessageBox(&form, IDS_SETTINGS_NOT_APPLIED, IDS_ATTENTION, MB_YESNO | MB_ICONQUESTION) == IDNO;
}

}  // namespace forms
