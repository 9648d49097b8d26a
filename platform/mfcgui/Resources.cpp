// Numbered Qt resources.

#include "mfcgui/Resources.h"

#include <QFile>
#include <QImageReader>

QString ResourcePath(const char* type, unsigned id) {
  return QStringLiteral(":/zv/%1/%2").arg(QString::fromLatin1(type)).arg(id);
}

QString ResourcePath(const char* type, const CString& name) {
  return QStringLiteral(":/zv/%1/%2")
      .arg(QString::fromLatin1(type), QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
}

namespace {

std::optional<QByteArray> ReadResource(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.readAll();
}

}  // namespace

std::optional<QByteArray> LoadResourceBytes(const char* type, unsigned id) { return ReadResource(ResourcePath(type, id)); }

std::optional<QByteArray> LoadResourceBytes(const char* type, const CString& name) {
  return ReadResource(ResourcePath(type, name));
}

QImage LoadBitmapResource(unsigned id) {
  QImageReader reader(ResourcePath(RT_BITMAP, id));
  const QImage image = reader.read();
  if (image.isNull()) return QImage();
  return image.convertToFormat(QImage::Format_RGB32);
}

QPixmap LoadImageResource(unsigned id, unsigned type, int width, int height) {
  const char* kind = type == IMAGE_BITMAP ? RT_BITMAP : RT_ICON;
  QImageReader reader(ResourcePath(kind, id));
  if (width > 0 && height > 0) reader.setScaledSize(QSize(width, height));
  QImage image = reader.read();
  if (image.isNull()) return QPixmap();
  if (width > 0 && height > 0 && image.size() != QSize(width, height)) {
    image = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  return QPixmap::fromImage(image);
}
