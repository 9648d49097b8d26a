#pragma once
// The product's policy as the workstation's windows see it: the engine's
// policy (layout, insertion filter, fixed answers) with the factories of the
// three windows of the workspace pane, which the engine cannot make because
// it knows no window. Like the engine's policy it has no state; callers make
// one on the stack. Every factory answers a new window its caller owns.

#include <memory>

#include "engine/batch/BatchedSheetsController.h"
#include "engine/batch/ProductVariant.h"

class CWorkOrderView;
class CBasicOptionsTabForm;
class CTabFormView;

class CWorkstationVariant : public CProductVariant {
 public:
  // The batch tree view, the upper view of the workspace pane.
  virtual std::unique_ptr<CWorkOrderView> CreateWorkOrderView(
      CBatchedSheetsController& controller = CBatchedSheetsController::GetReference()) const;
  // The "Fab Options" page: the full options form.
  virtual std::unique_ptr<CBasicOptionsTabForm> CreateOptionsTabForm(
      CBatchedSheetsController& controller = CBatchedSheetsController::GetReference()) const;
  // The tab view, the lower view of the workspace pane.
  virtual std::unique_ptr<CTabFormView> CreateTabFormView(
      CBatchedSheetsController& controller = CBatchedSheetsController::GetReference()) const;
};
