// The record search's import of legacy transfer files into the local
// database, the converter's messages and the import settings.

#include "engine/CNCConfig.h"
#include "kabrin/PathMap.h"
#include "mfcgui/MessageBox.h"
#include "recorddb/ClientDatabase.h"
#include "recorddb/SmartByteRecordList.h"
#include "workstation/recordsearch/Folders.h"
#include "workstation/recordsearch/ImportSettingsDlg.h"
#include "workstation/recordsearch/RecordSearchStrings.h"
#include "workstation/recordsearch/RetrieveOrdersView.h"
#include "workstation/services/DbConverter.h"
#include "workstation/services/PathHelpers.h"
#include "workstation/services/WaitCursor.h"
#include "workstation/ui/MsgBoxDlg.h"
#include "workstation/ui/ShowMessageBox.h"
#include "workstation/windowservices/Prompts.h"

using namespace recordsearch;

// Brings a transfer file into the local record database and shows its records as the search
// result. OnImport lets the operator pick the file and ImportFile does the work: read, insert,
// show, remember the folder, archive. ReportConverterError shows what the converter complains
// about and tells ImportFile whether to go on. The picked path is passed on as a local path
// throughout, so a backslash in a file name is not read as a separator. OnImportSettings runs the
// settings dialog and replaces the proxy when the local database folder has changed.
void CRetrieveOrdersView::OnImport() {
  if (!MayRun()) return;
  const BusyScope busy(*this);
  if (proxy_->GetLocalDatabase() == nullptr) {
    ShowMessageBox(this, IDS_NO_DATA_SERVICE, IDS_DATABASE_ERROR, MB_OK | MB_ICONERROR);
    return;
  }
  CString folder = CCNCConfig::GetReference().GetImportFolder();
  if (folder.empty()) folder = kDefaultImportFolder;
  // A folder stored from a picked file stands as it is; a default or older
  // setting is the system's form.
  const CString path = GetPathName(LoadRecordSearchString(IDS_IMPORT_FILTER).c_str(),
                                   LoadRecordSearchString(IDS_IMPORT_TITLE).c_str(), folder.c_str(), false,
                                   kabrin::StoredPathForm(folder));
  if (!path.empty()) ImportFile(path);
}

void CRetrieveOrdersView::ImportFile(const CString& path) {
  if (proxy_ == nullptr || proxy_->GetLocalDatabase() == nullptr) return;
  const CWaitCursor wait;
  ClearResults();
  CDbConverter converter;
  std::unique_ptr<CSmartByteRecordList> records(converter.ReadTransferFile(path.c_str(), kabrin::PathForm::kLocal));
  // A file that could not be read ends the import here, with the old results already cleared, the
  // import folder setting unchanged and the file where it was.
  if (!ReportConverterError(converter, path, false)) return;
  if (records != nullptr) {
    converter.InsertCustomers(*records, proxy_->GetLocalDatabase());
    // The result is ignored on purpose: after insertion an error is only information, and the
    // import goes on.
    ReportConverterError(converter, path, true);
  }
  // Ownership of the list is given up here, so the insertion above has to come first.
  proxy_->BuildReports(records.release());
  TakeProxyLists();
  RebuildTree();

  CCNCConfig& record = CCNCConfig::GetReference();
  // The folder is remembered before the archive question, so it is kept even when the answer is
  // No.
  record.SetImportFolder(kabrin::LocalFolderOf(path).c_str());
  if (record.GetArchiveImports() == 0) {
    CMsgBoxDlg question(this, IDS_ARCHIVE_THE_FILE, path, IDI_QUESTION);
    if (question.DoModal() == IDNO) return;
  }
  converter.MoveToArchive(path.c_str(), record.GetArchiveFolder(), kabrin::PathForm::kLocal);
}

// Returns whether the import may go on: true without an error or after insertion, false for an
// error while reading.
bool CRetrieveOrdersView::ReportConverterError(const CDbConverter& converter, const CString& path,
                                               bool afterInsert) {
  if (converter.GetError() == CDbConverter::kNoError) return true;
  CString message, caption;
  converter.GetErrorStrings(message, caption, path.c_str());
  CString text = LoadRecordSearchString(IDS_CONVERTER_ERROR);
  if (!message.empty()) text += "\n\n" + message;
  if (caption.empty()) caption = LoadRecordSearchString(IDS_SYSTEM_ERROR);
  MessageBox(this, text, caption, MB_OK | (afterInsert ? MB_ICONINFORMATION : MB_ICONERROR));
  return afterInsert;
}

void CRetrieveOrdersView::OnImportSettings() {
  if (!local_ || proxy_ == nullptr || proxy_->GetLocalDatabase() == nullptr) return;
  CVelkuFileImportSettingsDlg dialog(this);
  dialog.DoModal();
  // Other events can run while the dialog is open, so the proxy and its database are checked
  // again.
  if (proxy_ == nullptr || proxy_->GetLocalDatabase() == nullptr) return;
  CString folder = CCNCConfig::GetReference().GetLocalDBFolder();
  AppendBackslash(folder);
  // The folder comes from the record, not the dialog, so closing without Apply keeps the proxy. A
  // change of letter case alone, such as "c:\LAB\records\", counts as another folder.
  if (!SameFolder(folder, proxy_->GetLocalDatabase()->GetDirectoryName())) CreateProxy(true);
}
