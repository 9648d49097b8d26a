/*
 * Tests for GL support by making a throwaway context and surface, cheapest check first; both are
 * gone when the answer returns.
 */
#include "mfcgui/GLWidgetSupport.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QString>

namespace {

// The platforms whose windows take a GL widget's picture.
bool ComposesGLWidgets(const QString& platform) {
  // The prefix also matches variants such as "wayland-egl".
  return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland")) ||
         platform == QLatin1String("eglfs");
}

}  // namespace

bool CanShowGLWidgets(const QSurfaceFormat& format) {
  if (!ComposesGLWidgets(QGuiApplication::platformName())) return false;
  QOpenGLContext context;
  context.setFormat(format);
  if (!context.create()) return false;
  QOffscreenSurface surface;
  // Takes the format the context really got, which can differ from the one asked for, so that the
  // two match.
  surface.setFormat(context.format());
  surface.create();
  if (!surface.isValid() || !context.makeCurrent(&surface)) return false;
  context.doneCurrent();
  return true;
}
