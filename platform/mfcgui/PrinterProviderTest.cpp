#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>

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

namespace {

constexpr const char* kPdfFile = CPdfFileAddedProvider::kPdfFilePrinterName;

// Prints one page with the text as the named document; the context's result.
int PrintDocument(CDC& dc, const char* name, const char* text) {
  DOCINFO info;
  info.cbSize = 20;
  info.lpszDocName = name;
  if (dc.StartDoc(info) <= 0) return SP_ERROR;
  dc.StartPage();
  dc.TextOut(0, 0, text);
  dc.EndPage();
  return dc.EndDoc();
}

TEST(PdfFilePrinter, ComesAfterTheOtherPrintersAndIsTheDefaultOnlyWithoutOne) {
  const struct {
    QStringList others;
    QString otherDefault;
    QStringList names;
    QString defaultName;
  } cases[] = {
      {{}, {}, {kPdfFile}, kPdfFile},
      {{"Office", "Labels"}, "Office", {"Office", "Labels", kPdfFile}, "Office"},
      {{"Office"}, {}, {"Office", kPdfFile}, kPdfFile},
  };
  for (const auto& c : cases) {
    auto others = std::make_unique<CPdfPrinterProvider>();
    for (const QString& name : c.others) others->AddPrinter(name, QStringLiteral("/dev/null"));
    others->SetDefaultPrinter(c.otherDefault);
    const CPdfFileAddedProvider provider(std::move(others), QStringLiteral("/nowhere"));
    EXPECT_EQ(provider.GetPrinterNames(), c.names) << c.others.join(',').toStdString();
    EXPECT_EQ(provider.GetDefaultPrinterName(), c.defaultName) << c.others.join(',').toStdString();
    for (const QString& name : c.others) {
      EXPECT_EQ(provider.CreatePrinter(name)->outputFileName(), QStringLiteral("/dev/null")) << "the other's printer";
    }
    EXPECT_NE(dynamic_cast<CPdfFilePrinter*>(provider.CreatePrinter(kPdfFile).get()), nullptr);
    EXPECT_EQ(provider.CreatePrinter(QStringLiteral("Missing")), nullptr);
  }
}

TEST(PdfFilePrinter, FileNamesHoldTheDocumentsNameAndTheTime) {
  const QDateTime time(QDate(2024, 3, 5), QTime(14, 7, 9));
  const struct {
    QString document;
    QString name;
  } cases[] = {
      {"tessaran", "tessaran_2024-03-05_14-07-09"},
      {"CNC  SHEET 1 BATCH 3", "CNC_SHEET_1_BATCH_3_2024-03-05_14-07-09"},
      {"../a/b\\c:d*e", "a_b_c_d_e_2024-03-05_14-07-09"},
      {QString::fromUtf8("Grüße.v2 "), QString::fromUtf8("Grüße.v2_2024-03-05_14-07-09")},
      {"", "printout_2024-03-05_14-07-09"},
      {" / ", "printout_2024-03-05_14-07-09"},
      {QString(100, QLatin1Char('x')), QString(64, QLatin1Char('x')) + "_2024-03-05_14-07-09"},
  };
  for (const auto& c : cases) EXPECT_EQ(CPdfFilePrinter::BaseFileName(c.document, time), c.name) << c.document.toStdString();
}

TEST(PdfFilePrinter, EachDocumentIsANewFileAndOnlyFinishedOnesAreDelivered) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QString folder = root.filePath(QStringLiteral("printouts"));
  QStringList delivered;
  const QDateTime time(QDate(2024, 3, 5), QTime(14, 7, 9));
  const CPdfFileAddedProvider provider(
      std::make_unique<CPdfPrinterProvider>(), folder, [&](const QString& path) { delivered << path; },
      [&] { return time; });

  // Two documents of one name in one second: the second is numbered and
  // the first stays as it was.
  for (const char* text : {"First printout", "Second printout"}) {
    CDC dc;
    ASSERT_TRUE(dc.Attach(provider.CreatePrinter(kPdfFile)));
    EXPECT_GT(PrintDocument(dc, "CNC  SHEET 1 BATCH 3", text), 0);
  }
  const QString first = folder + QStringLiteral("/CNC_SHEET_1_BATCH_3_2024-03-05_14-07-09.pdf");
  const QString second = folder + QStringLiteral("/CNC_SHEET_1_BATCH_3_2024-03-05_14-07-09_2.pdf");
  EXPECT_EQ(delivered, QStringList({first, second}));
  EXPECT_TRUE(testsupport::PdfText(first).contains(QStringLiteral("First printout")));
  EXPECT_TRUE(testsupport::PdfText(second).contains(QStringLiteral("Second printout")));
  EXPECT_EQ(testsupport::PdfPageSizePoints(first), QSizeF(612, 792)) << "Letter";
  EXPECT_EQ(testsupport::PdfTitle(first), QStringLiteral("CNC  SHEET 1 BATCH 3"));
  EXPECT_TRUE(QFileInfo(first).permissions() & QFileDevice::ReadOwner);

  // An aborted document and one that never began leave no file behind.
  {
    CDC dc;
    ASSERT_TRUE(dc.Attach(provider.CreatePrinter(kPdfFile)));
    DOCINFO info;
    info.lpszDocName = "Aborted";
    ASSERT_GT(dc.StartDoc(info), 0);
    dc.StartPage();
    dc.TextOut(0, 0, "Never delivered");
    dc.AbortDoc();
  }
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({QFileInfo(first).fileName(), QFileInfo(second).fileName()}));
  EXPECT_EQ(delivered.size(), 2);

  QFile blocker(root.filePath(QStringLiteral("blocked")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const CPdfFileAddedProvider blocked(std::make_unique<CPdfPrinterProvider>(), blocker.fileName() + "/printouts",
                                      [&](const QString& path) { delivered << path; });
  CDC dc;
  ASSERT_TRUE(dc.Attach(blocked.CreatePrinter(kPdfFile)));
  EXPECT_EQ(PrintDocument(dc, "Nowhere", "text"), SP_ERROR) << "a folder that cannot be made";
  EXPECT_EQ(delivered.size(), 2);
}

}  // namespace
