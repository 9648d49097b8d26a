/*
 * Checks the prompts, the printer list, the default printer settings and the metrics report
 * without a dialog or a real printer. Prompts are answered by a scoped hook that records its
 * requests. Printers come from providers installed for a test, and the report is fed from a device
 * context with chosen capability values. The provider and the default settings are shared by the
 * whole process, so the tests that replace a provider also have to put the earlier one back.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <map>

#include "kabrin/PathMap.h"
#include "mfcgui/DeviceContext.h"
#include "testsupport/PdfReadBack.h"
#include "testsupport/TempDataRoot.h"
#include "workstation/windowservices/EnumPrinters.h"
#include "testsupport/WidgetImages.h"
#include "workstation/windowservices/PrinterDefaults.h"
#include "workstation/windowservices/PrinterMetrics.h"
#include "workstation/windowservices/Prompts.h"

namespace {

TEST(Prompts, RequestsGoToTheAnswererAndItsAnswerComesBack) {
  // Sets the data root that system paths are mapped below, so it has to exist before the first
  // prompt.
  testsupport::TempDataRoot root;
  std::vector<PromptRequest> seen;
  // The hook captures this variable by reference, so assigning to it later changes what the next
  // prompt returns.
  std::optional<CString> answer = CString("/home/lab/out/test.nc");
  const CScopedPromptAnswerer answerer([&](const PromptRequest& request) {
    seen.push_back(request);
    return answer;
  });

  EXPECT_EQ(GetPathName("CNC text file (*.nc)|*.nc|", "G-Code", "c:\\data\\", true), "/home/lab/out/test.nc");
  // Stops the test here if the hook was not called, since the next lines index into seen.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].kind, PromptRequest::Kind::kSaveFile);
  EXPECT_EQ(seen[0].title, QStringLiteral("G-Code"));
  EXPECT_EQ(seen[0].initialFolder, QString::fromStdString(root.Path() + "/c/data/"));
  EXPECT_EQ(seen[0].filters, QStringList{QStringLiteral("CNC text file (*.nc)")});

  EXPECT_EQ(GetPathName("GCode (*.nc)|*.nc|", "Open", "", false), "/home/lab/out/test.nc");
  EXPECT_EQ(seen[1].kind, PromptRequest::Kind::kOpenFile);
  EXPECT_EQ(seen[1].initialFolder, QString());

  answer = CString("/home/lab/db");
  EXPECT_EQ(SelectDirectory("/srv/scans", nullptr, "Select Local Database Folder"), "/home/lab/db");
  EXPECT_EQ(seen[2].kind, PromptRequest::Kind::kFolder);
  // A path that is already local comes through unchanged, although the call leaves the folder form
  // at its default, the system's.
  EXPECT_EQ(seen[2].initialFolder, QStringLiteral("/srv/scans"));

  // Cancelled prompts answer the empty text.
  answer.reset();
  // Null is accepted as the initial folder just as the empty string is above.
  EXPECT_EQ(GetPathName("GCode (*.nc)|*.nc|", "Open", nullptr, false), "");
  EXPECT_EQ(SelectDirectory(nullptr, nullptr, "Folder"), "");
}

TEST(Prompts, FiltersInQtForm) {
  struct Case {
    const char* filter;
    QStringList expected;
  };
  // The cases cover a single pair, two pairs with a pattern list in the description, a filter
  // without its closing '|', and the empty and null filters, which both give no entries.
  const Case cases[] = {
      {"GCode (*.nc)|*.nc|", {QStringLiteral("GCode (*.nc)")}},
      {"Text (*.txt;*.nc)|*.txt;*.nc|All files|*.*|",
       {QStringLiteral("Text (*.txt *.nc)"), QStringLiteral("All files (*.*)")}},
      {"Transfer files|*.abt;*.sft;*.mft", {QStringLiteral("Transfer files (*.abt *.sft *.mft)")}},
      {"", {}},
      {nullptr, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ToQtFilters(c.filter), c.expected) << (c.filter ? c.filter : "null");
}

TEST(EnumPrinters, NamesAndHandlesComeFromTheProvider) {
  // Puts a single printer named "Labels" in place for this test, so the count and names below do
  // not depend on the machine.
  const testsupport::ScopedPdfPrinter pdf(QStringLiteral("window_services_printer.pdf"), QStringLiteral("Labels"));
  const CEnumPrinters printers;
  EXPECT_EQ(printers.GetPrinterCount(), 1);
  EXPECT_EQ(printers.GetPrinterName(0), "Labels");
  // An index outside the list, on either side, gives an empty name.
  EXPECT_EQ(printers.GetPrinterName(1), "");
  EXPECT_EQ(printers.GetPrinterName(-1), "");
  EXPECT_EQ(printers.GetDefaultPrinterName(), "Labels");

  HDEVMODE devMode = nullptr;
  HDEVNAMES devNames = nullptr;
  EXPECT_FALSE(printers.SetNewPrinter(devMode, devNames, "Missing"));
  // An unknown name leaves the handle as it was, here still null.
  EXPECT_EQ(devMode, nullptr);
  ASSERT_TRUE(printers.SetNewPrinter(devMode, devNames, "Labels"));
  ASSERT_NE(devMode, nullptr);
  ASSERT_NE(devNames, nullptr);
  EXPECT_EQ(devNames->printerName, "Labels");
  EXPECT_EQ(devMode->printer->outputFileName(), pdf.PdfPath());
  // A failed choice keeps the handles; a new one replaces them.
  const HDEVMODE kept = devMode;
  EXPECT_FALSE(printers.SetNewPrinter(devMode, devNames, ""));
  // The same pointer shows that the failed choice neither freed nor replaced the handle.
  EXPECT_EQ(devMode, kept);
  ASSERT_TRUE(printers.SetNewPrinter(devMode, devNames, "Labels"));
  // FreeHandle also sets the variable passed to it to null, which the last two checks rely on.
  CEnumPrinters::FreeHandle(devMode);
  CEnumPrinters::FreeHandle(devNames);
  EXPECT_EQ(devMode, nullptr);
  EXPECT_EQ(devNames, nullptr);
}

// A PDF printer whose pages stand landscape by default.
class LandscapePrinters : public CPdfPrinterProvider {
 public:
  using CPdfPrinterProvider::CPdfPrinterProvider;
  // Builds the printer as the base class does and then turns the page. The defaults ask for the
  // default printer, so the test depends on that request reaching this override.
  std::unique_ptr<QPrinter> CreatePrinter(const QString& name) const override {
    std::unique_ptr<QPrinter> printer = CPdfPrinterProvider::CreatePrinter(name);
    if (printer != nullptr) printer->setPageOrientation(QPageLayout::Landscape);
    return printer;
  }
};

// No printer at all.
class NoPrinters : public CPrinterProvider {
 public:
  QStringList GetPrinterNames() const override { return {}; }
  QString GetDefaultPrinterName() const override { return {}; }
  std::unique_ptr<QPrinter> CreatePrinter(const QString&) const override { return nullptr; }
};

TEST(PrinterDefaults, TakeTheDefaultPrintersOrientationAndPortraitWithoutOne) {
  // This is the object shared by the whole process and may hold values from earlier use, so each
  // provider is followed by a new selection before anything is checked.
  CPrinterDefaults& defaults = CPrinterDefaults::Get();
  {
    // The inner block ends this printer's scope before the next provider is installed, so the two
    // installations do not overlap.
    const testsupport::ScopedPdfPrinter pdf(QStringLiteral("window_services_defaults.pdf"), QStringLiteral("Office"));
    EXPECT_TRUE(defaults.UpdatePrinterSelection());
    EXPECT_EQ(defaults.GetPrinterName(), "Office");
    EXPECT_FALSE(defaults.IsLandscape());
  }
  // The provider found here is held until the end of the test, where it is installed again.
  auto previous = CPrinterProvider::Install(
      std::make_unique<LandscapePrinters>(QStringLiteral("Wide"), testsupport::SamplesFolder() + "/wide.pdf"));
  EXPECT_TRUE(defaults.UpdatePrinterSelection());
  EXPECT_TRUE(defaults.IsLandscape());
  EXPECT_EQ(defaults.GetOrientation(), CPrinterDefaults::DMORIENT_LANDSCAPE);

  // A job's printer takes the default orientation, whatever its own.
  std::unique_ptr<QPrinter> job = CPrinterProvider::Get().CreateDefaultPrinter();
  ASSERT_NE(job, nullptr);
  // The job's printer is landscape from its provider. Setting the opposite default shows that
  // ApplyTo overrides the printer's own orientation.
  defaults.SetOrientation(CPrinterDefaults::DMORIENT_PORTRAIT);
  defaults.ApplyTo(*job);
  EXPECT_EQ(job->pageLayout().orientation(), QPageLayout::Portrait);

  CPrinterProvider::Install(std::make_unique<NoPrinters>());
  // The defaults still hold the name "Wide" from the last successful selection, so the empty name
  // below shows that a failed one clears it.
  EXPECT_FALSE(defaults.UpdatePrinterSelection());
  EXPECT_EQ(defaults.GetPrinterName(), "");
  EXPECT_FALSE(defaults.IsLandscape());
  // Without this, later tests in the process would run with no printer.
  CPrinterProvider::Install(std::move(previous));
}

// A device that answers the values it is given (0 for the others).
class FakeDC : public CDC {
 public:
  explicit FakeDC(std::initializer_list<std::pair<const int, int>> values) : CDC(image_), values_(values) {}
  // Capabilities that were not listed read as 0, which lets a test leave out the resolution or the
  // physical size.
  int GetDeviceCaps(int index) const override {
    const auto found = values_.find(index);
    return found == values_.end() ? 0 : found->second;
  }

 private:
  QImage image_{1, 1, QImage::Format_RGB32};
  std::map<int, int> values_;
};

TEST(PrinterMetrics, ReportOfASnapshot) {
  // The two resolutions differ, so a length divided by the wrong one would show in the text. The
  // right margin is 2550 - 2400 - 30 = 120 pixels, 0.40 inches at 300 dpi; the bottom one is 2200
  // - 2000 - 50 = 150 pixels, 0.75 inches at 200 dpi.
  FakeDC dc({{LOGPIXELSX, 300}, {LOGPIXELSY, 200}, {PHYSICALOFFSETX, 30}, {PHYSICALOFFSETY, 50},
             {HORZRES, 2400}, {VERTRES, 2000}, {PHYSICALWIDTH, 2550}, {PHYSICALHEIGHT, 2200}});
  EXPECT_EQ(GetPrinterMetricsText(CDCInfo(dc)),
            "Pixels X: 300 dpi\n"
            "Pixels Y: 200 dpi\n"
            "Unprintable space on left: 30 pixels = 0.10 inches\n"
            "Unprintable space on top: 50 pixels = 0.25 inches\n"
            "Printable space (Horizontal): 2400 pixels = 8.00 inches\n"
            "Printable space (Vertical): 2000 pixels = 10.00 inches\n"
            "Total Physical (Horizontal): 2550 pixels = 8.50 inches\n"
            "Unprintable space on right: 120 pixels = 0.40 inches\n"
            "Total Physical (Vertical): 2200 pixels = 11.00 inches\n"
            "Unprintable space on bottom: 150 pixels = 0.75 inches\n");

  // No physical size: no right or bottom margin; no resolution: 0 inches.
  FakeDC empty({{HORZRES, 100}});
  const CString text = GetPrinterMetricsText(CDCInfo(empty));
  EXPECT_NE(text.find("Printable space (Horizontal): 100 pixels = 0.00 inches\n"), CString::npos);
  EXPECT_NE(text.find("Unprintable space on right: 0 pixels = 0.00 inches\n"), CString::npos);

  // The default printer of the provider: Letter at 600 dpi, 6.35 mm margins.
  const testsupport::ScopedPdfPrinter pdf(QStringLiteral("window_services_metrics.pdf"));
  const CString printer = GetPrinterMetricsText(CPrinterDCInfo());
  // Each resolution line has 18 characters with its line break, so the first 36 are exactly these
  // two lines.
  EXPECT_EQ(printer.substr(0, 36), "Pixels X: 600 dpi\nPixels Y: 600 dpi\n");
  // 6.35 mm are a quarter of an inch, which at 600 dpi makes 150 pixels.
  EXPECT_NE(printer.find("Unprintable space on right: 150 pixels = 0.25 inches\n"), CString::npos);
}

}  // namespace
