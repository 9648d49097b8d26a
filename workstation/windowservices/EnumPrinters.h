#pragma once
// The installed printers, always through the installed printer provider
// (mfcgui/PrinterProvider.h): their names, the default printer, and handles
// for a named printer: a device-mode handle (the printer set up with its
// default settings) and a device-name handle (its name). A handle is freed
// with FreeHandle, which also sets it to none.

#include <QPrinter>
#include <memory>

#include "mfc/MfcTypes.h"

struct CPrinterDevMode {
  std::unique_ptr<QPrinter> printer;
};
struct CPrinterDevNames {
  CString printerName;
};
using HDEVMODE = CPrinterDevMode*;
using HDEVNAMES = CPrinterDevNames*;

class CEnumPrinters {
 public:
  // Empty when there is no default printer.
  CString GetDefaultPrinterName() const;
  int GetPrinterCount() const;
  // Empty for an index out of range.
  CString GetPrinterName(int index) const;
  // New handles for the named printer; the handles held before are freed.
  // False, the handles unchanged, when there is no such printer or it
  // cannot be used.
  bool SetNewPrinter(HDEVMODE& devMode, HDEVNAMES& devNames, const char* name) const;
  static void FreeHandle(HDEVMODE& handle);
  static void FreeHandle(HDEVNAMES& handle);
};
