// The printing options dialog: its template, loading, change tests, saving
// and the test print.

#include "workstation/printing/PrintingOptionsDlg.h"

#include <QFrame>
#include <QLineEdit>
#include <QResizeEvent>

#include "configdb/ApplicationSettings.h"
#include "engine/CNCConfig.h"
#include "mfc/StringFormat.h"
#include "mfcgui/DialogUnits.h"
#include "mfcgui/MessageBox.h"
#include "mfcgui/QtGeometry.h"
#include "mfcgui/QtText.h"
#include "mfcgui/StringTable.h"
#include "mfcgui/Window.h"
#include "workstation/printing/AltPrinter.h"
#include "workstation/printing/ComboHelpers.h"
#include "workstation/printing/DrawStatic.h"
#include "workstation/ui/ControlHelpers.h"
#include "workstation/ui/ShowMessageBox.h"
#include "workstation/windowservices/DialogControls.h"
#include "workstation/windowservices/EnumPrinters.h"
#include "workstation/windowservices/FormHelpers.h"

namespace {

using Dlg = CPrintingOptionsDlg;

// Shared by the fixed captions, which are not looked up one by one. A control that the code
// reaches through GetDlgItem needs an id of its own.
constexpr UINT kNoId = 0xFFFF;
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kEdit = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kList = kButton;  // a drop-down list, cy its closed height

// Numbers are x, y, width and height in dialog units. The rows leave y 50 to 140 and 200 to 331
// free for the previews and separators that OnInitDialog adds, so moving a row there would cover
// them.
constexpr DialogItemTemplate kItems[] = {
    {"STATIC", kNoId, "Report Printing", 7, 7, 150, 9, kChild},
    {"STATIC", kNoId, "Report Printer Selection:", 14, 22, 90, 9, kChild},
    {"COMBOBOX", Dlg::IDC_REPORT_PRINTER, "", 108, 20, 200, 12, kList},
    {"STATIC", kNoId, "Report Font Size", 14, 40, 60, 9, kChild},
    {"COMBOBOX", Dlg::IDC_REPORT_FONT_SIZE, "", 78, 38, 40, 12, kList},
    {"STATIC", kNoId, "Barcode Font Size", 130, 40, 64, 9, kChild},
    {"COMBOBOX", Dlg::IDC_BARCODE_FONT_SIZE, "", 198, 38, 40, 12, kList},
    {"STATIC", kNoId, "Label Printing", 7, 140, 150, 9, kChild},
    {"STATIC", kNoId, "Label Priner Selection:", 14, 155, 90, 9, kChild},
    {"COMBOBOX", Dlg::IDC_LABEL_PRINTER, "", 108, 153, 195, 12, kList},
    {"STATIC", kNoId, "Horizontal Spacing", 14, 173, 66, 9, kChild},
    {"EDIT", Dlg::IDC_GAP_HORZ, "", 84, 171, 44, 12, kEdit},
    {"STATIC", kNoId, "mm", 131, 173, 12, 9, kChild},
    {"STATIC", kNoId, "Vertical Spacing", 160, 173, 60, 9, kChild},
    {"EDIT", Dlg::IDC_GAP_VERT, "", 224, 171, 44, 12, kEdit},
    {"STATIC", kNoId, "mm", 271, 173, 12, 9, kChild},
    {"STATIC", kNoId, "Label Width", 14, 190, 66, 9, kChild},
    {"EDIT", Dlg::IDC_LABEL_WIDTH, "", 84, 188, 44, 12, kEdit},
    {"STATIC", kNoId, "mm", 131, 190, 12, 9, kChild},
    {"STATIC", kNoId, "Label Height", 160, 190, 60, 9, kChild},
    {"EDIT", Dlg::IDC_LABEL_HEIGHT, "", 224, 188, 44, 12, kEdit},
    {"STATIC", kNoId, "mm", 271, 190, 12, 9, kChild},
    {"BUTTON", Dlg::IDC_PRINT_TEST, "Print Test", 330, 171, 74, 14, kButton},
    {"BUTTON", Dlg::IDC_SAVE, "Save Changes", 175, 331, 60, 14, kButton | BS_DEFPUSHBUTTON},
};
constexpr DialogTemplate kTemplates[] = {
    {Dlg::IDD, "Printing Options", DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 411,
     351, "MS Shell Dlg", 8, kItems},
};
const CDialogTemplateRegistration templates(kTemplates);

// The previews and the separator lines, made in code (dialog units).
constexpr CRect kReportPreview(7, 56, 404, 126);
// The corners are left, top, right and bottom, so this line is 2 units high. The right edge of 404
// in a dialog 411 wide leaves the same margin of 7 as on the left.
constexpr CRect kReportSeparator(7, 132, 404, 134);
constexpr CRect kLabelPreview(7, 208, 404, 318);
constexpr CRect kLabelSeparator(7, 324, 404, 326);

constexpr UINT kFailed = 179;
constexpr UINT kNotSavedCloseAnyway = 61243;
constexpr UINT kConfiguration = 61244;
constexpr UINT kErrorUpdatingSettings = 61249;
constexpr UINT kDatabaseError = 61250;
constexpr UINT kPrintLabels = 61263;
constexpr UINT kInvalidEntry = 61282;
constexpr StringTableEntry kStrings[] = {
    {kFailed, "Failed"},
    {kNotSavedCloseAnyway, "Settings have not been saved ... close anyway?"},
    {kConfiguration, "Configuration"},
    {kErrorUpdatingSettings, "Error updating Settings"},
    {kDatabaseError, "Database Error"},
    {kPrintLabels, "Print Labels"},
    {kInvalidEntry, "Invalid Entry"},
};
const CStringTableRegistration strings(kStrings);

// These texts have no string table id, so the calls pass them as CString where other messages pass
// a number.
constexpr const char* kSelectValidPrinter = "Select a valid Printer";
constexpr const char* kNoPrinterAccess = "Error creating access to selected printer";
constexpr const char* kPrintRequestSent = "Printing request sent successfully";
constexpr const char* kPrintingError = "Printing error has occurred ... be sure a printer is available";

// Four decimals are shown, so 50.8 appears as 50.8000. The minimum width of 3 has no effect, as
// such a text has at least six characters.
constexpr const char* kLabelFieldFormat = "%3.4f";
// Both limits are list entries: 16 to 148 gives 133 report sizes and 36 to 200 gives 165 barcode
// sizes.
constexpr int kSmallestReportFont = 16, kLargestReportFont = 148;
constexpr int kSmallestBarcodeFont = 36, kLargestBarcodeFont = 200;

// The label fields and the settings they show.
struct LabelField {
  UINT id;
  // Member pointers let one table drive loading, the change test and saving, so a row added to
  // kLabelFields takes part in all three. Its id must be that of an edit control in the template.
  float (CCNCConfig::*get)() const;
  void (CCNCConfig::*set)(float);
};
constexpr LabelField kLabelFields[] = {
    {Dlg::IDC_GAP_VERT, &CCNCConfig::GetLabelGapVert, &CCNCConfig::SetLabelGapVert},
    {Dlg::IDC_GAP_HORZ, &CCNCConfig::GetLabelGapHorz, &CCNCConfig::SetLabelGapHorz},
    {Dlg::IDC_LABEL_WIDTH, &CCNCConfig::GetLabelWidth, &CCNCConfig::SetLabelWidth},
    {Dlg::IDC_LABEL_HEIGHT, &CCNCConfig::GetLabelHeight, &CCNCConfig::SetLabelHeight},
};

// The printer labels go to now: the stored one, or the default printer when
// none is stored or it has gone (empty without any printer).
CString LabelPrinterInUse() { return CLabelPrinter().GetPrinterName(); }

}  // namespace

