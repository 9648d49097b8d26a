// The application's default printer settings.

#include "workstation/windowservices/PrinterDefaults.h"

#include "mfcgui/PrinterProvider.h"
#include "mfcgui/QtText.h"

// One object, built on the first call, serves the whole program, so an orientation set through one
// reference is seen through the others.
CPrinterDefaults& CPrinterDefaults::Get() {
  static CPrinterDefaults defaults;
  return defaults;
}

bool CPrinterDefaults::UpdatePrinterSelection() {
  const CPrinterProvider& provider = CPrinterProvider::Get();
  const std::unique_ptr<QPrinter> printer = provider.CreateDefaultPrinter();
  if (printer == nullptr) {
    // Both fields are reset, so a printer selected earlier leaves neither its name nor a landscape
    // orientation behind.
    printerName_.clear();
    orientation_ = DMORIENT_PORTRAIT;
    return false;
  }
  printerName_ = FromQString(provider.GetDefaultPrinterName());
  orientation_ =
      printer->pageLayout().orientation() == QPageLayout::Landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  return true;
}

void CPrinterDefaults::ApplyTo(QPrinter& printer) const {
  printer.setPageOrientation(IsLandscape() ? QPageLayout::Landscape : QPageLayout::Portrait);
}
