#pragma once
// Where the system's printers come from. Printing code asks the installed
// provider for the printer names, the default printer and a QPrinter set up
// for a printer; it never asks QPrinterInfo itself. The system provider
// answers the print system's printers; a PDF provider stands for one printer
// that prints into a PDF file (tests install it, as CI has no printers).

#include <QMarginsF>
#include <QPageSize>
#include <QPrinter>
#include <QString>
#include <QStringList>
#include <memory>

class CPrinterProvider {
 public:
  virtual ~CPrinterProvider() = default;

  virtual QStringList GetPrinterNames() const = 0;
  // The default printer's name; empty when there is none.
  virtual QString GetDefaultPrinterName() const = 0;
  // A printer set up for the named printer with its default settings; null
  // when there is no such printer or it cannot be used.
  virtual std::unique_ptr<QPrinter> CreatePrinter(const QString& name) const = 0;

  // The default printer, or null when there is none.
  std::unique_ptr<QPrinter> CreateDefaultPrinter() const;

  // The installed provider (the system provider until one is installed).
  static CPrinterProvider& Get();
  // Installs a provider (null: the system provider again) and hands back the
  // one installed before (null when that was the system provider).
  static std::unique_ptr<CPrinterProvider> Install(std::unique_ptr<CPrinterProvider> provider);
};

// The print system's printers (QPrinterInfo).
class CSystemPrinterProvider : public CPrinterProvider {
 public:
  QStringList GetPrinterNames() const override;
  QString GetDefaultPrinterName() const override;
  std::unique_ptr<QPrinter> CreatePrinter(const QString& name) const override;
};

// One printer, the default, that prints to a PDF file: its page size,
// resolution and unprintable margins are those given.
class CPdfPrinterProvider : public CPrinterProvider {
 public:
  CPdfPrinterProvider(QString printerName, QString pdfPath, QPageSize pageSize = QPageSize(QPageSize::Letter),
                      int resolution = 600, QMarginsF marginsMM = QMarginsF(6.35, 6.35, 6.35, 6.35));

  QStringList GetPrinterNames() const override;
  QString GetDefaultPrinterName() const override;
  std::unique_ptr<QPrinter> CreatePrinter(const QString& name) const override;

  const QString& GetPdfPath() const { return pdfPath_; }

 private:
  QString printerName_;
  QString pdfPath_;
  QPageSize pageSize_;
  int resolution_;
  QMarginsF marginsMM_;
};