CPrintingOptionsDlg::CPrintingOptionsDlg(QWidget* parent) : CDialog(IDD, parent) {}

CPrintingOptionsDlg::~CPrintingOptionsDlg() = default;

// The cast result is used unchecked: the id must belong to a combo box, and the controls must
// already exist.
QComboBox& CPrintingOptionsDlg::Combo(UINT id) const { return *qobject_cast<QComboBox*>(GetDlgItem(id)); }

// Works in a fixed order: create the controls made in code, connect the signals, fill the lists,
// show the stored values, then work out the button states and the layout. The later steps read
// what the earlier ones put into the controls.
bool CPrintingOptionsDlg::OnInitDialog() {
  // QLineEdit::textChanged also fires when code sets the text. Without this flag, filling the
  // first label field would run the change tests on a half-filled dialog.
  m_bLoading = true;
  const CDialogUnits units(DialogTemplateFont(*GetDialogTemplate()));
  // The id makes the control reachable through GetDlgItem, which OnSize relies on. The explicit
  // show matters because Qt does not show a child added to a parent that is already visible.
  const auto place = [&](QWidget* control, UINT id, const CRect& rect) {
    SetControlId(*control, id);
    control->setGeometry(ToQRect(units.ToPixels(rect)));
    control->show();
  };
  // The dialog is the Qt parent and deletes the preview, so the pointer kept here is not an owner.
  m_pReportPreview = new CDrawReportStatic(this);
  place(m_pReportPreview, IDC_REPORT_PREVIEW, kReportPreview);
  m_pLabelPreview = new CDrawLabelStatic(this);
  place(m_pLabelPreview, IDC_LABEL_PREVIEW, kLabelPreview);
  for (const auto& [id, rect] : {std::pair{IDC_REPORT_SEPARATOR, kReportSeparator},
                                 std::pair{IDC_LABEL_SEPARATOR, kLabelSeparator}}) {
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    place(line, id, rect);
  }
  for (const UINT id : {IDC_REPORT_PRINTER, IDC_REPORT_FONT_SIZE, IDC_BARCODE_FONT_SIZE, IDC_LABEL_PRINTER}) {
    // The activated signal comes only from a choice by the user, not from setCurrentIndex, so
    // selecting the stored values below does not trigger it. The id is captured by value because
    // the loop variable ends with its pass.
    connect(&Combo(id), &QComboBox::activated, this, [this, id] { OnSelectionChanged(id); });
  }
  for (const LabelField& field : kLabelFields) {
    auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(field.id));
    const UINT id = field.id;
    connect(edit, &QLineEdit::textChanged, this, [this, id] { OnEditChanged(id); });
  }

  // The printers, the label list with an empty entry first.
  QComboBox& reportPrinters = Combo(IDC_REPORT_PRINTER);
  QComboBox& labelPrinters = Combo(IDC_LABEL_PRINTER);
  reportPrinters.clear();
  labelPrinters.clear();
  // This blank entry takes index 0, so a printer sits one place later here than in the report
  // list. Saving with it chosen is refused with a message.
  labelPrinters.addItem(QString());
  const CEnumPrinters printers;
  for (int i = 0; i < printers.GetPrinterCount(); ++i) {
    const QString name = ToQString(printers.GetPrinterName(i));
    if (name.isEmpty()) continue;
    reportPrinters.addItem(name);
    labelPrinters.addItem(name);
  }
  // Qt makes the first item added to an empty list current. Resetting to -1 keeps that printer
  // from looking like the stored choice when no stored one is found.
  reportPrinters.setCurrentIndex(-1);
  labelPrinters.setCurrentIndex(-1);

  // The font sizes.
  for (int size = kSmallestReportFont; size <= kLargestReportFont; ++size) {
    AddComboNumber(Combo(IDC_REPORT_FONT_SIZE), size, "%d");
  }
  for (int size = kSmallestBarcodeFont; size <= kLargestBarcodeFont; ++size) {
    AddComboNumber(Combo(IDC_BARCODE_FONT_SIZE), size, "%d");
  }
  const CCNCConfig& config = CCNCConfig::GetReference();
  // The entry is found by its text, so the number must be formatted the same way as when the list
  // was filled.
  SelectComboString(Combo(IDC_REPORT_FONT_SIZE), mfc::FormatString("%d", config.GetPrintFontSize()));
  // The preview takes the size from the configuration and not from the list, as the selection made
  // above does not reach OnSelectionChanged.
  m_pReportPreview->SetReportFontSize(config.GetPrintFontSize());
  SelectComboString(Combo(IDC_BARCODE_FONT_SIZE), mfc::FormatString("%d", config.GetBarcodeFontSize()));
  m_pReportPreview->SetBarcodeFontSize(config.GetBarcodeFontSize());

  // The report printer (the default printer is stored when none was).
  const CReportPrinter reportPrinter;
  if (!reportPrinter.GetPrinterName().empty()) SelectComboString(reportPrinters, reportPrinter.GetPrinterName());

  for (const LabelField& field : kLabelFields) {
    SetDlgItemFloat(*this, field.id, (config.*field.get)(), kLabelFieldFormat);
  }

  const CLabelPrinter labelPrinter;
  // Kept in a member because EnablePrintTest reads it after each edit. It is refreshed only here
  // and at the end of OnSaveChanges.
  m_bLabelPrinterValid = labelPrinter.IsValid();
  if (m_bLabelPrinterValid) SelectComboString(labelPrinters, labelPrinter.GetPrinterName());
  // Cleared only after the last field is filled. The button states are then computed once from the
  // complete dialog.
  m_bLoading = false;
  EnableSave();
  EnablePrintTest();
  // Resize events that came before the previews existed were ignored by OnSize, so the layout is
  // brought up to date here.
  OnSize(width());
  return true;
}

