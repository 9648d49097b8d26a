// The workspace's tab view and its sites and boundary variants.

#include "workstation/tabview/TabFormView.h"

#include "workstation/forms/BoundaryMapForm.h"
#include "workstation/forms/CNCParamsForm.h"
#include "workstation/forms/FormStrings.h"
#include "workstation/forms/OptionsTabForms.h"
#include "workstation/forms/PrefixesForm.h"
#include "workstation/recordsearch/RecordSearchStrings.h"
#include "workstation/recordsearch/RetrieveOrdersView.h"
#include "workstation/tabview/WorkstationVariant.h"
#include "workstation/windowservices/StringResources.h"

namespace {

CString Label(UINT id) {
  CString text;
  return LoadStringResource(text, id);
}

}  // namespace

CTabFormView::CTabFormView(CBatchedSheetsController& controller)
    : CTabCtrlView(kSide),
      recordSearch_(std::make_unique<CRetrieveOrdersView>(controller)),
      options_(CWorkstationVariant().CreateOptionsTabForm(controller)),
      cncParams_(std::make_unique<CCNCParamsForm>(controller)) {
  // Label looks tab texts up by id when a page is added, so the strings are installed here, ahead
  // of CreatePages.
  recordsearch::InstallRecordSearchStrings();
  forms::InstallFormStrings();
  OnCommand(ID_FAB_OPTIONS_PANE, [this] { OnFabOptionsPane(); });
  OnUpdateCommandUI(ID_FAB_OPTIONS_PANE, [this](CCmdUI* item) { OnUpdateFabOptionsPane(item); });
  OnCommand(ID_CNC_PARAMS_PANE, [this] { OnCNCParamsPane(); });
  OnUpdateCommandUI(ID_CNC_PARAMS_PANE, [this](CCmdUI* item) { OnUpdateCNCParamsPane(item); });
}

// Left to themselves the members would go in reverse order of declaration, so the resets set the
// page order. The pages also go before the base class: a deleted Qt widget leaves its parent's
// list of children, and the parent does not delete it a second time.
CTabFormView::~CTabFormView() {
  recordSearch_.reset();
  options_.reset();
  cncParams_.reset();
}

// Create is needed just once per page. TogglePage later calls AddWnd alone, because a hidden page
// still has its window.
int CTabFormView::AddPage(CBaseTabFormView& page, UINT labelId) {
  page.Create(this);
  return m_tabCtrl.AddWnd(page, Label(labelId).c_str());
}

// CreatePages is virtual, so pages a variant adds there are in place before the first tab is
// activated. Tab 0 is Record Search, which is added first.
void CTabFormView::InstallTabPages() {
  CreatePages();
  if (m_tabCtrl.GetNumPages() > 0) m_tabCtrl.ActivateWindow(0);
}

// The order of the calls is the order of the tabs, giving the indexes 0, 1 and 2.
void CTabFormView::CreatePages() {
  if (recordSearch_) recordSearchIndex_ = AddPage(*recordSearch_, IDS_RECORD_SEARCH);
  if (options_) optionsIndex_ = AddPage(*options_, IDS_FAB_OPTIONS);
  if (cncParams_) cncParamsIndex_ = AddPage(*cncParams_, IDS_CNC_PARAMS);
}

void CTabFormView::OnInitialUpdate() {
  if (recordSearch_) recordSearch_->OnInitialUpdate();
  if (options_) options_->OnInitialUpdate();
  if (cncParams_) cncParams_->OnInitialUpdate();
}

// The options page is compared with the live configuration, while the CNC page answers for itself.
// The tests look at the page pointers, not the tab indexes, so edits on a hidden page count as
// well.
bool CTabFormView::HasUnappliedEdits() {
  if (options_ && options_->IsModified(CCNCConfig::GetReference())) return true;
  return cncParams_ && cncParams_->IsModified();
}

void CTabFormView::ToggleOptionsPage() {
  optionsIndex_ = TogglePage(options_.get(), recordSearch_.get(), optionsIndex_, IDS_FAB_OPTIONS);
}

void CTabFormView::OnCNCParamsPane() {
  cncParamsIndex_ = TogglePage(cncParams_.get(), recordSearch_.get(), cncParamsIndex_, IDS_CNC_PARAMS);
}

void CTabFormView::OnUpdateFabOptionsPane(CCmdUI* item) { item->SetCheck(optionsIndex_ != kNotShown ? 1 : 0); }

