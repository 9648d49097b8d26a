// Printers, label print jobs and the test page.

#include "workstation/printing/AltPrinter.h"

#include <QCoreApplication>
#include <QPrinter>
#include <cstring>
#include <vector>

#include "configdb/ApplicationSettings.h"
#include "engine/CNCConfig.h"
#include "engine/LabelStruct.h"
#include "mfcgui/PrinterProvider.h"
#include "mfcgui/QtText.h"
#include "mfcgui/StringTable.h"
#include "output/LabelPrintRun.h"
#include "workstation/printing/JobNames.h"

namespace {

constexpr uint32_t kDocumentNotInitialised = 164;
constexpr uint32_t kPageNotStarted = 165;
constexpr uint32_t kNoPrinterAccess = 190;
constexpr uint32_t kCannotDrawOnPrinter = 192;

constexpr StringTableEntry kPrinterStrings[] = {
    {kDocumentNotInitialised, "The printer could not initialize the document"},
    {kPageNotStarted, "The printer could not start the page"},
    {kNoPrinterAccess, "Error creating access to selected printer"},
    {kCannotDrawOnPrinter, "Unable to draw document on this printer"},
};
// Registers the texts during static initialisation, before ErrorText can be asked for them.
const CStringTableRegistration printerStrings(kPrinterStrings);

constexpr int kTestLabels = 3;

// Spooler errors.
constexpr DWORD kErrorFileNotFound = 2;
constexpr DWORD kErrorInsufficientBuffer = 122;

// The spooler's default-printer query: copies the default printer's name and
// its terminating zero when *size bytes hold them; otherwise false with
// *size the bytes needed and kErrorInsufficientBuffer, or
// kErrorFileNotFound without a default printer.
bool SpoolerGetDefaultPrinter(char* buffer, DWORD* size, DWORD* error) {
  const CString name = CEnumPrinters().GetDefaultPrinterName();
  if (name.empty()) {
    *error = kErrorFileNotFound;
    return false;
  }
  // The terminating zero counts: a name of 10 characters needs 11 bytes, and memcpy below copies
  // the zero along with it.
  const DWORD needed = static_cast<DWORD>(name.size() + 1);
  if (buffer == nullptr || *size < needed) {
    *size = needed;
    *error = kErrorInsufficientBuffer;
    return false;
  }
  std::memcpy(buffer, name.c_str(), needed);
  *size = needed;
  return true;
}

}  // namespace

CString GetApplicationName() { return FromQString(QCoreApplication::applicationName()); }

// Either handle may still be null here, when no printer was ever chosen, so FreeHandle has to
// accept null.
CAltPrinter::~CAltPrinter() {
  CEnumPrinters::FreeHandle(m_hDevMode);
  CEnumPrinters::FreeHandle(m_hDevNames);
}

bool CAltPrinter::Select() {
  const CString name = CEnumPrinters().GetDefaultPrinterName();
  // Returns without touching the error code, so an object that never chose a printer keeps its
  // initial -4.
  if (name.empty()) return false;
  return SelectPrinter(name.c_str());
}

bool CAltPrinter::SelectPrinter(const char* name) {
  ClearError();
  if (name == nullptr || *name == '\0') {
    SetError(kNoPrinter);
    return false;
  }
  if (!CEnumPrinters().SetNewPrinter(m_hDevMode, m_hDevNames, name)) {
    SetError(kSelectFailed);
    return false;
  }
  // Set last, so a failed choice leaves the earlier name standing.
  m_sPrinterName = name;
  return true;
}

// Both are needed: CreatePrinterDC takes the name from one and the layout and resolution from the
// other.
bool CAltPrinter::IsValid() const { return m_hDevMode != nullptr && m_hDevNames != nullptr; }

CString CAltPrinter::ErrorText(int code) {
  switch (code) {
    case kStartDocFailed:
      return CStringTable::Load(kDocumentNotInitialised);
    case kNoPrinter:
    case kSelectFailed:
      return CStringTable::Load(kNoPrinterAccess);
    case kCannotDraw:
      return CStringTable::Load(kCannotDrawOnPrinter);
    case kStartPageFailed:
      return CStringTable::Load(kPageNotStarted);
    default:
      return CString();
  }
}

std::unique_ptr<QPrinter> CAltPrinter::CreatePrinterDC() {
  ClearError();
  if (!IsValid()) {
    SetError(kNoPrinter);
    return nullptr;
  }
  std::unique_ptr<QPrinter> printer = CPrinterProvider::Get().CreatePrinter(ToQString(m_hDevNames->printerName));
  // The mode block can exist without a printer inside it, so that pointer is checked before it is
  // read below.
  if (!printer || !m_hDevMode->printer) {
    SetError(kCannotDraw);
    return nullptr;
  }
  // Both are applied before anything paints on the printer, as Qt requires for the resolution.
  printer->setPageLayout(m_hDevMode->printer->pageLayout());
  printer->setResolution(m_hDevMode->printer->resolution());
  return printer;
}

bool CAltPrinter::AttachPrinterDC(CDC& dc) {
  std::unique_ptr<QPrinter> printer = CreatePrinterDC();
  // Without a printer the job says so (-2), not that it cannot draw.
  if (!printer) return false;
  // A printer the context does not take is freed here.
  if (!dc.Attach(std::move(printer))) {
    SetError(kCannotDraw);
    return false;
  }
  return true;
}

