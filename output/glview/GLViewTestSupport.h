#pragma once
// Test helpers of the 3-D view tests: a configuration record of the test's
// own, the picture of a paint in the EGL framebuffer, where a scene point
// lands on it, and a scene that counts its compilations and overlays.

#include <GL/gl.h>
#include <GL/glu.h>

#include <QImage>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "engine/CNCConfig.h"
#include "output/glview/MultiMatrixDisplayList.h"
#include "output/glview/OGImpl.h"
#include "testsupport/WidgetImages.h"
#include "testsupport/gl/EglFboContext.h"

namespace glviewtest {

class TestConfig : public CCNCConfig {
 public:
  TestConfig() : CCNCConfig() {}
};

// A multi-matrix scene that counts how often it was compiled and drawn.
class CountingScene : public CMultiMatrixDisplayList {
 public:
  using CMultiMatrixDisplayList::CMultiMatrixDisplayList;
  void BuildDisplayList() override {
    ++compiles;
    CMultiMatrixDisplayList::BuildDisplayList();
  }
  void DrawOverlay() override {
    ++overlays;
    CMultiMatrixDisplayList::DrawOverlay();
  }
  int compiles = 0;
  int overlays = 0;
};

// The framebuffer as an image (top row first).
inline QImage Picture(const gltest::EglFboContext& context) {
  glFinish();
  const std::vector<uint8_t> pixels = context.ReadPixels();
  return QImage(pixels.data(), context.Width(), context.Height(), context.Width() * 4, QImage::Format_RGBA8888)
      .convertToFormat(QImage::Format_RGB32);
}

// Resize to the framebuffer and paint once; the picture.
inline QImage PaintOnce(COGImpl& impl, const gltest::EglFboContext& context) {
  impl.Resize(context.Width(), context.Height());
  impl.Paint();
  return Picture(context);
}

// Where a scene point lands in the last paint's picture (x from the left, y
// from the top); nullopt outside it. Reads the matrices the paint left.
inline std::optional<QPoint> Project(double x, double y, double z) {
  GLdouble modelView[16], projection[16];
  GLint viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  GLdouble wx = 0, wy = 0, wz = 0;
  if (gluProject(x, y, z, modelView, projection, viewport, &wx, &wy, &wz) != GL_TRUE) return std::nullopt;
  const int px = static_cast<int>(wx);
  const int py = viewport[3] - 1 - static_cast<int>(wy);
  if (wz < 0 || wz > 1 || px < 0 || py < 0 || px >= viewport[2] || py >= viewport[3]) return std::nullopt;
  return QPoint(px, py);
}

inline bool Near(QRgb pixel, int r, int g, int b, int tolerance = 1) {
  return std::abs(qRed(pixel) - r) <= tolerance && std::abs(qGreen(pixel) - g) <= tolerance &&
         std::abs(qBlue(pixel) - b) <= tolerance;
}

// Whether a pixel of that colour lies within `radius` pixels of the point.
inline bool ColourNear(const QImage& image, QPoint at, int r, int g, int b, int radius = 1) {
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      const QPoint p = at + QPoint(dx, dy);
      if (image.rect().contains(p) && Near(image.pixel(p), r, g, b)) return true;
    }
  }
  return false;
}

// The largest difference of one channel between two pictures of one size.
inline int LargestDifference(const QImage& a, const QImage& b) {
  int largest = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q))});
    }
  }
  return largest;
}

// A path through the points (scene units).
inline std::unique_ptr<CSmartPOINT3DList> MakePath(std::initializer_list<POINT3D> points) {
  auto path = std::make_unique<CSmartPOINT3DList>();
  for (const POINT3D& p : points) path->AddAtTail(p);
  return path;
}

}  // namespace glviewtest
