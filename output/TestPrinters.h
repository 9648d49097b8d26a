#pragma once
// The printers of the output tests, installed for one test: "Fake Default"
// (Letter, the default printer) and "Fake Labels" (A4 with 3.5 mm margins, a
// printable page of 203 x 290 mm), each printing at 600 dpi, and "Fake
// Report" (Letter turned sideways, 600 dpi), each into a PDF of its own in the samples
// folder: <name>_default.pdf, <name>_labels.pdf and <name>_report.pdf.
// Also the label and report printers of the settings for a test, a printer
// that cannot start a second page, and a CNC configuration of the test's own
// over the configuration folder.

#include <QFile>
#include <QPrinter>
#include <memory>
#include <utility>

#include "configdb/ApplicationSettings.h"
#include "engine/CNCConfig.h"
#include "mfcgui/PrinterProvider.h"
#include "testsupport/WidgetImages.h"

namespace outputtest {

inline constexpr const char* kFakeDefault = "Fake Default";
inline constexpr const char* kFakeLabels = "Fake Labels";
inline constexpr const char* kFakeReport = "Fake Report";

class FakePrinters {
 public:
  explicit FakePrinters(const QString& sampleName)
      : defaultPdf_(testsupport::SamplesFolder() + QLatin1Char('/') + sampleName + QStringLiteral("_default.pdf")),
        labelsPdf_(testsupport::SamplesFolder() + QLatin1Char('/') + sampleName + QStringLiteral("_labels.pdf")),
        reportPdf_(testsupport::SamplesFolder() + QLatin1Char('/') + sampleName + QStringLiteral("_report.pdf")) {
    QFile::remove(defaultPdf_);
    QFile::remove(labelsPdf_);
    QFile::remove(reportPdf_);
    auto provider = std::make_unique<CPdfPrinterProvider>();
    provider->AddPrinter(QString::fromLatin1(kFakeDefault), defaultPdf_);
    provider->AddPrinter(QString::fromLatin1(kFakeLabels), labelsPdf_, QPageSize(QPageSize::A4), 600,
                         QMarginsF(3.5, 3.5, 3.5, 3.5));
    provider->AddPrinter(QString::fromLatin1(kFakeReport), reportPdf_,
                         QPageSize(QSizeF(279.4, 215.9), QPageSize::Millimeter), 600);
    provider_ = provider.get();
    previous_ = CPrinterProvider::Install(std::move(provider));
  }
  ~FakePrinters() { CPrinterProvider::Install(std::move(previous_)); }
  FakePrinters(const FakePrinters&) = delete;
  FakePrinters& operator=(const FakePrinters&) = delete;

  CPdfPrinterProvider& Provider() { return *provider_; }
  const QString& DefaultPdf() const { return defaultPdf_; }
  const QString& LabelsPdf() const { return labelsPdf_; }
  const QString& ReportPdf() const { return reportPdf_; }
  std::unique_ptr<QPrinter> LabelPrinter() const { return provider_->CreatePrinter(QString::fromLatin1(kFakeLabels)); }

 private:
  QString defaultPdf_;
  QString labelsPdf_;
  QString reportPdf_;
  CPdfPrinterProvider* provider_ = nullptr;
  std::unique_ptr<CPrinterProvider> previous_;
};

// The label printer of the application settings, put back at the end.
class ScopedLabelPrinter {
 public:
  explicit ScopedLabelPrinter(const char* name) : before_(CApplicationSettings::GetReference().GetLabelPrinterName()) {
    CApplicationSettings::GetReference().SetLabelPrinterName(name);
  }
  ~ScopedLabelPrinter() { CApplicationSettings::GetReference().SetLabelPrinterName(before_.c_str()); }
  ScopedLabelPrinter(const ScopedLabelPrinter&) = delete;
  ScopedLabelPrinter& operator=(const ScopedLabelPrinter&) = delete;

 private:
  CString before_;
};

// REPORTPRINTER of the process-wide CNC configuration (in memory), put back
// at the end.
class ScopedReportPrinter {
 public:
  explicit ScopedReportPrinter(const char* name) : before_(CCNCConfig::GetReference().GetReportPrinter()) {
    CCNCConfig::GetReference().SetReportPrinter(name);
  }
  ~ScopedReportPrinter() { CCNCConfig::GetReference().SetReportPrinter(before_.c_str()); }
  ScopedReportPrinter(const ScopedReportPrinter&) = delete;
  ScopedReportPrinter& operator=(const ScopedReportPrinter&) = delete;

 private:
  CString before_;
};

// A printer that cannot start a second page.
class OnePagePrinter : public QPrinter {
 public:
  OnePagePrinter() : QPrinter(QPrinter::HighResolution) {}
  bool newPage() override { return false; }
};

// "One Page", the only printer and the default, printing into the file at
// the resolution.
class OnePagePrinterProvider : public CPrinterProvider {
 public:
  explicit OnePagePrinterProvider(QString pdfPath, int resolution = 600)
      : pdfPath_(std::move(pdfPath)), resolution_(resolution) {}
  QStringList GetPrinterNames() const override { return {QStringLiteral("One Page")}; }
  QString GetDefaultPrinterName() const override { return QStringLiteral("One Page"); }
  std::unique_ptr<QPrinter> CreatePrinter(const QString& name) const override {
    if (name != QStringLiteral("One Page")) return nullptr;
    auto printer = std::make_unique<OnePagePrinter>();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdfPath_);
    printer->setResolution(resolution_);
    return printer;
  }

 private:
  QString pdfPath_;
  int resolution_;
};

class TestCNCConfig : public CCNCConfig {
 public:
  TestCNCConfig() = default;
};

}  // namespace outputtest
