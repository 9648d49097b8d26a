#pragma once
// A printer whose device fails at one step of a print job, for the tests of
// failed jobs: a page that cannot start (the printer is in error from the
// document's start), a printer that falls into error once something is drawn
// (the page then cannot end), or a document that cannot be finished. It draws
// nothing anywhere; it counts the documents begun, ended and aborted. The
// page is Letter at 600 dpi unless the printer is told otherwise.
// "Faulty" is the only printer of its provider, and the default.

#include <QPageLayout>
#include <QPrintEngine>
#include <QPrinter>
#include <memory>

#include "mfcgui/PrinterProvider.h"

namespace testsupport {

enum class PrinterFault {
  kNoPage,          // in error from the start of the document
  kFailsOnceDrawn,  // in error after the first drawing
  kCannotFinish,    // the end of the document fails
};

// What the printers of one test were asked to do.
struct PrinterJobLog {
  int begun = 0;
  int ended = 0;
  int aborted = 0;
  int drawings = 0;
};

class FaultyPrintEngine;

class FaultyPrinter : public QPrinter {
 public:
  FaultyPrinter(PrinterFault fault, PrinterJobLog& log);
  ~FaultyPrinter() override;
  FaultyPrinter(const FaultyPrinter&) = delete;
  FaultyPrinter& operator=(const FaultyPrinter&) = delete;

 private:
  std::unique_ptr<FaultyPrintEngine> engine_;
};

class FaultyPrinterProvider : public CPrinterProvider {
 public:
  FaultyPrinterProvider(PrinterFault fault, PrinterJobLog& log) : fault_(fault), log_(log) {}
  QStringList GetPrinterNames() const override { return {QStringLiteral("Faulty")}; }
  QString GetDefaultPrinterName() const override { return QStringLiteral("Faulty"); }
  std::unique_ptr<QPrinter> CreatePrinter(const QString& name) const override;

 private:
  PrinterFault fault_;
  PrinterJobLog& log_;
};

// Installs a faulty provider for as long as it lives.
class ScopedFaultyPrinters {
 public:
  explicit ScopedFaultyPrinters(PrinterFault fault)
      : previous_(CPrinterProvider::Install(std::make_unique<FaultyPrinterProvider>(fault, log_))) {}
  ~ScopedFaultyPrinters() { CPrinterProvider::Install(std::move(previous_)); }
  ScopedFaultyPrinters(const ScopedFaultyPrinters&) = delete;
  ScopedFaultyPrinters& operator=(const ScopedFaultyPrinters&) = delete;

  const PrinterJobLog& Log() const { return log_; }

 private:
  PrinterJobLog log_;
  std::unique_ptr<CPrinterProvider> previous_;
};

}  // namespace testsupport
