/*
 * Answers questions about printers by asking the current printer provider anew on each call, and
 * makes or frees the pair of heap objects that serve as a printer's handles.
 */
#include "workstation/windowservices/EnumPrinters.h"

#include "mfcgui/PrinterProvider.h"
#include "mfcgui/QtText.h"

CString CEnumPrinters::GetDefaultPrinterName() const {
  return FromQString(CPrinterProvider::Get().GetDefaultPrinterName());
}

int CEnumPrinters::GetPrinterCount() const { return static_cast<int>(CPrinterProvider::Get().GetPrinterNames().size()); }

// The list may have changed since GetPrinterCount, so the index is checked against the same copy
// it is used on.
CString CEnumPrinters::GetPrinterName(int index) const {
  const QStringList names = CPrinterProvider::Get().GetPrinterNames();
  if (index < 0 || index >= names.size()) return CString();
  return FromQString(names[index]);
}

bool CEnumPrinters::SetNewPrinter(HDEVMODE& devMode, HDEVNAMES& devNames, const char* name) const {
  if (name == nullptr || *name == '\0') return false;
  // Made before the old handles are freed, so that a failure leaves them usable.
  std::unique_ptr<QPrinter> printer = CPrinterProvider::Get().CreatePrinter(ToQString(name));
  if (printer == nullptr) return false;
  FreeHandle(devMode);
  FreeHandle(devNames);
  devMode = new CPrinterDevMode{std::move(printer)};
  devNames = new CPrinterDevNames{name};
  return true;
}

void CEnumPrinters::FreeHandle(HDEVMODE& handle) {
  delete handle;
  // Cleared so that freeing the same handle variable again does nothing.
  handle = nullptr;
}

void CEnumPrinters::FreeHandle(HDEVNAMES& handle) {
  delete handle;
  handle = nullptr;
}
