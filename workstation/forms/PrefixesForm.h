#pragma once
// The "Site Prefixes" page: the operator edits the process-wide site prefix
// table: adds a prefix with a boundary type, removes one, loads the table
// from the text file "c:\dudevize\data\siteprefixes.txt" or writes it there,
// and after each change may store the table as the "SITE_PREFIX_LIST"
// setting of the start-up database folder of the application settings.
//
// The pane holds no state of its own beyond its two lists. It is a batch
// observer with the default answers and never registers with the batch
// controller. Every refusal and failure is a message box; every change asks
// first. Its creator owns it.

#include <QComboBox>

#include "controls/pannet/BaseTabFormView.h"
#include "engine/batch/BatchObservers.h"
#include "mfc/MfcTypes.h"
#include "workstation/forms/FormControls.h"

class CPrefixesForm : public CBaseTabFormView, public CBatchSheetObserver {
  Q_OBJECT

 public:
  static constexpr UINT IDD = 24019;
  static constexpr UINT IDC_SITE_LIST = 1139, IDC_TYPE_LIST = 1140, IDC_NEW_PREFIX = 1141;
  static constexpr UINT IDC_REMOVE_SITE = 1095, IDC_ADD_SITE = 1096;
  static constexpr UINT IDC_INSTALL_FROM_FILE = 1142, IDC_SEND_TO_FILE = 1143;
  // The text file the pane reads and writes.
  static constexpr const char* kSitesFile = "c:\\dudevize\\data\\siteprefixes.txt";

  CPrefixesForm();

  // Fills the type list and the site list.
  virtual void OnInitialUpdate();

  // The type names with their indexes as item values; "RXM EXTRA WIDE"
  // selected.
  void FillTypeList();
  // The display lines of the table, sorted; selects the first line that
  // begins with the text (ignoring case), or the first line.
  void FillSiteList(const CString& text);
  // The selected type's index and name; -1 (with a message) when none is
  // selected.
  int GetSelectedType(CString& name);
  // The typed prefix, trimmed and upper-cased; false (with a message) when
  // it is empty or holds a comma.
  bool GetNewPrefix(CString& prefix);

  void OnAddNewSite();
  void OnRemoveSite();
  void OnInstallSitesFromFile();
  void OnSendSitesToFile();
  // Offers to store the table in the settings of the start-up database
  // folder.
  void OfferSaveToSettings();

  QComboBox& SiteList() const { return *m_pSiteList; }
  QComboBox& TypeList() const { return *m_pTypeList; }

 private:
  QComboBox* m_pSiteList = nullptr;
  QComboBox* m_pTypeList = nullptr;
};
