#pragma once
// "Settings for Local Velku Database" (dialog 24017): the three folders of
// the local record database and the transfer-file import, and the switch
// that archives imported files. The folders are read-only edits changed
// only through their "..." buttons; "Apply" (1033) writes all four settings
// to the CNC configuration at once and is enabled exactly while a control
// differs from its setting. The dialog has no OK button: Enter and Escape
// close it without applying and without a question.
//
//   1100 + 1097  "Local Database Source Folder"   LOCAL_DB_FOLDER
//   1098 + 1095  "Transfer Files Source Folder"   IMPORTFOLDER
//   1099 + 1096  "Transfer Files Archive Folder"  ARCHIVEFOLDER
//   1110         "Always Archive Imported File"   ARCHIVEIMPORTS
//
// Decision: folders are compared on their local paths, names exactly
// (Folders.h): a folder that differs from its setting only in letter case
// is a change, and the source and archive folders may not name one folder
// in two spellings.
//
// A folder chosen here is stored as the local path the chooser answers and
// read back as it stands (kabrin::StoredPathForm); the stored defaults and
// older settings are in the system's form and mapped. The local database
// opens its files through the path mapping, which reads a '\' as a
// separator: a chosen local folder whose path holds one is refused
// (IDS_NO_DATABASE_THERE) and the edit keeps its folder.

#include "engine/CNCConfig.h"
#include "mfcgui/Dialog.h"

class CVelkuFileImportSettingsDlg : public CDialog {
  Q_OBJECT

 public:
  static constexpr UINT IDD = 24017;
  static constexpr UINT IDC_APPLY = 1033;
  static constexpr UINT IDC_BROWSE_SOURCE = 1095;
  static constexpr UINT IDC_BROWSE_ARCHIVE = 1096;
  static constexpr UINT IDC_BROWSE_LOCAL_DB = 1097;
  static constexpr UINT IDC_SOURCE_FOLDER = 1098;
  static constexpr UINT IDC_ARCHIVE_FOLDER = 1099;
  static constexpr UINT IDC_LOCAL_DB_FOLDER = 1100;
  static constexpr UINT IDC_ALWAYS_ARCHIVE = 1110;

  explicit CVelkuFileImportSettingsDlg(QWidget* parent = nullptr);

  // Shows the settings of the process-wide record; Apply disabled.
  bool OnInitDialog() override;
  // True when a folder differs from its setting or the check box from
  // ARCHIVEIMPORTS.
  bool IsModified(const CCNCConfig& record);

  void OnBrowseSource();
  void OnBrowseArchive();
  void OnBrowseLocalDatabase();
  void OnArchiveToggled();
  void OnApply();

 protected:
  // Chooses a folder for the own edit; refused when it is the other edit's.
  void BrowseFolder(UINT ownEdit, UINT otherEdit, UINT titleId);

 private:
  void UpdateApply();
};
