// The About box and its variant.

#include "workstation/shell/AboutDlg.h"

#include <QMouseEvent>

#include "configdb/ApplicationSettings.h"
#include "engine/CNCConfig.h"
#include "mfcgui/MessageBox.h"
#include "mfcgui/StringTable.h"
#include "workstation/shell/MainFrame.h"
#include "workstation/shell/ShellResources.h"
#include "workstation/shell/TessaranApp.h"
#include "workstation/windowservices/DialogControls.h"

using namespace shell;

CAboutDlg::CAboutDlg(QWidget* parent, UINT templateId) : CDialog(templateId, parent) {
  // Registered in the base constructor, so the admin box answers the same button from its own
  // template.
  OnCommand(IDC_CLEAR_DO_NOT_SHOW, [] { CCNCConfig::GetReference().ClearDoNotShowList(); });
}

bool CAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const CString information = CStringTable::Load(IDS_BOUNDARY_MAPS) + ":  " + CCNCConfig::GetReference().GetBMFolder() +
                              "\r\n" + CStringTable::Load(IDS_CONFIGURATION) + ":  " +
                              CApplicationSettings::GetReference().GetConfigDirectory();
  SetText(*this, IDC_INFORMATION, information.c_str());
  return true;
}

// Right double clicks count while the pointer is over the version control; a left double click
// that reaches the box then closes it with IDOK once the count equals kGestureCount exactly.
// Nothing here resets the count.
void CAboutDlg::mouseDoubleClickEvent(QMouseEvent* event) {
  const QWidget* under = childAt(event->position().toPoint());
  if (event->button() == Qt::RightButton) {
    if (under != nullptr && under == GetDlgItem(IDC_VERSION)) ++rightDoubleClicks_;
  } else if (event->button() == Qt::LeftButton && rightDoubleClicks_ == kGestureCount) {
    EndDialog(static_cast<int>(IDOK));
  }
  event->accept();
}

CAdminAboutDlg::CAdminAboutDlg(QWidget* parent) : CAboutDlg(parent, IDD_ADMIN_ABOUTBOX) {
  OnCommand(IDC_LOCAL_DB, [this] { OnLocalDb(); });
}

bool CAdminAboutDlg::OnInitDialog() {
  CAboutDlg::OnInitDialog();
  if (QWidget* box = GetDlgItem(IDC_LOCAL_DB)) box->show();
  SetCheck(*this, IDC_LOCAL_DB, CCNCConfig::GetReference().GetUseLocalDatabase() ? 1 : 0);
  return true;
}

void CAdminAboutDlg::OnLocalDb() {
  CCNCConfig& config = CCNCConfig::GetReference();
  const bool checked = IsChecked(*this, IDC_LOCAL_DB);
  // Without a change nothing is written to the configuration.
  if (checked == config.GetUseLocalDatabase()) return;
  config.SetUseLocalDatabase(checked);
  config.Save();
}

bool CAdminAboutDlg::RunAndRestart(QWidget* parent) {
  // A click on the check box is saved at once, so the setting can have changed however the box was
  // left. The value from before is needed to notice that.
  const bool before = CCNCConfig::GetReference().GetUseLocalDatabase();
  CAdminAboutDlg box(parent);
  const int result = box.DoModal();
  // IDOK restarts even with the setting unchanged; ticking, unticking and then cancelling does
  // not.
  if (result != static_cast<int>(IDOK) && CCNCConfig::GetReference().GetUseLocalDatabase() == before) return false;
  MessageBox(parent, "Reconfiguration has occurred ... Application will restart.", "Restart", MB_ICONINFORMATION);
  CTessaranApp* app = CTessaranApp::Get();
  // The frame is closed only after the restart succeeded; on failure this one stays open.
  if (app == nullptr || !app->Restart()) return false;
  if (CMainFrame* frame = app->GetMainFrame()) frame->close();
  return true;
}
