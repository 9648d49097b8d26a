// The window factories of the product's policy.

#include "workstation/tabview/WorkstationVariant.h"

#include "workstation/batchtree/WorkOrderView.h"
#include "workstation/forms/OptionsTabForms.h"
#include "workstation/tabview/TabFormView.h"

std::unique_ptr<CWorkOrderView> CWorkstationVariant::CreateWorkOrderView(CBatchedSheetsController& controller) const {
  // The header only forward-declares the windows, so this factory needs the complete type included
  // above.
  return std::make_unique<CWorkOrderView>(controller);
}

std::unique_ptr<CBasicOptionsTabForm> CWorkstationVariant::CreateOptionsTabForm(
    CBatchedSheetsController& controller) const {
  // The pointer to the full form converts to one to its base, so callers hold and delete it as a
  // CBasicOptionsTabForm.
  return std::make_unique<CFullOptionsTabForm>(controller);
}

std::unique_ptr<CTabFormView> CWorkstationVariant::CreateTabFormView(CBatchedSheetsController& controller) const {
  return std::make_unique<CTabFormView>(controller);
}
