#pragma once
// The printer services of the utility library, over the installed printer
// provider (PrinterProvider.h): the printers' names and the default, the two
// global blocks that describe a chosen printer (its device mode and its
// device names), the printer made from them for a device context, and the
// spooler's default-printer query.
//
// A handle owns its block until FreeHandle. INVALID_HANDLE_VALUE (all bits
// set) holds no block, and neither does null.

#include <QPageLayout>
#include <QString>
#include <cstdint>
#include <memory>

#include "mfc/MfcTypes.h"
#include "mfcgui/Gdi.h"

class QPrinter;

struct CGlobalBlock;
using HANDLE = CGlobalBlock*;
inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(~uintptr_t{0});

// The device mode of a printer: its page layout and resolution.
struct DEVMODE {
  QPageLayout pageLayout;
  int resolution = 0;
};

// The device names of a printer: the printer's name.
struct DEVNAMES {
  QString device;
};

class CEnumPrinters {
 public:
  // The default printer's name; empty when there is none.
  static CString GetDefaultPrinterName();
  static int GetPrinterCount();
  // The name of the printer at the index; empty outside the list.
  static CString GetPrinterName(int index);
  // Frees what both handles hold, then fills them with the device mode and
  // device names of the named printer; false, with both handles invalid,
  // when there is no such printer or it cannot be used.
  static bool SetNewPrinter(HANDLE& devMode, HANDLE& devNames, const char* name);
  // Frees the handle's block; the handle is invalid afterwards.
  static void FreeHandle(HANDLE& handle);
};

// The block a handle holds; null for an invalid handle or a block of the
// other kind.
const DEVMODE* GetDevMode(HANDLE handle);
const DEVNAMES* GetDevNames(HANDLE handle);

// A printer for a device context, made from the device names and the device
// mode: the named printer with the mode's page layout and resolution; null
// when a block is missing or the printer is no longer there.
std::unique_ptr<QPrinter> CreatePrinterFromBlocks(HANDLE devNames, HANDLE devMode);

// Spooler errors.
inline constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
inline constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;

// The spooler's default-printer query: copies the default printer's name and
// its terminating zero into the buffer when *size bytes hold it; otherwise
// answers false with *size set to the bytes needed and *error
// ERROR_INSUFFICIENT_BUFFER, or with *error ERROR_FILE_NOT_FOUND when there
// is no default printer.
bool SpoolerGetDefaultPrinter(char* buffer, DWORD* size, DWORD* error);
