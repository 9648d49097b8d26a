// The PDF printer of the tests and poppler-utils read-backs.

#include "testsupport/PdfReadBack.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "testsupport/WidgetImages.h"

namespace testsupport {

ScopedPdfPrinter::ScopedPdfPrinter(const QString& fileName, const QString& printerName, QPageSize pageSize,
                                   int resolution)
    : pdfPath_(SamplesFolder() + QLatin1Char('/') + fileName) {
  previous_ = CPrinterProvider::Install(
      std::make_unique<CPdfPrinterProvider>(printerName, pdfPath_, std::move(pageSize), resolution));
}

ScopedPdfPrinter::~ScopedPdfPrinter() { CPrinterProvider::Install(std::move(previous_)); }

namespace {

QString RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    return QString();
  }
  return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

QString PdfText(const QString& pdfPath) { return RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")}); }

int PdfPageCount(const QString& pdfPath) {
  const QString info = RunTool(QStringLiteral("pdfinfo"), {pdfPath});
  const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
  return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QSizeF PdfPageSizePoints(const QString& pdfPath) {
  const QString info = RunTool(QStringLiteral("pdfinfo"), {pdfPath});
  const QRegularExpressionMatch match =
      QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
  return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) : QSizeF();
}

QString PdfTitle(const QString& pdfPath) {
  const QString info = RunTool(QStringLiteral("pdfinfo"), {pdfPath});
  const QRegularExpressionMatch match =
      QRegularExpression(QStringLiteral("^Title:\\s+(.*)$"), QRegularExpression::MultilineOption).match(info);
  return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

QImage PdfPageImage(const QString& pdfPath, int page, int dotsPerInch) {
  QTemporaryDir folder;
  if (!folder.isValid()) return QImage();
  const QString prefix = folder.filePath(QStringLiteral("page"));
  const QString number = QString::number(page);
  QProcess process;
  process.start(QStringLiteral("pdftoppm"),
                {QStringLiteral("-f"), number, QStringLiteral("-l"), number, QStringLiteral("-r"),
                 QString::number(dotsPerInch), QStringLiteral("-gray"), QStringLiteral("-png"),
                 QStringLiteral("-singlefile"), pdfPath, prefix});
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    return QImage();
  }
  return QImage(prefix + QStringLiteral(".png"));
}

}  // namespace testsupport
