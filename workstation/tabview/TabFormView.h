#pragma once
// The tab view under the batch tree in the workspace pane: a tab control
// with its tabs on the right holding the pages "Record Search", "Fab
// Options" and "CNC Params". The main menu's commands 32882 ("&Fab Options
// Pane") and 32883 ("&CNC Params Pane") hide and show the second and third
// page; their items carry a check mark while the page is shown. "Record
// Search" always stays.
//
// A hidden page keeps its window and its edits: its tab goes, and showing it
// again appends its tab after the tabs present and activates it. A page's
// stored tab index is only ever compared with kNotShown, never used to
// address a tab (indexes are not renumbered after a removal).
//
// Ownership: the view owns its pages (their windows are its children) and
// deletes them in page order before its own window goes. The pages
// initialise themselves when the frame's initial update reaches them
// through the view's OnInitialUpdate.
//
// CTabFormViewWithSitesForm adds "Site Prefixes" (command 32890, "&Sites
// Pane") and CTabFormViewWithBoundaryForm "Perimeters" (command 32884,
// "&Perimeters Pane"); nothing in the workstation makes either.

#include <memory>

#include "controls/pannet/TabCtrlView.h"
#include "engine/batch/BatchedSheetsController.h"
#include "mfcgui/CmdTarget.h"

class CBaseTabFormView;
class CRetrieveOrdersView;
class CBasicOptionsTabForm;
class CCNCParamsForm;
class CPrefixesForm;
class CBoundaryMapForm;

class CTabFormView : public CTabCtrlView, public CCmdTarget {
  Q_OBJECT

 public:
  // The index of a page that is not shown.
  static constexpr int kNotShown = 35000;
  // Tabs on the right.
  static constexpr int kSide = 4;
  static constexpr UINT ID_FAB_OPTIONS_PANE = 32882;
  static constexpr UINT ID_CNC_PARAMS_PANE = 32883;
  // Tab labels.
  static constexpr UINT IDS_RECORD_SEARCH = 61247;
  static constexpr UINT IDS_FAB_OPTIONS = 61292;
  static constexpr UINT IDS_CNC_PARAMS = 222;

  // Pages of the controller's batch (the process-wide one by default); the
  // options page comes from the product's policy.
  explicit CTabFormView(CBatchedSheetsController& controller = CBatchedSheetsController::GetReference());
  // Deletes the record search page, the options page and the CNC
  // parameters page, in that order.
  ~CTabFormView() override;

  // Creates the page windows and adds their tabs, storing their indexes.
  virtual void CreatePages();
  // True when the options page or the CNC parameters page holds edits that
  // were not applied.
  virtual bool HasUnappliedEdits();
  // Hides or shows "Fab Options".
  virtual void ToggleOptionsPage();
  // The frame's initial update, passed to every page.
  virtual void OnInitialUpdate();

  // Adds the hidden page again (and activates it) or removes the shown page
  // (activating the fallback); answers the page's new index.
  int TogglePage(QWidget* page, QWidget* fallback, int index, UINT labelId);

  void OnFabOptionsPane() { ToggleOptionsPage(); }
  void OnUpdateFabOptionsPane(CCmdUI* item);
  void OnCNCParamsPane();
  void OnUpdateCNCParamsPane(CCmdUI* item);

  CRetrieveOrdersView* GetRecordSearchPage() const { return recordSearch_.get(); }
  CBasicOptionsTabForm* GetOptionsPage() const { return options_.get(); }
  CCNCParamsForm* GetCNCParamsPage() const { return cncParams_.get(); }
  int GetRecordSearchIndex() const { return recordSearchIndex_; }
  int GetOptionsIndex() const { return optionsIndex_; }
  int GetCNCParamsIndex() const { return cncParamsIndex_; }

 protected:
  // Creates the pages, then activates "Record Search" when there is a page.
  void InstallTabPages() override;
  // Creates the page as a child of the view and adds its tab; its index.
  int AddPage(CBaseTabFormView& page, UINT labelId);

  std::unique_ptr<CRetrieveOrdersView> recordSearch_;
  std::unique_ptr<CBasicOptionsTabForm> options_;
  std::unique_ptr<CCNCParamsForm> cncParams_;
  int recordSearchIndex_ = kNotShown;
  int optionsIndex_ = kNotShown;
  int cncParamsIndex_ = kNotShown;
};

class CTabFormViewWithSitesForm : public CTabFormView {
  Q_OBJECT

 public:
  static constexpr UINT ID_SITES_PANE = 32890;
  static constexpr UINT IDS_SITE_PREFIXES = 61305;

  explicit CTabFormViewWithSitesForm(
      CBatchedSheetsController& controller = CBatchedSheetsController::GetReference());
  // Deletes the sites page first, then the base's pages.
  ~CTabFormViewWithSitesForm() override;

  // The base's pages, then "Site Prefixes".
  void CreatePages() override;
  // The base's answer, else the sites page's veto (the observer default).
  bool HasUnappliedEdits() override;
  void OnInitialUpdate() override;

  void OnSitesPane();
  void OnUpdateSitesPane(CCmdUI* item);

  CPrefixesForm* GetSitesPage() const { return sites_.get(); }
  int GetSitesIndex() const { return sitesIndex_; }

 private:
  std::unique_ptr<CPrefixesForm> sites_;
  int sitesIndex_ = kNotShown;
};

class CTabFormViewWithBoundaryForm : public CTabFormView {
  Q_OBJECT

 public:
  static constexpr UINT ID_PERIMETERS_PANE = 32884;
  static constexpr UINT IDS_PERIMETERS = 140;

  explicit CTabFormViewWithBoundaryForm(
      CBatchedSheetsController& controller = CBatchedSheetsController::GetReference());
  // Deletes the boundary page first, then the base's pages.
  ~CTabFormViewWithBoundaryForm() override;

  void OnInitialUpdate() override;

  void OnPerimetersPane();
  void OnUpdatePerimetersPane(CCmdUI* item);

  CBoundaryMapForm* GetBoundaryPage() const { return boundary_.get(); }
  int GetBoundaryIndex() const { return boundaryIndex_; }

 protected:
  // The base's pages, then "Perimeters"; then "Record Search" is activated
  // when there is a page.
  void InstallTabPages() override;

 private:
  std::unique_ptr<CBoundaryMapForm> boundary_;
  int boundaryIndex_ = kNotShown;
};
