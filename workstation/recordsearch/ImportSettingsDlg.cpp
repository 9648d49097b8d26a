/*
 * Lets the operator choose the import source, the archive and the local database folder, and
 * whether imports are archived. The controls are filled from the shared configuration when the
 * dialog opens and hold the choices until Apply writes them back. Each accepted change compares
 * the controls with the configuration again, and that alone decides whether Apply is enabled.
 */
#include "workstation/recordsearch/ImportSettingsDlg.h"

#include <QCheckBox>
#include <QLineEdit>

#include "kabrin/PathMap.h"
#include "workstation/recordsearch/Folders.h"
#include "workstation/recordsearch/RecordSearchStrings.h"
#include "workstation/recordsearch/RecordSearchTemplates.h"
#include "workstation/services/PathHelpers.h"
#include "workstation/ui/ShowMessageBox.h"
#include "workstation/windowservices/DialogControls.h"
#include "workstation/windowservices/Prompts.h"

using namespace recordsearch;

CVelkuFileImportSettingsDlg::CVelkuFileImportSettingsDlg(QWidget* parent) : CDialog(IDD, parent) {
  InstallRecordSearchStrings();
  InstallRecordSearchTemplates();
  OnCommand(IDC_BROWSE_SOURCE, [this] { OnBrowseSource(); });
  OnCommand(IDC_BROWSE_ARCHIVE, [this] { OnBrowseArchive(); });
  OnCommand(IDC_BROWSE_LOCAL_DB, [this] { OnBrowseLocalDatabase(); });
  OnCommand(IDC_ALWAYS_ARCHIVE, [this] { OnArchiveToggled(); });
  OnCommand(IDC_APPLY, [this] { OnApply(); });
}

bool CVelkuFileImportSettingsDlg::OnInitDialog() {
  const CCNCConfig& record = CCNCConfig::GetReference();
  // Read-only, so that a folder can be changed only through the browse handlers; typing would
  // bypass their checks.
  for (const UINT id : {IDC_SOURCE_FOLDER, IDC_ARCHIVE_FOLDER, IDC_LOCAL_DB_FOLDER}) {
    if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(id))) edit->setReadOnly(true);
  }
  SetText(*this, IDC_SOURCE_FOLDER, record.GetImportFolder().c_str());
  SetText(*this, IDC_ARCHIVE_FOLDER, record.GetArchiveFolder().c_str());
  SetText(*this, IDC_LOCAL_DB_FOLDER, record.GetLocalDBFolder().c_str());
  SetCheck(*this, IDC_ALWAYS_ARCHIVE, record.GetArchiveImports() != 0 ? 1 : 0);
  if (QWidget* apply = GetDlgItem(IDC_APPLY)) apply->setEnabled(false);
  return true;
}

// Folders are compared by the place they name, not by their spelling, so choosing the same folder
// again, with or without a trailing separator, is no change.
bool CVelkuFileImportSettingsDlg::IsModified(const CCNCConfig& record) {
  if (!SameFolder(GetText(*this, IDC_SOURCE_FOLDER), record.GetImportFolder())) return true;
  if (!SameFolder(GetText(*this, IDC_ARCHIVE_FOLDER), record.GetArchiveFolder())) return true;
  if (!SameFolder(GetText(*this, IDC_LOCAL_DB_FOLDER), record.GetLocalDBFolder())) return true;
  const int checked = IsChecked(*this, IDC_ALWAYS_ARCHIVE) ? 1 : 0;
  return checked != record.GetArchiveImports();
}

void CVelkuFileImportSettingsDlg::UpdateApply() {
  if (QWidget* apply = GetDlgItem(IDC_APPLY)) apply->setEnabled(IsModified(CCNCConfig::GetReference()));
}

void CVelkuFileImportSettingsDlg::OnBrowseSource() {
  BrowseFolder(IDC_SOURCE_FOLDER, IDC_ARCHIVE_FOLDER, IDS_SELECT_SOURCE);
}

void CVelkuFileImportSettingsDlg::OnBrowseArchive() {
  BrowseFolder(IDC_ARCHIVE_FOLDER, IDC_SOURCE_FOLDER, IDS_SELECT_ARCHIVE);
}

// Serves the source and the archive, which must not be the same folder. The other edit is read as
// shown, so a choice not yet applied counts as well.
void CVelkuFileImportSettingsDlg::BrowseFolder(UINT ownEdit, UINT otherEdit, UINT titleId) {
  const CString shown = GetText(*this, ownEdit);
  CString folder = SelectDirectory(shown.c_str(), nullptr, LoadRecordSearchString(titleId).c_str(),
                                   kabrin::StoredPathForm(shown));
  // No folder chosen leaves the edit and the Apply button as they were.
  if (folder.empty()) return;
  AppendBackslash(folder);
  if (SameFolder(folder, GetText(*this, otherEdit))) {
    ShowMessageBox(this, IDS_SAME_FOLDERS, IDS_INVALID_ENTRY, MB_OK | MB_ICONSTOP);
    return;
  }
  SetText(*this, ownEdit, folder.c_str());
  UpdateApply();
}

void CVelkuFileImportSettingsDlg::OnBrowseLocalDatabase() {
  const CString shown = GetText(*this, IDC_LOCAL_DB_FOLDER);
  CString folder = SelectDirectory(shown.c_str(), nullptr, LoadRecordSearchString(IDS_SELECT_LOCAL_DB).c_str(),
                                   kabrin::StoredPathForm(shown));
  if (folder.empty()) return;
  // The record database maps every path it opens, which would read such a
  // folder as another one.
  if (kabrin::StoredPathForm(folder) == kabrin::PathForm::kLocal && folder.find('\\') != CString::npos) {
    ShowMessageBox(this, IDS_NO_DATABASE_THERE, IDS_INVALID_ENTRY, MB_OK | MB_ICONSTOP);
    return;
  }
  // Added only after the check above, which has to see the folder as it was chosen.
  AppendBackslash(folder);
  SetText(*this, IDC_LOCAL_DB_FOLDER, folder.c_str());
  UpdateApply();
}

void CVelkuFileImportSettingsDlg::OnArchiveToggled() { UpdateApply(); }

// Writes all four settings, changed or not, from what the controls show.
void CVelkuFileImportSettingsDlg::OnApply() {
  CCNCConfig& record = CCNCConfig::GetReference();
  record.SetImportSettings(GetText(*this, IDC_SOURCE_FOLDER).c_str(), GetText(*this, IDC_ARCHIVE_FOLDER).c_str(),
                           static_cast<short>(IsChecked(*this, IDC_ALWAYS_ARCHIVE) ? 1 : 0));
  record.SetLocalDBFolder(GetText(*this, IDC_LOCAL_DB_FOLDER).c_str());
  // The controls are now compared with the values just stored, so the button turns off once they
  // agree.
  UpdateApply();
}
