// The installed printer provider, the system's printers, the PDF printer and
// the PDF-file printer added to other printers.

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
                                         QMarginsF marginsMM) {
  AddPrinter(std::move(printerName), std::move(pdfPath), std::move(pageSize), resolution, marginsMM);
}

void CPdfPrinterProvider::AddPrinter(QString printerName, QString pdfPath, QPageSize pageSize, int resolution,
                                     QMarginsF marginsMM) {
  if (defaultName_.isEmpty() && printers_.empty()) defaultName_ = printerName;
  printers_.push_back(Printer{std::move(printerName), std::move(pdfPath), std::move(pageSize), resolution, marginsMM});
}

void CPdfPrinterProvider::SetDefaultPrinter(QString printerName) { defaultName_ = std::move(printerName); }

const CPdfPrinterProvider::Printer* CPdfPrinterProvider::Find(const QString& name) const {
  for (const Printer& printer : printers_) {
    if (printer.name == name) return &printer;
  }
  return nullptr;
}

QString CPdfPrinterProvider::PdfPathOf(const QString& printerName) const {
  const Printer* printer = Find(printerName);
  return printer != nullptr ? printer->pdfPath : QString();
}

QStringList CPdfPrinterProvider::GetPrinterNames() const {
  QStringList names;
  for (const Printer& printer : printers_) names.append(printer.name);
  return names;
}

QString CPdfPrinterProvider::GetDefaultPrinterName() const {
  return Find(defaultName_) != nullptr ? defaultName_ : QString();
}

std::unique_ptr<QPrinter> CPdfPrinterProvider::CreatePrinter(const QString& name) const {
  const Printer* setup = Find(name);
  if (setup == nullptr) return nullptr;
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(setup->pdfPath);
  printer->setResolution(setup->resolution);
  printer->setPageLayout(
      QPageLayout(setup->pageSize, QPageLayout::Portrait, setup->marginsMM, QPageLayout::Millimeter));
  printer->setDocName(setup->name);
  return printer;
}

CPdfFileAddedProvider::CPdfFileAddedProvider(std::unique_ptr<CPrinterProvider> printers, QString folder,
                                             CPdfFilePrinter::Delivery delivery, CPdfFilePrinter::Clock clock)
    : printers_(std::move(printers)),
      folder_(std::move(folder)),
      delivery_(std::move(delivery)),
      clock_(std::move(clock)) {}

QStringList CPdfFileAddedProvider::GetPrinterNames() const {
  QStringList names = printers_->GetPrinterNames();
  names.append(QString::fromLatin1(kPdfFilePrinterName));
  return names;
}

QString CPdfFileAddedProvider::GetDefaultPrinterName() const {
  const QString name = printers_->GetDefaultPrinterName();
  return name.isEmpty() ? QString::fromLatin1(kPdfFilePrinterName) : name;
}

std::unique_ptr<QPrinter> CPdfFileAddedProvider::CreatePrinter(const QString& name) const {
  if (name == QLatin1String(kPdfFilePrinterName)) return std::make_unique<CPdfFilePrinter>(folder_, clock_, delivery_);
  return printers_->CreatePrinter(name);
}
