// The password prompt and the network settings.

#include "workstation/shell/NetworkDialogs.h"

#include <arpa/inet.h>

#include <QLineEdit>
#include <cstdlib>

#include "configdb/ApplicationSettings.h"
#include "engine/CNCConfig.h"
#include "mfc/AsciiText.h"
#include "mfc/StringFormat.h"
#include "morvell/ScaleFactorTable.h"
#include "mfcgui/StringTable.h"
#include "netclient/StatusTasks.h"
#include "workstation/services/RemoteTaskExecutorMC.h"
#include "workstation/services/UiHelpers.h"
#include "workstation/shell/ShellResources.h"
#include "workstation/ui/ShowMessageBox.h"
#include "workstation/windowservices/DialogControls.h"

using namespace shell;

namespace {

constexpr const char* kTextBadAddress =
    "The Database IP Address must be four numbers from 0 to 255 separated by dots, for example 192.168.1.20.";
// ParsePort and IsDottedAddress hold the limits these two texts describe, so a change to either
// check has to be repeated in its text.
constexpr const char* kTextBadPort = "The Db Port must be a number from 1 to 65535.";

}  // namespace

CPasswordDlg::CPasswordDlg(QWidget* parent) : CDialog(IDD_PASSWORD, parent) {}

// A mismatch returns before EndDialog, which keeps the dialog open. The flag is set before the
// dialog ends, so code that goes on after an OK result already finds the administrator logged on.
void CPasswordDlg::OnOK() {
  CApplicationSettings& settings = CApplicationSettings::GetReference();
  if (!settings.MatchesAdminLogon(GetText(*this, IDC_PASSWORD))) return;
  settings.SetAdminLoggedOn(true);
  EndDialog(static_cast<int>(IDOK));
}

CConfigDlg::CConfigDlg(QWidget* parent) : CDialog(IDD_NETWORK_SETTINGS, parent) {
  OnCommand(IDC_APPLY, [this] { OnApply(); });
  OnCommand(IDC_PING_DB, [this] { OnPingDb(); });
  // Takes effect at once, without Apply, and leaves settingsChanged_ alone.
  OnCommand(IDC_CLEAR_DO_NOT_SHOW, [] { CCNCConfig::GetReference().ClearDoNotShowList(); });
  OnCommand(IDC_LOCAL_DB, [this] { OnSwitch(IDC_LOCAL_DB); });
  OnCommand(IDC_ZERO_OFFSETS, [this] { OnSwitch(IDC_ZERO_OFFSETS); });
}

bool CConfigDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (const UINT field : {IDC_SERVER_ADDRESS, IDC_SERVER_PORT}) {
    if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(field))) {
      // Unlike textEdited, textChanged also reports texts set by code, so filling the fields can
      // set off this check too.
      connect(edit, &QLineEdit::textChanged, this, [this] { OnServerFieldChanged(); });
    }
  }
  LoadFields();
  ShowHostInfo();
  return true;
}

void CConfigDlg::LoadFields() {
  const CApplicationSettings& settings = CApplicationSettings::GetReference();
  const CCNCConfig& config = CCNCConfig::GetReference();
  SetText(*this, IDC_SERVER_ADDRESS, settings.RetrieveServerAddress().c_str());
  SetText(*this, IDC_SERVER_PORT, mfc::FormatString("%u", settings.RetrieveServerPortNum()).c_str());
  SetText(*this, IDC_PING_RESULT, "");
  SetCheck(*this, IDC_LOCAL_DB, config.GetUseLocalDatabase() ? 1 : 0);
  SetCheck(*this, IDC_ZERO_OFFSETS, config.GetUseZeroOffsets() ? 1 : 0);
  // Has to come last: while the fields are being filled, OnServerFieldChanged may have enabled the
  // button. With the address in and the port still empty, the port reads as 0 and counts as
  // changed.
  if (QWidget* apply = GetDlgItem(IDC_APPLY)) apply->setEnabled(false);
}

void CConfigDlg::ShowHostInfo() {
  // One version pair fills both places, so 2.2 gives "Winsock 2.2 Requested (2.2 supported)". The
  // status and description follow on the second line and the database directory on the third.
  const corvane::SocketStartupRecord& sockets = *GetSocketStartupData();
  const CString text =
      mfc::FormatString("Winsock %d.%d Requested (%d.%d supported)\n%s %s", sockets.versionMajor, sockets.versionMinor,
                        sockets.versionMajor, sockets.versionMinor, sockets.statusText.c_str(),
                        sockets.description.c_str()) +
      "\n" + CScaleFactorTable::GetRef().GetDatabaseDirectory();
  SetText(*this, IDC_INFORMATION, text.c_str());
}

