// The PDF-file printer of the workstation and what it tells the user.

#include "workstation/printing/Printouts.h"

#include <QFileInfo>

#include "kabrin/PathMap.h"
#include "mfc/StringFormat.h"
#include "mfcgui/MessageBox.h"
#include "mfcgui/QtText.h"
#include "mfcgui/StringTable.h"
#include "workstation/ui/ShowMessageBox.h"

namespace {

constexpr UINT kPrintoutSaved = 61400;
constexpr UINT kPdfPrintout = 61401;
constexpr UINT kPrintoutsSaved = 61402;
// Tell() formats this text and the plural one directly, while the table registers the same
// constants. A changed placeholder must therefore match the arguments in Tell().
constexpr const char* kTextPrintoutSaved = "The printout was saved as %s";
constexpr const char* kTextPrintoutsSaved = "%d printouts were saved in %s";
constexpr StringTableEntry kStrings[] = {
    {kPrintoutSaved, kTextPrintoutSaved},
    {kPdfPrintout, "PDF Printout"},
    {kPrintoutsSaved, kTextPrintoutsSaved},
};
const CStringTableRegistration strings(kStrings);

// The printouts gathered by the open groups (UI thread only).
struct Gathering {
  int groups = 0;
  QStringList paths;
};

Gathering& TheGathering() {
  static Gathering gathering;
  return gathering;
}

void Tell(const QStringList& paths) {
  if (paths.isEmpty()) return;
  CString text;
  if (paths.size() == 1) {
    text = mfc::FormatString(kTextPrintoutSaved, FromQString(paths.front()).c_str());
  } else {
    // The count is cast because %d takes an int. Only the first path's folder is named, which
    // relies on all gathered printouts lying in one folder.
    text = mfc::FormatString(kTextPrintoutsSaved, static_cast<int>(paths.size()),
                             FromQString(QFileInfo(paths.front()).absolutePath()).c_str());
  }
  ShowMessageBox(text, kPdfPrintout, MB_OK | MB_ICONINFORMATION);
}

}  // namespace

QString PrintoutFolder() { return QString::fromStdString(kabrin::DataRoot()) + QStringLiteral("/printouts"); }

CPrintoutPrinters::CPrintoutPrinters(std::unique_ptr<CPrinterProvider> printers)
    : previous_(CPrinterProvider::Install(
          std::make_unique<CPdfFileAddedProvider>(std::move(printers), PrintoutFolder(), TellPrintout))) {}

// Each object puts back what it found, so nested ones must end in the reverse order of their
// creation.
CPrintoutPrinters::~CPrintoutPrinters() { CPrinterProvider::Install(std::move(previous_)); }

CPrintoutGroup::CPrintoutGroup() { ++TheGathering().groups; }

CPrintoutGroup::~CPrintoutGroup() {
  Gathering& gathering = TheGathering();
  // With two nested groups the inner one takes the count from 2 to 1 and stays silent; the outer
  // one reaches 0 and tells.
  if (--gathering.groups > 0) return;
  // The list is emptied before the box opens, so these paths cannot be told again by a later
  // group. Without any printouts, Tell() shows nothing.
  Tell(std::exchange(gathering.paths, {}));
}

void TellPrintout(const QString& path) {
  Gathering& gathering = TheGathering();
  if (gathering.groups > 0) {
    gathering.paths.append(path);
  } else {
    Tell({path});
  }
}