bool CAltPrinter::StartDocument(CDC& dc, DOCINFO& info, const char* title) {
  if (!AttachPrinterDC(dc)) return false;
  // Kept in a member because the DOCINFO holds only a bare pointer to the text. The pointer is
  // good until the next StartDocument or the end of this object.
  m_sDocumentName = title != nullptr ? CString(title) : GetApplicationName();
  info = DOCINFO{};
  info.cbSize = 20;
  info.lpszDocName = m_sDocumentName.c_str();
  if (dc.StartDoc(info) <= 0) {
    SetError(kStartDocFailed);
    return false;
  }
  return true;
}

// A failure leaves the document open; the callers, PrintAllPages and PrintTestLabels, end it.
bool CAltPrinter::PrintLabelPage(CDC& dc, CLabelPrintRun& run, int flags) {
  if (dc.StartPage() <= 0) {
    SetError(kStartPageFailed);
    return false;
  }
  run.DrawPage(dc, flags);
  dc.EndPage();
  return true;
}

bool CAltPrinter::PrintAllPages(CDC& dc, CLabelPrintRun& run, int flags) {
  bool printed = true;
  while (printed && !run.IsFinished()) {
    // Drawing a page is expected to lower this count. If 5 labels are left before and after a
    // page, the loop stops with -3 instead of printing without end.
    const int left = run.GetLabelsLeft();
    printed = PrintLabelPage(dc, run, flags);
    if (printed && run.GetLabelsLeft() == left) {
      // A page that takes no label would be followed by such pages forever.
      SetError(kCannotDraw);
      printed = false;
    }
  }
  // EndDocument stands first so that the && cannot skip it after a failed page. If it fails as
  // well, its -3 replaces the page's code, such as -5.
  return EndDocument(dc) && printed;
}

bool CAltPrinter::EndDocument(CDC& dc) {
  if (dc.EndDoc() > 0) return true;
  SetError(kCannotDraw);
  return false;
}

bool CAltPrinter::PrintLabels(CLabelPrintRun& run, const char* title) {
  CDC dc;
  DOCINFO info;
  if (!StartDocument(dc, info, title)) return false;
  return PrintAllPages(dc, run, 0);
}

bool CAltPrinter::PrintAllLabelPages(CLabelPrintRun& run, const char* title) {
  // With its pages and document ended it is the label job itself.
  return PrintLabels(run, title);
}

// Needs a document already started in the context and ends it, so the caller must not. It draws a
// single page and does not loop until the run is finished.
bool CAltPrinter::PrintTestLabels(CDC& dc) {
  LABEL_STRUCT sample;
  sample.SetDummy();
  CLabelPrintRun run;
  for (int i = 0; i < kTestLabels; ++i) run.AddBarcodeLabel(sample);
  const bool printed = PrintLabelPage(dc, run, 0);
  return EndDocument(dc) && printed;
}

bool CAltPrinter::PrintTestPage() {
  CDC dc;
  DOCINFO info;
  if (!StartDocument(dc, info, kTestPrintJob)) return false;
  return PrintTestLabels(dc);
}

// The context is only measured: no document is started, so there is none to end.
bool CAltPrinter::CreateDCInfo(CDCInfo& info) {
  CDC dc;
  if (!AttachPrinterDC(dc)) return false;
  info.Create(dc);
  return true;
}

CReportPrinter::CReportPrinter() : CReportPrinter(CCNCConfig::GetReference()) {}

// A virtual call in a constructor reaches this class's own Select, and m_config is already bound
// by then, which Select relies on.
CReportPrinter::CReportPrinter(CCNCConfig& config) : m_config(config) { Select(); }

bool CReportPrinter::Select() {
  const CString stored = m_config.GetReportPrinter();
  // A stored printer that cannot be chosen is a failure here, with no fallback to the default,
  // unlike the label printer.
  if (!stored.empty()) return SelectPrinter(stored.c_str());
  if (!CAltPrinter::Select()) return false;
  // From now on the setting is no longer empty, so later changes of the system's default printer
  // do not alter the report printer.
  m_config.SetReportPrinter(GetPrinterName().c_str());
  m_config.Save();
  return true;
}

// The result is dropped; callers learn of a failure from IsValid or GetError.
CLabelPrinter::CLabelPrinter() { Select(); }

CLabelPrinter::CLabelPrinter(const char* printerName) { SelectPrinter(printerName); }

bool CLabelPrinter::Select() {
  const CString name = CApplicationSettings::GetReference().GetLabelPrinterName();
  // A failed attempt leaves -4, which a successful choice of the default printer then clears.
  if (!name.empty() && SelectPrinter(name.c_str())) return true;
  // None stored, or the stored one has gone: the default printer.
  return CAltPrinter::Select();
}

bool CreateDefaultPrinterDCInfo(CDCInfo& info) {
  // Declared before the context that paints on it, so it is destroyed after that context.
  const std::unique_ptr<QPrinter> printer = CPrinterProvider::Get().CreateDefaultPrinter();
  if (!printer) return false;
  CDC dc(*static_cast<QPaintDevice*>(printer.get()));
  info.Create(dc);
  return true;
}

CString GetSpoolerDefaultPrinterName() {
  std::vector<char> buffer(512);
  DWORD size = static_cast<DWORD>(buffer.size());
  DWORD error = 0;
  if (SpoolerGetDefaultPrinter(buffer.data(), &size, &error)) return CString(buffer.data());
  // Any other error means there is no default printer, and a larger buffer would not help.
  if (error != kErrorInsufficientBuffer) return CString();
  // The first call has put the needed size into size. A name of 600 characters asks for 601 bytes,
  // so the second call gets 602.
  buffer.assign(size + 1, '\0');
  size = static_cast<DWORD>(buffer.size());
  if (SpoolerGetDefaultPrinter(buffer.data(), &size, &error)) return CString(buffer.data());
  return CString();
}