// Compares with the stored values on each call and keeps no changed flag, so typing a stored value
// back in makes the dialog unmodified again. It is separate from IsModified because font sizes and
// the report printer must not block the test print.
bool CPrintingOptionsDlg::IsLabelModified() {
  for (const LabelField& field : kLabelFields) {
    if (IsFloatTextChanged(GetText(*this, field.id).c_str(), (CCNCConfig::GetReference().*field.get)())) return true;
  }
  return ComboSelectionDiffers(Combo(IDC_LABEL_PRINTER), LabelPrinterInUse());
}

bool CPrintingOptionsDlg::IsModified() {
  if (IsLabelModified()) return true;
  const CCNCConfig& config = CCNCConfig::GetReference();
  if (GetComboValue(Combo(IDC_REPORT_FONT_SIZE)) != config.GetPrintFontSize()) return true;
  if (GetComboValue(Combo(IDC_BARCODE_FONT_SIZE)) != config.GetBarcodeFontSize()) return true;
  return ComboSelectionDiffers(Combo(IDC_REPORT_PRINTER), CReportPrinter().GetPrinterName());
}

void CPrintingOptionsDlg::EnableSave() { GetDlgItem(IDC_SAVE)->setEnabled(IsModified()); }

// The test page goes out with the stored settings, so it is offered only while the label part of
// the dialog shows those same settings.
void CPrintingOptionsDlg::EnablePrintTest() {
  GetDlgItem(IDC_PRINT_TEST)->setEnabled(m_bLabelPrinterValid && !IsLabelModified());
}

