#pragma once
// The printers the workstation prints on, and the print jobs of labels.
//
// CAltPrinter holds one chosen printer: its name, the two handles that
// describe it (device mode and device names, CEnumPrinters; null while
// there is none) and the code of the last failing step with the text shown
// for it:
//    0  a selection or a context began         (empty)
//   -1  the document could not start           string 164
//   -2  no printer name, or no printer chosen  string 190 (a job without
//       a printer ends with it, never with -3)
//   -3  the chosen printer's context could not  string 192
//       be made, or the document could not be drawn to its end
//   -4  the named printer could not be chosen  string 190 (the initial code)
//   -5  a page could not start                 string 165
// CReportPrinter takes REPORTPRINTER of the CNC configuration or, when that
// is empty, the default printer, which it then stores; CLabelPrinter takes
// the label printer of the application settings or, when none is stored or
// the stored one no longer exists, the default printer (the system's
// default, else the PDF-file printer), which it does not store.
//
// The test page is the job "Test Print"; label jobs take the title their
// caller gives (JobNames.h), the application's name without one.
//
// Label jobs print every page of the run in one document, each page between
// StartPage and EndPage; a document that started is always ended. Printers
// come from the installed printer provider (mfcgui/PrinterProvider.h).

#include <memory>

#include "controls/pannet/DCInfo.h"
#include "mfc/MfcTypes.h"
#include "mfcgui/DeviceContext.h"
#include "workstation/windowservices/EnumPrinters.h"

class CCNCConfig;
class CLabelPrintRun;
class QPrinter;

class CAltPrinter {
 public:
  static constexpr int kNoError = 0;
  static constexpr int kStartDocFailed = -1;
  static constexpr int kNoPrinter = -2;
  static constexpr int kCannotDraw = -3;
  static constexpr int kSelectFailed = -4;
  static constexpr int kStartPageFailed = -5;

  CAltPrinter() = default;
  // Frees both blocks.
  virtual ~CAltPrinter();
  CAltPrinter(const CAltPrinter&) = delete;
  CAltPrinter& operator=(const CAltPrinter&) = delete;

  // The default printer; false when there is none.
  virtual bool Select();
  // The named printer; an empty name is -2, a printer that cannot be chosen
  // -4 (the printer chosen before stays). The name is kept only when the
  // choice succeeds.
  bool SelectPrinter(const char* name);
  bool IsValid() const;
  CString GetPrinterName() const { return m_sPrinterName; }

  int GetError() const { return m_nError; }
  void SetError(int error) { m_nError = error; }
  void ClearError() { m_nError = kNoError; }
  CString GetErrorText() const { return ErrorText(m_nError); }
  // The text of a code (the table above).
  static CString ErrorText(int code);

  // The printer for a context (our handle of a printer context), made from
  // the device names and the device mode: the named printer of the printer
  // provider with the mode's page layout and resolution. -2 and none while
  // no printer is chosen, -3 and none when it cannot be made.
  std::unique_ptr<QPrinter> CreatePrinterDC();
  // Makes the context a context of the chosen printer; false with -2 while
  // no printer is chosen, with -3 when its context cannot be made or taken.
  bool AttachPrinterDC(CDC& dc);
  // Attaches the printer, fills the DOCINFO (size 20, the title or, when
  // null, the application's name) and starts the document; -1 and false
  // when it does not start.
  bool StartDocument(CDC& dc, DOCINFO& info, const char* title);
  // One page of the run between StartPage and EndPage; -5 and false when
  // the page cannot start.
  bool PrintLabelPage(CDC& dc, CLabelPrintRun& run, int flags);
  // Every page of the run in one document; false when the document does not
  // start, a page fails, a page takes no label or the document cannot be
  // finished. The document is ended whenever it started.
  bool PrintLabels(CLabelPrintRun& run, const char* title);
  // The same job (its pages and document are ended too).
  bool PrintAllLabelPages(CLabelPrintRun& run, const char* title);
  // One page of three labels of the sample record, then the end of the
  // document started in the context.
  bool PrintTestLabels(CDC& dc);
  // The document "Test Print" with the test labels.
  bool PrintTestPage();
  // Fills the snapshot from a context of the chosen printer.
  bool CreateDCInfo(CDCInfo& info);

 private:
  bool PrintAllPages(CDC& dc, CLabelPrintRun& run, int flags);
  // Ends the document; -3 and false when it cannot be finished.
  bool EndDocument(CDC& dc);

  CString m_sPrinterName;
  CString m_sDocumentName;  // the name a started document's DOCINFO points to
  HDEVMODE m_hDevMode = nullptr;    // none until a printer is chosen
  HDEVNAMES m_hDevNames = nullptr;
  int m_nError = kSelectFailed;
};

class CReportPrinter : public CAltPrinter {
 public:
  // Chooses the report printer of the process-wide configuration, or of the
  // one given (which a stored default then goes into).
  CReportPrinter();
  explicit CReportPrinter(CCNCConfig& config);
  bool Select() override;

 private:
  CCNCConfig& m_config;
};

class CLabelPrinter : public CAltPrinter {
 public:
  // Chooses the label printer of the application settings (the default
  // printer when none is stored or it has gone), or the named one.
  CLabelPrinter();
  explicit CLabelPrinter(const char* printerName);
  bool Select() override;
};

// A snapshot of the default printer's context; false without one.
bool CreateDefaultPrinterDCInfo(CDCInfo& info);

// The spooler's default printer name (asked with 512 bytes, then with the
// size it asks for); empty when there is none.
CString GetSpoolerDefaultPrinterName();

// The application's name, which documents without a title are named after.
CString GetApplicationName();
