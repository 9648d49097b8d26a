#pragma once
// The "Printing Options" dialog (template 173): the report printer and the
// label printer, the report and barcode font sizes and the label geometry,
// with a preview of a report row and of a sheet of three sample labels, and
// a test print on the label printer.
//
// Nothing is stored until "Save Changes" (button 1), which keeps the dialog
// open; Enter presses it, and the dialog's own OK does nothing. Cancel, the
// close box and Escape close it, asking first while something differs from
// what is stored. Save is enabled exactly while something differs; "Print
// Test" only while the label fields are the stored ones, the label printer
// is the one labels go to and that printer can be reached.
//
// The label printer list shows where labels go: the stored label printer,
// or the default printer (the system's, else the PDF-file printer) when none
// is stored or the stored one has gone. Choosing that printer is no change;
// a printer chosen is stored only when it differs from it.
//
// Stored: REPORTPRINTER, PRINTFONTSIZE, BATCODEFONTSIZE, LABELGAPHORZ,
// LABELGAPVERT, LABELWIDTH and LABELHEIGHT of the CNC configuration, and the
// label printer of the application settings. The label fields show "%3.4f"
// and are read back without the locale (a typed 50.80 is 50.8).
//
// Every message goes through the workstation's message boxes (answered by a
// script in the tests).

#include <QComboBox>

#include "mfc/MfcTypes.h"
#include "mfcgui/Dialog.h"

class CDrawLabelStatic;
class CDrawReportStatic;
class QResizeEvent;

class CPrintingOptionsDlg : public CDialog {
  Q_OBJECT

 public:
  static constexpr UINT IDD = 173;
  static constexpr UINT IDC_SAVE = 1;
  static constexpr UINT IDC_REPORT_FONT_SIZE = 1093;
  static constexpr UINT IDC_BARCODE_FONT_SIZE = 1094;
  static constexpr UINT IDC_PRINT_TEST = 1095;
  static constexpr UINT IDC_REPORT_PREVIEW = 1111;
  static constexpr UINT IDC_LABEL_PREVIEW = 1112;
  static constexpr UINT IDC_REPORT_SEPARATOR = 1119;
  static constexpr UINT IDC_LABEL_SEPARATOR = 1120;
  static constexpr UINT IDC_LABEL_PRINTER = 1121;
  static constexpr UINT IDC_GAP_VERT = 1122;
  static constexpr UINT IDC_GAP_HORZ = 1123;
  static constexpr UINT IDC_REPORT_PRINTER = 1124;
  static constexpr UINT IDC_LABEL_WIDTH = 1125;
  static constexpr UINT IDC_LABEL_HEIGHT = 1126;

  explicit CPrintingOptionsDlg(QWidget* parent = nullptr);
  ~CPrintingOptionsDlg() override;

  bool OnInitDialog() override;
  // Does nothing: only Cancel closes the dialog.
  void OnOK() override {}
  void OnCancel() override;

  // Whether anything shown differs from what is stored.
  bool IsModified();
  // Whether the label fields or the label printer differ.
  bool IsLabelModified();

  // "Save Changes".
  void OnSaveChanges();
  // "Print Test".
  void OnPrintTest();

  CDrawReportStatic* GetReportPreview() const { return m_pReportPreview; }
  CDrawLabelStatic* GetLabelPreview() const { return m_pLabelPreview; }

 protected:
  void OnButtonClicked(UINT id) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QComboBox& Combo(UINT id) const;
  // The user chose a list item or changed an edit.
  void OnSelectionChanged(UINT id);
  void OnEditChanged(UINT id);
  void EnableSave();
  void EnablePrintTest();
  // The previews and lists take the dialog's width; Save is centred.
  void OnSize(int width);

  CDrawReportStatic* m_pReportPreview = nullptr;  // children of the dialog
  CDrawLabelStatic* m_pLabelPreview = nullptr;
  bool m_bLoading = false;
  bool m_bLabelPrinterValid = false;
};
