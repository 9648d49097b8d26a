#pragma once
// The printers of the output tests, installed for one test: "Fake Default"
// (Letter, the default printer) and "Fake Labels" (A4 with 3.5 mm margins, a
// printable page of 203 x 290 mm), each printing at 600 dpi into a PDF of its
// own in the samples folder: <name>_default.pdf and <name>_labels.pdf.
// Also the label printer of the settings for a test, and a CNC configuration
// of the test's own over the configuration folder.

#include <QFile>
#include <QPrinter>
#include <memory>

#include "configdb/ApplicationSettings.h"
#include "engine/CNCConfig.h"
#include "mfcgui/PrinterProvider.h"
#include "testsupport/WidgetImages.h"

namespace outputtest {

inline constexpr const char* kFakeDefault = "Fake Default";
inline constexpr const char* kFakeLabels = "Fake Labels";

class FakePrinters {
 public:
  explicit FakePrinters(const QString& sampleName)
      : defaultPdf_(testsupport::SamplesFolder() + QLatin1Char('/') + sampleName + QStringLiteral("_default.pdf")),
        labelsPdf_(testsupport::SamplesFolder() + QLatin1Char('/') + sampleName + QStringLiteral("_labels.pdf")) {
    QFile::remove(defaultPdf_);
    QFile::remove(labelsPdf_);
    auto provider = std::make_unique<CPdfPrinterProvider>();
    provider->AddPrinter(QString::fromLatin1(kFakeDefault), defaultPdf_);
    provider->AddPrinter(QString::fromLatin1(kFakeLabels), labelsPdf_, QPageSize(QPageSize::A4), 600,
                         QMarginsF(3.5, 3.5, 3.5, 3.5));
    provider_ = provider.get();
    previous_ = CPrinterProvider::Install(std::move(provider));
  }
  ~FakePrinters() { CPrinterProvider::Install(std::move(previous_)); }
  FakePrinters(const FakePrinters&) = delete;
  FakePrinters& operator=(const FakePrinters&) = delete;

  CPdfPrinterProvider& Provider() { return *provider_; }
  const QString& DefaultPdf() const { return defaultPdf_; }
  const QString& LabelsPdf() const { return labelsPdf_; }
  std::unique_ptr<QPrinter> LabelPrinter() const { return provider_->CreatePrinter(QString::fromLatin1(kFakeLabels)); }

 private:
  QString defaultPdf_;
  QString labelsPdf_;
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

class TestCNCConfig : public CCNCConfig {
 public:
  TestCNCConfig() = default;
};

}  // namespace outputtest
