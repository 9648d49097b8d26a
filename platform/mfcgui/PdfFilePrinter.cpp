// The PDF-file printer: one new file per document in its folder.

#include "mfcgui/PdfFilePrinter.h"

#include <QDir>
#include <QFile>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>

namespace {

constexpr int kResolution = 600;
constexpr double kMarginMM = 6.35;
constexpr qsizetype kLongestDocumentPart = 64;
// Numbers after the time for documents begun in the same second.
constexpr int kMostNumbers = 9999;

bool KeptInFileName(QChar c) {
  return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char('.');
}

QString DocumentPart(const QString& documentName) {
  QString part;
  for (const QChar c : documentName) {
    if (KeptInFileName(c)) {
      part += c;
    } else if (!part.endsWith(QLatin1Char('_'))) {
      part += QLatin1Char('_');
    }
  }
  const auto cut = [](QChar c) { return c == QLatin1Char('_') || c == QLatin1Char('.'); };
  while (!part.isEmpty() && cut(part.front())) part.remove(0, 1);
  part.truncate(kLongestDocumentPart);
  while (!part.isEmpty() && cut(part.back())) part.chop(1);
  return part.isEmpty() ? QStringLiteral("printout") : part;
}

}  // namespace

CPdfFilePrinter::CPdfFilePrinter(QString folder, Clock clock, Delivery delivery)
    : CDocumentPrinter(QPrinter::HighResolution),
      folder_(std::move(folder)),
      clock_(std::move(clock)),
      delivery_(std::move(delivery)) {
  setOutputFormat(QPrinter::PdfFormat);
  setResolution(kResolution);
  setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                            QMarginsF(kMarginMM, kMarginMM, kMarginMM, kMarginMM), QPageLayout::Millimeter));
}

QString CPdfFilePrinter::BaseFileName(const QString& documentName, const QDateTime& time) {
  return DocumentPart(documentName) + QLatin1Char('_') + time.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
}

bool CPdfFilePrinter::BeginDocument(const QString& documentName) {
  filePath_.clear();
  if (!QDir().mkpath(folder_)) return false;
  const QString base = QDir(folder_).filePath(BaseFileName(documentName, clock_ ? clock_() : QDateTime::currentDateTime()));
  for (int number = 1; number <= kMostNumbers; ++number) {
    const QString path = number == 1 ? base + QStringLiteral(".pdf") : QStringLiteral("%1_%2.pdf").arg(base).arg(number);
    // Made only when no file of that name exists: the name is ours.
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      file.close();
      filePath_ = path;
      setOutputFileName(path);
      return true;
    }
    if (!file.exists()) return false;  // the folder takes no file
  }
  return false;
}

void CPdfFilePrinter::EndDocument(bool finished) {
  if (filePath_.isEmpty()) return;
  if (!finished) {
    QFile::remove(filePath_);
    filePath_.clear();
    return;
  }
  if (delivery_) delivery_(filePath_);
}
