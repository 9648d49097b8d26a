#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>

#include "mfcgui/DeviceContext.h"
#include "mfcgui/PrinterProvider.h"
#include "testsupport/PdfReadBack.h"

namespace {

TEST(PrinterProvider, ThePdfPrinterPrintsWhatIsDrawnOnIt) {
  const testsupport::ScopedPdfPrinter pdf(QStringLiteral("mfcgui_pdf_printer.pdf"));
  QFile::remove(pdf.PdfPath());
  CPrinterProvider& provider = CPrinterProvider::Get();
  EXPECT_EQ(provider.GetPrinterNames(), QStringList{QStringLiteral("Test PDF Printer")});
  EXPECT_EQ(provider.CreatePrinter(QStringLiteral("Another printer")), nullptr);
  std::unique_ptr<QPrinter> printer = provider.CreateDefaultPrinter();
  ASSERT_NE(printer, nullptr);
  {
    QPainter painter(printer.get());
    CDC dc(painter);
    LOGFONT logFont;
    logFont.lfHeight = -dc.GetDeviceCaps(LOGPIXELSY) / 4;  // 18 points
    SetFaceName(logFont, "Arial");
    CFont font;
    font.CreateFontIndirect(logFont);
    dc.SelectObject(&font);
    dc.TextOut(0, 0, "Printed through the provider");
  }
  EXPECT_TRUE(testsupport::PdfText(pdf.PdfPath()).contains(QStringLiteral("Printed through the provider")));
  EXPECT_EQ(testsupport::PdfPageCount(pdf.PdfPath()), 1);
  EXPECT_EQ(testsupport::PdfPageSizePoints(pdf.PdfPath()), QSizeF(612, 792));
}

TEST(PrinterProvider, InstallingHandsBackTheProviderBefore) {
  auto first = std::make_unique<CPdfPrinterProvider>(QStringLiteral("First"), QStringLiteral("/dev/null"));
  CPrinterProvider* firstAddress = first.get();
  EXPECT_EQ(CPrinterProvider::Install(std::move(first)), nullptr);
  EXPECT_EQ(&CPrinterProvider::Get(), firstAddress);
  std::unique_ptr<CPrinterProvider> back = CPrinterProvider::Install(nullptr);
  EXPECT_EQ(back.get(), firstAddress);
  EXPECT_NE(dynamic_cast<CSystemPrinterProvider*>(&CPrinterProvider::Get()), nullptr);
}

}  // namespace
