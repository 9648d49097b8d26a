// Grabs, saved pictures and pixel helpers of the widget tests.

#include "testsupport/WidgetImages.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <cstdlib>

namespace testsupport {

namespace {

QString BuildSubfolder(const char* name) {
  const char* build = std::getenv("ZV_TEST_BUILD_DIR");
  // An empty variable counts as unset, so the folders then go below the system's temporary folder.
  const QString root = build != nullptr && *build != '\0' ? QString::fromLocal8Bit(build) : QDir::tempPath();
  const QString folder = root + QLatin1Char('/') + QLatin1String(name);
  QDir().mkpath(folder);
  return folder;
}

}  // namespace

QString ImagesFolder() { return BuildSubfolder("images"); }
QString SamplesFolder() { return BuildSubfolder("samples"); }

// RGB32 carries no alpha of its own, so the pixel helpers compare the low 24 bits only.
QImage Grab(QWidget& widget) { return widget.grab().toImage().convertToFormat(QImage::Format_RGB32); }

QImage GrabPressed(QAbstractButton& button) {
  // setDown changes the look without emitting pressed or clicked, so the button's action does not
  // run.
  button.setDown(true);
  QImage image = Grab(button);
  button.setDown(false);
  return image;
}

QImage SaveGrab(QWidget& widget, const QString& name) {
  QImage image = Grab(widget);
  SaveImage(image, name);
  return image;
}

void SaveImage(const QImage& image, const QString& name) { image.save(ImagesFolder() + QLatin1Char('/') + name + QStringLiteral(".png")); }

QRect InkBounds(const QImage& image, QColor background, QRect within) {
  if (within.isNull()) within = image.rect();
  within = within.intersected(image.rect());
  const QRgb back = background.rgb();
  // The bounds start inside out: for x from 0 to 9, left is 10 and right is -1. One differing
  // pixel at x 3 sets both to 3; with none, right stays below left and the result is null.
  int left = within.right() + 1, right = within.left() - 1, top = within.bottom() + 1, bottom = within.top() - 1;
  for (int y = within.top(); y <= within.bottom(); ++y) {
    for (int x = within.left(); x <= within.right(); ++x) {
      if ((image.pixel(x, y) & 0xFFFFFF) == (back & 0xFFFFFF)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < left) return QRect();
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

bool IsFilledWith(const QImage& image, const QRect& rect, QColor color) {
  // An empty rectangle gives true. The rectangle must lie inside the image, as nothing cuts it
  // here, unlike in InkBounds.
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    for (int x = rect.left(); x <= rect.right(); ++x) {
      if ((image.pixel(x, y) & 0xFFFFFF) != (color.rgb() & 0xFFFFFF)) return false;
    }
  }
  return true;
}

void ShowAndExpose(QWidget& widget) {
  widget.show();
  // The function has no result to report failure with, so it ends the whole test program.
  if (!QTest::qWaitForWindowExposed(&widget)) std::abort();
}

void RunEventsFor(int milliseconds) { QTest::qWait(milliseconds); }

}  // namespace testsupport
