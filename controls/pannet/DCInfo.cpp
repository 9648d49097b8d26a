// Pannet's device-context snapshots.

#include "controls/pannet/DCInfo.h"

#include "mfc/StringFormat.h"
#include "mfcgui/PrinterProvider.h"

#include "controls/shared/DCInfoImpl.inc"

CPrinterDCInfo::CPrinterDCInfo() {
  const std::unique_ptr<QPrinter> printer = CPrinterProvider::Get().CreateDefaultPrinter();
  if (!printer) return;
  // The cast selects the constructor for paint devices; dc is declared after printer and so is
  // destroyed before it.
  CDC dc(*static_cast<QPaintDevice*>(printer.get()));
  Create(dc);
}