// A new font size reaches the report preview at once, before it is saved. The report printer has
// no case of its own and only updates the Save button.
void CPrintingOptionsDlg::OnSelectionChanged(UINT id) {
  if (m_bLoading) return;
  switch (id) {
    case IDC_REPORT_FONT_SIZE:
      m_pReportPreview->SetReportFontSize(GetComboValue(Combo(id)));
      break;
    case IDC_BARCODE_FONT_SIZE:
      m_pReportPreview->SetBarcodeFontSize(GetComboValue(Combo(id)));
      break;
    case IDC_LABEL_PRINTER:
      if (Combo(id).currentIndex() < 0) return;
      EnablePrintTest();
      break;
    default:
      break;
  }
  EnableSave();
}

// The label fields count for both buttons, so one edit can enable Save and disable Print Test
// together.
void CPrintingOptionsDlg::OnEditChanged(UINT /*id*/) {
  if (m_bLoading) return;
  EnableSave();
  EnablePrintTest();
}

void CPrintingOptionsDlg::OnButtonClicked(UINT id) {
  if (id == IDC_SAVE) {
    OnSaveChanges();
  } else if (id == IDC_PRINT_TEST) {
    OnPrintTest();
  } else {
    CDialog::OnButtonClicked(id);
  }
}

void CPrintingOptionsDlg::OnCancel() {
  // The change test comes first, so an unmodified dialog closes without a question. Yes needs no
  // undo, since the configuration is written only in OnSaveChanges.
  if (IsModified() && ShowMessageBox(this, kNotSavedCloseAnyway, kConfiguration, MB_YESNO | MB_ICONQUESTION) == IDNO) {
    return;
  }
  CDialog::OnCancel();
}

