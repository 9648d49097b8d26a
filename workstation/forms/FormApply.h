#pragma once
// The last steps every option form takes: saving the record and rebuilding
// the batch after Apply, and the question before a batch operation while
// edits are unapplied.

#include <QWidget>

#include "engine/CNCConfig.h"
#include "engine/batch/BatchObservers.h"
#include "engine/batch/BatchedSheetsController.h"
#include "mfcgui/Gdi.h"

namespace forms {

// Saves the record. A failed save shows "Error updating Settings" /
// "Database Error" (owned by the form) and answers false; otherwise, under
// the wait cursor, the form's Apply button is disabled and the observer
// rebuilds the controller's batch: true.
bool SaveAndRebuild(QWidget& form, UINT applyId, CCNCConfig& record, CBatchSheetObserver& observer,
                    CBatchedSheetsController& controller);

// "Settings have not been applied ... continue anyway?" / "Attention" with
// Yes and No, owned by the form: true (the operation is vetoed) on No.
bool AskVetoUnappliedEdits(QWidget& form);

}  // namespace forms
