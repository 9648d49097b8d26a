#pragma once
// Printouts on the PDF-file printer. The program installs the print
// system's printers with the PDF-file printer after them ("PDF file",
// mfcgui/PrinterProvider.h), the default printer when the system has none;
// it writes each document into a new file of <data root>/printouts/, named
// after the document and the time it began (mfcgui/PdfFilePrinter.h).
//
// Each finished printout is told in an information box with its full path:
//   one printout       "The printout was saved as %s"      string 61400
//   several gathered   "%d printouts were saved in %s"     string 61402
// under the caption "PDF Printout" (string 61401). While a
// CPrintoutGroup lives, printouts are gathered and told together when the
// outermost group ends (a command that prints one document per sheet).

#include <QString>
#include <QStringList>
#include <memory>

#include "mfcgui/PrinterProvider.h"

// <data root>/printouts (no trailing separator).
QString PrintoutFolder();

class CPrintoutPrinters {
 public:
  // Installs the printers with the PDF-file printer after them; the
  // system's printers unless others are given.
  explicit CPrintoutPrinters(
      std::unique_ptr<CPrinterProvider> printers = std::make_unique<CSystemPrinterProvider>());
  // Puts the provider installed before back.
  ~CPrintoutPrinters();
  CPrintoutPrinters(const CPrintoutPrinters&) = delete;
  CPrintoutPrinters& operator=(const CPrintoutPrinters&) = delete;

 private:
  std::unique_ptr<CPrinterProvider> previous_;
};

class CPrintoutGroup {
 public:
  CPrintoutGroup();
  // The outermost group tells what was gathered.
  ~CPrintoutGroup();
  CPrintoutGroup(const CPrintoutGroup&) = delete;
  CPrintoutGroup& operator=(const CPrintoutGroup&) = delete;
};

// Tells the user where a printout went (or gathers it inside a group).
void TellPrintout(const QString& path);
