// The installed printer provider, the system's printers and the PDF printer.

#include "mfcgui/PrinterProvider.h"

#include <QPageLayout>
#include <QPrinterInfo>
#include <mutex>

namespace {

struct Installed {
  std::mutex mutex;
  std::unique_ptr<CPrinterProvider> provider;
  CSystemPrinterProvider system;
};

Installed& TheInstalled() {
  static Installed installed;
  return installed;
}

}  // namespace

std::unique_ptr<QPrinter> CPrinterProvider::CreateDefaultPrinter() const {
  const QString name = GetDefaultPrinterName();
  if (name.isEmpty()) return nullptr;
  return CreatePrinter(name);
}

CPrinterProvider& CPrinterProvider::Get() {
  Installed& installed = TheInstalled();
  std::lock_guard lock(installed.mutex);
  if (installed.provider) return *installed.provider;
  return installed.system;
}

std::unique_ptr<CPrinterProvider> CPrinterProvider::Install(std::unique_ptr<CPrinterProvider> provider) {
  Installed& installed = TheInstalled();
  std::lock_guard lock(installed.mutex);
  return std::exchange(installed.provider, std::move(provider));
}

QStringList CSystemPrinterProvider::GetPrinterNames() const { return QPrinterInfo::availablePrinterNames(); }

QString CSystemPrinterProvider::GetDefaultPrinterName() const { return QPrinterInfo::defaultPrinterName(); }

std::unique_ptr<QPrinter> CSystemPrinterProvider::CreatePrinter(const QString& name) const {
  const QPrinterInfo info = QPrinterInfo::printerInfo(name);
  if (info.isNull()) return nullptr;
  auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  if (!printer->isValid()) return nullptr;
  return printer;
}

CPdfPrinterProvider::CPdfPrinterProvider(QString printerName, QString pdfPath, QPageSize pageSize, int resolution,
                                         QMarginsF marginsMM)
    : printerName_(std::move(printerName)),
      pdfPath_(std::move(pdfPath)),
      pageSize_(std::move(pageSize)),
      resolution_(resolution),
      marginsMM_(marginsMM) {}

QStringList CPdfPrinterProvider::GetPrinterNames() const { return {printerName_}; }

QString CPdfPrinterProvider::GetDefaultPrinterName() const { return printerName_; }

std::unique_ptr<QPrinter> CPdfPrinterProvider::CreatePrinter(const QString& name) const {
  if (name != printerName_) return nullptr;
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(pdfPath_);
  printer->setResolution(resolution_);
  printer->setPageLayout(QPageLayout(pageSize_, QPageLayout::Portrait, marginsMM_, QPageLayout::Millimeter));
  printer->setDocName(printerName_);
  return printer;
}
