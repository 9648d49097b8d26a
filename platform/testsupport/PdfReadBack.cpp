// The PDF printer of the tests and poppler-utils read-backs.

#include "testsupport/PdfReadBack.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "testsupport/WidgetImages.h"

namespace testsupport {

// The path is set before the body runs, because the provider is built from it. Install hands back
// the provider it replaces, and this object keeps it until the destructor installs it again, so
// nested printers must end in reverse order of their creation.
ScopedPdfPrinter::ScopedPdfPrinter(const QString& fileName, const QString& printerName, QPageSize pageSize,
                                   int resolution, QMarginsF marginsMM)
    : pdfPath_(SamplesFolder() + QLatin1Char('/') + fileName) {
  previous_ = CPrinterProvider::Install(
      std::make_unique<CPdfPrinterProvider>(printerName, pdfPath_, std::move(pageSize), resolution, marginsMM));
}

ScopedPdfPrinter::~ScopedPdfPrinter() { CPrinterProvider::Install(std::move(previous_)); }

namespace {

// Gives the tool's standard output, or an empty string when it cannot start, runs longer than 30
// seconds, crashes or exits with a code other than 0. The readers below need no error path of
// their own: their patterns find nothing in an empty string.
QString RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    return QString();
  }
  return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

// The last argument "-" makes pdftotext write to standard output, where RunTool collects it,
// instead of to a file.
QString PdfText(const QString& pdfPath) { return RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")}); }

int PdfPageCount(const QString& pdfPath) {
  const QString info = RunTool(QStringLiteral("pdfinfo"), {pdfPath});
  const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
  return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QSizeF PdfPageSizePoints(const QString& pdfPath) {
  const QString info = RunTool(QStringLiteral("pdfinfo"), {pdfPath});
  // A line "Page size: 612 x 792 pts (letter)" gives QSizeF(612, 792).
  const QRegularExpressionMatch match =
      QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
  return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) : QSizeF();
}

QString PdfTitle(const QString& pdfPath) {
  const QString info = RunTool(QStringLiteral("pdfinfo"), {pdfPath});
  // Title is one line among many, so ^ and $ have to match at line breaks, which needs
  // MultilineOption.
  const QRegularExpressionMatch match =
      QRegularExpression(QStringLiteral("^Title:\\s+(.*)$"), QRegularExpression::MultilineOption).match(info);
  return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

QImage PdfPageImage(const QString& pdfPath, int dotsPerInch, int page, const QRect& area) {
  // The folder goes when the function returns; by then the image has been loaded into memory.
  QTemporaryDir folder;
  if (!folder.isValid()) return QImage();
  const QString root = folder.filePath(QStringLiteral("page"));
  // With -singlefile the tool adds no page number to the name, so the result is exactly root plus
  // ".png". The same page as first and last renders just that one.
  QStringList arguments{QStringLiteral("-png"),        QStringLiteral("-singlefile"), QStringLiteral("-f"),
                        QString::number(page),         QStringLiteral("-l"),          QString::number(page),
                        QStringLiteral("-r"),          QString::number(dotsPerInch)};
  if (area.isValid()) {
    arguments << QStringLiteral("-x") << QString::number(area.x()) << QStringLiteral("-y") << QString::number(area.y())
              << QStringLiteral("-W") << QString::number(area.width()) << QStringLiteral("-H")
              << QString::number(area.height());
  }
  arguments << pdfPath << root;
  // The picture arrives as a file, so the returned text is ignored. If the tool fails to write it,
  // loading gives a null image, which stays null through the conversion.
  RunTool(QStringLiteral("pdftoppm"), arguments);
  return QImage(root + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

QList<QSize> PdfImageSizes(const QString& pdfPath) {
  // Rows after the dashed line: page, num, type, width, height, ...
  const QStringList lines = RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdfPath}).split(QLatin1Char('\n'));
  QList<QSize> sizes;
  bool table = false;
  for (const QString& line : lines) {
    if (line.startsWith(QStringLiteral("---"))) {
      table = true;
      continue;
    }
    // Collapsing the padding makes the columns countable: "1 0 image 640 480 rgb" gives QSize(640,
    // 480). The empty piece after the last line break has too few columns and is skipped.
    const QStringList columns = line.simplified().split(QLatin1Char(' '));
    if (table && columns.size() > 4) sizes.append(QSize(columns[3].toInt(), columns[4].toInt()));
  }
  return sizes;
}

}  // namespace testsupport
