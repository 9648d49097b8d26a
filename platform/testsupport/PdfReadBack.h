#pragma once
// Printing tests print to a PDF file through the PDF printer provider and
// read it back with poppler-utils: the page size and count (pdfinfo) and the
// text (pdftotext). ScopedPdfPrinter installs the provider for one test and
// puts the one before back.

#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QRect>
#include <QPageSize>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <memory>

#include "mfcgui/PrinterProvider.h"

namespace testsupport {

class ScopedPdfPrinter {
 public:
  // The default printer prints to <build>/samples/<fileName>.
  explicit ScopedPdfPrinter(const QString& fileName, const QString& printerName = QStringLiteral("Test PDF Printer"),
                            QPageSize pageSize = QPageSize(QPageSize::Letter), int resolution = 600,
                            QMarginsF marginsMM = QMarginsF(6.35, 6.35, 6.35, 6.35));
  ~ScopedPdfPrinter();
  ScopedPdfPrinter(const ScopedPdfPrinter&) = delete;
  ScopedPdfPrinter& operator=(const ScopedPdfPrinter&) = delete;

  const QString& PdfPath() const { return pdfPath_; }

 private:
  QString pdfPath_;
  std::unique_ptr<CPrinterProvider> previous_;
};

// The text of a PDF in reading order (pdftotext -layout); empty when it cannot be read.
QString PdfText(const QString& pdfPath);
// The number of pages and the size of the first page in points; 0 and an
// empty size when it cannot be read.
int PdfPageCount(const QString& pdfPath);
QSizeF PdfPageSizePoints(const QString& pdfPath);
// The document's title (pdfinfo); empty when it has none or cannot be read.
QString PdfTitle(const QString& pdfPath);
// A page (the first unless told, counted from 1) rendered at the resolution
// (pdftoppm), only the area (pixels at that resolution) when one is given;
// null when it cannot be read.
QImage PdfPageImage(const QString& pdfPath, int dotsPerInch, int page = 1, const QRect& area = QRect());
// The pixel sizes of the images the PDF holds, as stored (pdfimages -list).
QList<QSize> PdfImageSizes(const QString& pdfPath);

}  // namespace testsupport