bool CConfigDlg::IsServerChanged(const CApplicationSettings& settings) const {
  // The cast lets a const check hand the dialog to GetText; the fields are only read.
  auto& self = const_cast<CConfigDlg&>(*this);
  if (GetText(self, IDC_SERVER_ADDRESS) != settings.RetrieveServerAddress()) return true;
  // atoi turns an empty field into 0, which differs from every port that Apply can store.
  return static_cast<unsigned>(std::atoi(GetText(self, IDC_SERVER_PORT).c_str())) != settings.RetrieveServerPortNum();
}

void CConfigDlg::OnServerFieldChanged() {
  if (QWidget* apply = GetDlgItem(IDC_APPLY)) apply->setEnabled(IsServerChanged(CApplicationSettings::GetReference()));
}

bool CConfigDlg::IsDottedAddress(const CString& text) {
  in_addr address{};
  // inet_pton returns 1 only for a complete address. Short forms such as "10.1" are refused, and
  // so are blanks around the address, since nothing is trimmed here.
  return inet_pton(AF_INET, text.c_str(), &address) == 1;
}

// Works on the trimmed text digit by digit, so a sign, a decimal point or a blank inside fails. "
// 00080 " becomes 0, 0, 0, 8, 80 and is accepted as 80. On failure port keeps its earlier value.
bool CConfigDlg::ParsePort(const CString& text, unsigned& port) {
  const CString digits = mfc::Trim(text);
  // The length is limited before the loop: ten digits cannot wrap a 64-bit value, so the range
  // check below sees the true number.
  if (digits.empty() || digits.size() > 10) return false;
  unsigned long value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned long>(c - '0');
  }
  if (value < 1 || value > 65535) return false;
  port = static_cast<unsigned>(value);
  return true;
}

void CConfigDlg::OnApply() {
  CApplicationSettings& settings = CApplicationSettings::GetReference();
  // Enter arrives here through OnOK even while the Apply button is disabled, so the comparison is
  // repeated.
  if (!IsServerChanged(settings)) return;
  const CString address = GetText(*this, IDC_SERVER_ADDRESS);
  unsigned port = 0;
  // Both fields are checked before either setter runs, so a refused port does not leave a new
  // address in the settings.
  if (!IsDottedAddress(address)) {
    ShowMessageBox(this, CString(kTextBadAddress), IDS_INVALID_ENTRY, MB_ICONERROR);
    return;
  }
  if (!ParsePort(GetText(*this, IDC_SERVER_PORT), port)) {
    ShowMessageBox(this, CString(kTextBadPort), IDS_INVALID_ENTRY, MB_ICONERROR);
    return;
  }
  // The setter is given the encoded form, whereas IsServerChanged compares RetrieveServerAddress
  // with the plain text of the field.
  settings.SetServerAddress(settings.EncodeString(address.c_str()));
  settings.SetServerPortNum(port);
  if (settings.SaveBounds()) {
    // The state is worked out from the settings again, not simply switched off, so the button
    // follows the same rule as after typing.
    if (QWidget* apply = GetDlgItem(IDC_APPLY)) apply->setEnabled(IsServerChanged(settings));
  } else {
    ShowMessageBox(this, IDS_ERROR_UPDATING_SETTINGS, IDS_DATABASE_ERROR, MB_ICONSTOP);
  }
}

void CConfigDlg::OnCancel() {
  // The comparison comes first, so unchanged fields close without a question. Only the answer No
  // keeps the dialog open.
  if (IsServerChanged(CApplicationSettings::GetReference()) &&
      ShowMessageBox(this, IDS_NOT_SAVED_CLOSE, IDS_CONFIGURATION, MB_YESNO | MB_ICONQUESTION) == IDNO) {
    return;
  }
  CDialog::OnCancel();
}

void CConfigDlg::OnPingDb() {
  SetText(*this, IDC_PING_RESULT, CStringTable::Load(IDS_CONNECTING).c_str());
  // The task is given neither address nor port from the fields, so edits not yet applied are not
  // passed to the ping.
  const CRemoteTaskExecutorMC executor(new CPingTask, nullptr, true);
  SetText(*this, IDC_PING_RESULT, executor.GetResultString().c_str());
}

void CConfigDlg::OnSwitch(UINT controlId) {
  CCNCConfig& config = CCNCConfig::GetReference();
  const bool on = IsChecked(*this, controlId);
  // Any id other than IDC_LOCAL_DB is taken as the zero offsets switch; a third switch would need
  // its own branch.
  if (controlId == IDC_LOCAL_DB) {
    config.SetUseLocalDatabase(on);
  } else {
    config.SetUseZeroOffsets(on);
  }
  config.Save();
  // Never reset, so switching on and off again still reports a change.
  settingsChanged_ = true;
}
