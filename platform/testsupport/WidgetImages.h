#pragma once
// Pictures of widgets for tests: a grab as a 32-bit image to look at pixel
// by pixel, saved to <build>/images/<name>.png ($ZV_TEST_BUILD_DIR) so people
// can see what the test saw; the folder for saved samples; and small pixel
// helpers.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

class QAbstractButton;

namespace testsupport {

// <build>/images/ and <build>/samples/ (created); the system's temporary
// folder when the build folder is not known.
QString ImagesFolder();
QString SamplesFolder();

// The widget as painted now (a paint event runs), 32 bits without alpha.
QImage Grab(QWidget& widget);
// A button as painted while held down.
QImage GrabPressed(QAbstractButton& button);
// The same, also saved as <build>/images/<name>.png.
QImage SaveGrab(QWidget& widget, const QString& name);
void SaveImage(const QImage& image, const QString& name);

// The smallest rectangle holding every pixel whose colour differs from the
// background; null when there is none.
QRect InkBounds(const QImage& image, QColor background, QRect within = QRect());
// Whether every pixel of the rectangle has the colour.
bool IsFilledWith(const QImage& image, const QRect& rect, QColor color);

// Shows a widget and waits until the window system has exposed it.
void ShowAndExpose(QWidget& widget);
// Lets queued events and timers run for the time given.
void RunEventsFor(int milliseconds);

}  // namespace testsupport

// Readable QStrings, rectangles and sizes in test failures.
#include <ostream>
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QRect& rect, std::ostream* out) {
  *out << '(' << rect.x() << ", " << rect.y() << ' ' << rect.width() << " x " << rect.height() << ')';
}
inline void PrintTo(const QSize& size, std::ostream* out) { *out << size.width() << " x " << size.height(); }
