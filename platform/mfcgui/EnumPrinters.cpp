// The printer services over the installed printer provider.

#include "mfcgui/EnumPrinters.h"

#include <QPrinter>
#include <cstring>

#include "mfcgui/PrinterProvider.h"
#include "mfcgui/QtText.h"

// The virtual destructor lets FreeHandle delete either kind of block through this base, and it
// makes the type polymorphic, which the dynamic_cast in GetDevMode and GetDevNames needs to tell
// the two kinds apart.
struct CGlobalBlock {
  virtual ~CGlobalBlock() = default;
};

namespace {

struct DevModeBlock : CGlobalBlock {
  DEVMODE mode;
};

struct DevNamesBlock : CGlobalBlock {
  DEVNAMES names;
};

// Must be asked before a handle is deleted or cast: the all-bits-set value is not null, yet no
// object lives at that address.
bool HoldsBlock(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

}  // namespace

CString CEnumPrinters::GetDefaultPrinterName() {
  return FromQString(CPrinterProvider::Get().GetDefaultPrinterName());
}

int CEnumPrinters::GetPrinterCount() { return static_cast<int>(CPrinterProvider::Get().GetPrinterNames().size()); }

CString CEnumPrinters::GetPrinterName(int index) {
  const QStringList names = CPrinterProvider::Get().GetPrinterNames();
  if (index < 0 || index >= names.size()) return CString();
  return FromQString(names.at(index));
}

bool CEnumPrinters::SetNewPrinter(HANDLE& devMode, HANDLE& devNames, const char* name) {
  // Both handles are freed before the name is looked at, so every failure below leaves them
  // invalid and the former printer's blocks gone.
  FreeHandle(devMode);
  FreeHandle(devNames);
  if (name == nullptr || *name == '\0') return false;
  const QString printerName = ToQString(name);
  const std::unique_ptr<QPrinter> printer = CPrinterProvider::Get().CreatePrinter(printerName);
  if (!printer) return false;
  // Both blocks are complete before either handle is set, so the handles are never left half
  // filled.
  auto mode = std::make_unique<DevModeBlock>();
  mode->mode.pageLayout = printer->pageLayout();
  mode->mode.resolution = printer->resolution();
  auto names = std::make_unique<DevNamesBlock>();
  names->names.device = printerName;
  devMode = mode.release();
  devNames = names.release();
  return true;
}

void CEnumPrinters::FreeHandle(HANDLE& handle) {
  if (HoldsBlock(handle)) delete handle;
  // Makes a second call on the same variable harmless; other copies of the handle still point at
  // the deleted block.
  handle = INVALID_HANDLE_VALUE;
}

const DEVMODE* GetDevMode(HANDLE handle) {
  if (!HoldsBlock(handle)) return nullptr;
  const auto* block = dynamic_cast<const DevModeBlock*>(handle);
  return block != nullptr ? &block->mode : nullptr;
}

const DEVNAMES* GetDevNames(HANDLE handle) {
  if (!HoldsBlock(handle)) return nullptr;
  const auto* block = dynamic_cast<const DevNamesBlock*>(handle);
  return block != nullptr ? &block->names : nullptr;
}

// The names come first here but second in SetNewPrinter; handles passed the wrong way round give
// null, as each getter rejects the other kind.
std::unique_ptr<QPrinter> CreatePrinterFromBlocks(HANDLE devNames, HANDLE devMode) {
  const DEVNAMES* names = GetDevNames(devNames);
  const DEVMODE* mode = GetDevMode(devMode);
  if (names == nullptr || mode == nullptr) return nullptr;
  std::unique_ptr<QPrinter> printer = CPrinterProvider::Get().CreatePrinter(names->device);
  if (!printer) return nullptr;
  printer->setPageLayout(mode->pageLayout);
  // A resolution of 0, the default of DEVMODE, leaves the printer its own.
  if (mode->resolution > 0) printer->setResolution(mode->resolution);
  return printer;
}

bool SpoolerGetDefaultPrinter(char* buffer, DWORD* size, DWORD* error) {
  if (size == nullptr || error == nullptr) return false;
  const CString name = FromQString(CPrinterProvider::Get().GetDefaultPrinterName());
  if (name.empty()) {
    *error = ERROR_FILE_NOT_FOUND;
    return false;
  }
  // Counts the terminating zero: a name of 5 bytes needs 6, so *size of 5 fails and comes back as
  // 6. A null buffer asks for the size whatever *size holds.
  const DWORD needed = static_cast<DWORD>(name.size() + 1);
  if (buffer == nullptr || *size < needed) {
    *size = needed;
    *error = ERROR_INSUFFICIENT_BUFFER;
    return false;
  }
  std::memcpy(buffer, name.c_str(), needed);
  *size = needed;
  return true;
}
