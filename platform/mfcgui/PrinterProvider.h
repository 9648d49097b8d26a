#pragma once
// Where the system's printers come from. Printing code asks the installed
// provider for the printer names, the default printer and a QPrinter set up
// for a printer; it never asks QPrinterInfo itself. The system provider
// answers the print system's printers; a PDF provider stands for one printer
// that prints into a PDF file (tests install it, as CI has no printers). The
// provider with the PDF-file printer adds a printer that writes every
// document into a new PDF file of a folder to another provider's printers.

#include <QMarginsF>
#include <QPageSize>
#include <QPrinter>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "mfcgui/PdfFilePrinter.h"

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

// Printers that print to PDF files: each has its own file, page size,
// resolution and unprintable margins. The first printer given is the
// default until another is named (an empty name: no default printer).
class CPdfPrinterProvider : public CPrinterProvider {
 public:
  // No printers at all.
  CPdfPrinterProvider() = default;
  // One printer, the default.
  CPdfPrinterProvider(QString printerName, QString pdfPath, QPageSize pageSize = QPageSize(QPageSize::Letter),
                      int resolution = 600, QMarginsF marginsMM = QMarginsF(6.35, 6.35, 6.35, 6.35));

  // Adds a printer; it becomes the default when there is none yet.
  void AddPrinter(QString printerName, QString pdfPath, QPageSize pageSize = QPageSize(QPageSize::Letter),
                  int resolution = 600, QMarginsF marginsMM = QMarginsF(6.35, 6.35, 6.35, 6.35));
  // Names the default printer (one of the printers, or empty for none).
  void SetDefaultPrinter(QString printerName);

  QStringList GetPrinterNames() const override;
  QString GetDefaultPrinterName() const override;
  std::unique_ptr<QPrinter> CreatePrinter(const QString& name) const override;

  // The default printer's file (empty without a default); PdfPathOf a named
  // printer's.
  QString GetPdfPath() const { return PdfPathOf(defaultName_); }
  QString PdfPathOf(const QString& printerName) const;

 private:
  struct Printer {
    QString name;
    QString pdfPath;
    QPageSize pageSize;
    int resolution;
    QMarginsF marginsMM;
  };
  const Printer* Find(const QString& name) const;

  std::vector<Printer> printers_;
  QString defaultName_;
};

// Another provider's printers (the system's) and after them the PDF-file
// printer ("PDF file", mfcgui/PdfFilePrinter.h) printing into the folder;
// the PDF-file printer is the default printer when the other provider has
// none. (A print system's queue name holds no space, so no system printer
// takes that name.)
class CPdfFileAddedProvider : public CPrinterProvider {
 public:
  static constexpr const char* kPdfFilePrinterName = "PDF file";

  CPdfFileAddedProvider(std::unique_ptr<CPrinterProvider> printers, QString folder,
                        CPdfFilePrinter::Delivery delivery = {}, CPdfFilePrinter::Clock clock = {});

  QStringList GetPrinterNames() const override;
  QString GetDefaultPrinterName() const override;
  std::unique_ptr<QPrinter> CreatePrinter(const QString& name) const override;

  const QString& GetFolder() const { return folder_; }

 private:
  std::unique_ptr<CPrinterProvider> printers_;
  QString folder_;
  CPdfFilePrinter::Delivery delivery_;
  CPdfFilePrinter::Clock clock_;
};
