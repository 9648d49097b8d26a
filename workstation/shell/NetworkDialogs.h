#pragma once
// The service dialogs behind the About box's gesture.
//
// CPasswordDlg ("Credential Entry"): ends with OK only when the text typed
// is the administrator logon of the application settings (exactly; an
// empty logon, typed or stored, matches nothing), and then logs the
// administrator on. A wrong text leaves it open without a message; only
// Cancel leaves it.
//
// CConfigDlg ("Network Settings"): the data service's address and port,
// tested with Ping and stored with Apply (also Enter, which does not close
// the dialog); the two switches of the CNC configuration, written at once
// on each click; a button that forgets the remembered message answers. Apply
// is enabled exactly while the fields differ from the stored values (the
// address exactly, the port as a number, so 00080 is 80). Apply refuses an
// address that is not four dotted numbers 0..255 and a port outside
// 1..65535 (all the transport takes), with the caption "Invalid Entry".
// Closing with unapplied fields asks first.

#include "mfcgui/Dialog.h"

class CApplicationSettings;

class CPasswordDlg : public CDialog {
  Q_OBJECT

 public:
  explicit CPasswordDlg(QWidget* parent);
  void OnOK() override;
};

class CConfigDlg : public CDialog {
  Q_OBJECT

 public:
  explicit CConfigDlg(QWidget* parent);

  bool OnInitDialog() override;
  void LoadFields();
  void ShowHostInfo();
  bool IsServerChanged(const CApplicationSettings& settings) const;
  void OnServerFieldChanged();
  void OnApply();
  void OnOK() override { OnApply(); }
  void OnCancel() override;
  void OnPingDb();

  // A switch was written to the CNC configuration.
  bool SettingsChanged() const { return settingsChanged_; }

  // The checks of Apply: a dotted IPv4 address, a port 1..65535 (leading
  // zeros and surrounding blanks allowed).
  static bool IsDottedAddress(const CString& text);
  static bool ParsePort(const CString& text, unsigned& port);

 private:
  void OnSwitch(UINT controlId);

  bool settingsChanged_ = false;
};