void CTabFormView::OnUpdateCNCParamsPane(CCmdUI* item) { item->SetCheck(cncParamsIndex_ != kNotShown ? 1 : 0); }

// The caller must store the result, as the index is the only record of whether the page is shown.
// Starting from 0, 1 and 2, hiding Fab Options gives it kNotShown while CNC Params keeps 2
// although it now sits at 1; showing Fab Options again appends it at 2, so both then hold 2.
int CTabFormView::TogglePage(QWidget* page, QWidget* fallback, int index, UINT labelId) {
  if (index == kNotShown) {
    // Without a page there is nothing to add, and the active tab is left alone.
    if (page == nullptr) return kNotShown;
    const int added = m_tabCtrl.AddWnd(*page, Label(labelId).c_str());
    m_tabCtrl.ActivateWindow(page);
    return added;
  }
  if (page != nullptr) m_tabCtrl.RemoveWindow(page);
  // The fallback is activated whichever page was active before, even if the removed one was in the
  // background.
  if (fallback != nullptr) m_tabCtrl.ActivateWindow(fallback);
  return kNotShown;
}

// ---- with the sites page -------------------------------------------------------------

CTabFormViewWithSitesForm::CTabFormViewWithSitesForm(CBatchedSheetsController& controller)
    : CTabFormView(controller), sites_(std::make_unique<CPrefixesForm>()) {
  OnCommand(ID_SITES_PANE, [this] { OnSitesPane(); });
  OnUpdateCommandUI(ID_SITES_PANE, [this](CCmdUI* item) { OnUpdateSitesPane(item); });
}

// Defined here because the header only declares CPrefixesForm, and deleting it through the
// unique_ptr needs the full type.
CTabFormViewWithSitesForm::~CTabFormViewWithSitesForm() { sites_.reset(); }

void CTabFormViewWithSitesForm::CreatePages() {
  CTabFormView::CreatePages();
  if (sites_) sitesIndex_ = AddPage(*sites_, IDS_SITE_PREFIXES);
}

// The sites page is asked only when the base reports no edits.
bool CTabFormViewWithSitesForm::HasUnappliedEdits() {
  if (CTabFormView::HasUnappliedEdits()) return true;
  return sites_ && sites_->VetoBatchOperation();
}

void CTabFormViewWithSitesForm::OnInitialUpdate() {
  CTabFormView::OnInitialUpdate();
  if (sites_) sites_->OnInitialUpdate();
}

void CTabFormViewWithSitesForm::OnSitesPane() {
  sitesIndex_ = TogglePage(sites_.get(), GetRecordSearchPage(), sitesIndex_, IDS_SITE_PREFIXES);
}

void CTabFormViewWithSitesForm::OnUpdateSitesPane(CCmdUI* item) {
  item->SetCheck(sitesIndex_ != kNotShown ? 1 : 0);
}

// ---- with the boundary page ----------------------------------------------------------

CTabFormViewWithBoundaryForm::CTabFormViewWithBoundaryForm(CBatchedSheetsController& controller)
    : CTabFormView(controller), boundary_(std::make_unique<CBoundaryMapForm>()) {
  OnCommand(ID_PERIMETERS_PANE, [this] { OnPerimetersPane(); });
  OnUpdateCommandUI(ID_PERIMETERS_PANE, [this](CCmdUI* item) { OnUpdatePerimetersPane(item); });
}

CTabFormViewWithBoundaryForm::~CTabFormViewWithBoundaryForm() { boundary_.reset(); }

// The page is added here and not in a CreatePages override, so calling CreatePages alone gives
// this variant just the base's three tabs. Activation comes last, after the fourth tab is in.
void CTabFormViewWithBoundaryForm::InstallTabPages() {
  CTabFormView::CreatePages();
  if (boundary_) boundaryIndex_ = AddPage(*boundary_, IDS_PERIMETERS);
  if (m_tabCtrl.GetNumPages() > 0) m_tabCtrl.ActivateWindow(0);
}

void CTabFormViewWithBoundaryForm::OnInitialUpdate() {
  CTabFormView::OnInitialUpdate();
  if (boundary_) boundary_->OnInitialUpdate();
}

void CTabFormViewWithBoundaryForm::OnPerimetersPane() {
  boundaryIndex_ = TogglePage(boundary_.get(), GetRecordSearchPage(), boundaryIndex_, IDS_PERIMETERS);
}

void CTabFormViewWithBoundaryForm::OnUpdatePerimetersPane(CCmdUI* item) {
  item->SetCheck(boundaryIndex_ != kNotShown ? 1 : 0);
}