// Writes to two separate stores, the application settings and then the CNC configuration. A
// problem with the label printer is reported but does not stop the rest from being saved.
void CPrintingOptionsDlg::OnSaveChanges() {
  // The label printer, stored in the application settings when the choice
  // is not where labels go already.
  CApplicationSettings& settings = CApplicationSettings::GetReference();
  CString chosen;
  // Choosing the printer already in use stores nothing. If none is stored and labels go to default
  // printer A, picking A leaves the setting empty and labels still follow the default.
  if (GetComboSelection(&Combo(IDC_LABEL_PRINTER), chosen) >= 0 && chosen != LabelPrinterInUse()) {
    // Must be read before SetLabelPrinterName replaces it, as the failure branch puts it back.
    const CString before = settings.GetLabelPrinterName();
    if (chosen.empty()) {
      ShowMessageBox(this, CString(kSelectValidPrinter), kInvalidEntry, MB_ICONERROR);
    } else if (!settings.SetLabelPrinterName(chosen.c_str()) || !settings.SaveBounds()) {
      // What could not be stored is not kept either.
      settings.SetLabelPrinterName(before.c_str());
      ShowMessageBox(this, kErrorUpdatingSettings, kFailed, MB_ICONERROR);
    } else if (!CLabelPrinter(chosen.c_str()).IsValid()) {
      // The name is already stored at this point and stays stored; this branch only reports that
      // the printer could not be reached.
      ShowMessageBox(this, CString(kNoPrinterAccess), kFailed, MB_ICONERROR);
    }
    // Runs after success and failure alike, so a refused choice is replaced in the list by the
    // printer labels really go to.
    SelectComboString(Combo(IDC_LABEL_PRINTER), LabelPrinterInUse());
  }

  // The rest, in the CNC configuration.
  CCNCConfig& config = CCNCConfig::GetReference();
  CString text;
  // A size that matches no list item leaves nothing selected: the stored one stays.
  if (GetComboSelection(&Combo(IDC_REPORT_FONT_SIZE), text) >= 0) {
    // The list ends at 148, and the barcode list at 200, so the cast to short loses nothing.
    config.SetPrintFontSize(static_cast<short>(GetComboValue(Combo(IDC_REPORT_FONT_SIZE))));
  }
  if (GetComboSelection(&Combo(IDC_BARCODE_FONT_SIZE), text) >= 0) {
    config.SetBarcodeFontSize(static_cast<short>(GetComboValue(Combo(IDC_BARCODE_FONT_SIZE))));
  }
  for (const LabelField& field : kLabelFields) {
    (config.*field.set)(static_cast<float>(mfc::ParseLeadingDouble(GetText(*this, field.id).c_str())));
  }
  if (GetComboSelection(&Combo(IDC_REPORT_PRINTER), text) >= 0) config.SetReportPrinter(text.c_str());
  if (!config.Save()) ShowMessageBox(this, kErrorUpdatingSettings, kDatabaseError, MB_ICONERROR);

  // Must follow the writes above, because the test compares the controls with the values just set.
  EnableSave();
  // The label preview does not follow the edits while typing. Dropping its bitmap and asking for a
  // repaint makes it draw again after the save.
  m_pLabelPreview->ReleaseBitmap();
  m_pLabelPreview->update();
  // A save may have changed the label printer, so its state is checked again before
  // EnablePrintTest uses it.
  m_bLabelPrinterValid = CLabelPrinter().IsValid();
  EnablePrintTest();
}

void CPrintingOptionsDlg::OnPrintTest() {
  // Built without a name, so it takes the label printer in use and not the list selection.
  // EnablePrintTest keeps the two the same while the button is enabled.
  CLabelPrinter printer;
  if (printer.PrintTestPage()) {
    ShowMessageBox(this, CString(kPrintRequestSent), kPrintLabels, MB_ICONINFORMATION);
    return;
  }
  const CString error = printer.GetErrorText();
  // The printer's own error text is preferred; the general message appears only when that text is
  // empty.
  ShowMessageBox(this, error.empty() ? CString(kPrintingError) : error, kPrintLabels, MB_ICONINFORMATION);
}

void CPrintingOptionsDlg::resizeEvent(QResizeEvent* event) {
  CDialog::resizeEvent(event);
  // The width comes from the event and is handed on, so OnSize works the same for a resize and for
  // the direct call in OnInitDialog.
  OnSize(event->size().width());
}

void CPrintingOptionsDlg::OnSize(int width) {
  if (m_pReportPreview == nullptr) return;  // before the controls exist
  // The report printer list, the font size lists and the edits are not in this set and keep their
  // template widths.
  for (const UINT id : {IDC_LABEL_PREVIEW, IDC_REPORT_PREVIEW, IDC_LABEL_PRINTER, IDC_REPORT_SEPARATOR,
                        IDC_LABEL_SEPARATOR}) {
    StretchControlWidth(*this, *GetDlgItem(id), width);
  }
  // The bitmaps were made for the old width, so both are dropped after the controls have been
  // stretched.
  m_pLabelPreview->ReleaseBitmap();
  m_pReportPreview->ReleaseBitmap();
  CenterControlHorizontally(*this, *GetDlgItem(IDC_SAVE), width);
}
