/*
 * Turns a font's characters into filled, optionally extruded GL polygons, either drawn at once or
 * compiled into one display list per character. Qt supplies the outline as closed contours scaled
 * to em units, GLU splits the faces into primitives through the callbacks below, and the side
 * walls are emitted directly as quads. Each character ends by moving the current matrix along x,
 * which places the next one. GL calls go to the current context.
 */
#include "output/glscene/OutlineFont.h"

#include <GL/glu.h>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>
#include <array>
#include <cmath>
#include <deque>
#include <memory>

#include "mfcgui/QtText.h"

namespace {

// Vertices handed to the tessellator live here until the polygon ends,
// those it makes at crossings too.
struct TessPolygon {
  // GLU keeps pointers to these vertices until the polygon ends. A deque leaves existing elements
  // in place when it grows at the end; a vector could move them and leave those pointers dangling.
  std::deque<std::array<GLdouble, 3>> vertices;
};

void GLAPIENTRY TessBegin(GLenum type) { glBegin(type); }
void GLAPIENTRY TessVertex(void* vertex) { glVertex3dv(static_cast<const GLdouble*>(vertex)); }
void GLAPIENTRY TessEnd() { glEnd(); }
// GLU calls this where contours cross or vertices merge and needs a new vertex that outlives the
// call, so it is stored with the polygon's others. The pointer put in *out later reaches
// TessVertex. The weights can be ignored because a vertex carries nothing but its position.
void GLAPIENTRY TessCombine(const GLdouble coordinates[3], void* /*vertexData*/[4], const GLfloat /*weights*/[4],
                            void** out, void* polygon) {
  auto& made = static_cast<TessPolygon*>(polygon)->vertices;
  made.push_back({coordinates[0], coordinates[1], coordinates[2]});
  *out = made.back().data();
}

using TessDeleter = void (*)(GLUtesselator*);

std::unique_ptr<GLUtesselator, TessDeleter> NewTessellator() {
  std::unique_ptr<GLUtesselator, TessDeleter> tess(gluNewTess(), &gluDeleteTess);
  gluTessCallback(tess.get(), GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(&TessBegin));
  gluTessCallback(tess.get(), GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(&TessVertex));
  gluTessCallback(tess.get(), GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(&TessEnd));
  // The _DATA form passes on the pointer given to gluTessBeginPolygon, which TessCombine needs to
  // find its storage.
  gluTessCallback(tess.get(), GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&TessCombine));
  // Overlapping strokes that run the same way stay filled, while an inner contour running the
  // opposite way cuts a hole.
  gluTessProperty(tess.get(), GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
  return tess;
}

// The closing point a subpath repeats is not a vertex of its own.
int CornerCount(const QPolygonF& contour) {
  int n = static_cast<int>(contour.size());
  // A square arrives as five points, the last equal to the first, and counts as four corners.
  if (n > 1 && contour.first() == contour.last()) --n;
  return n;
}

// One face of the glyph at height z, facing +z (facing 1) or -z (-1).
void DrawFace(GLUtesselator* tess, const QList<QPolygonF>& contours, double z, double facing) {
  TessPolygon polygon;
  glNormal3d(0.0, 0.0, facing);
  // GLU orients its output counter-clockwise about this normal, so the back face gets the opposite
  // winding from the same contours.
  gluTessNormal(tess, 0.0, 0.0, facing);
  gluTessBeginPolygon(tess, &polygon);
  for (const QPolygonF& contour : contours) {
    gluTessBeginContour(tess);
    for (int i = 0; i < CornerCount(contour); ++i) {
      polygon.vertices.push_back({contour[i].x(), contour[i].y(), z});
      GLdouble* vertex = polygon.vertices.back().data();
      // The first pointer gives the coordinates to tessellate, the second is what TessVertex
      // receives back.
      gluTessVertex(tess, vertex, vertex);
    }
    gluTessEndContour(tess);
  }
  gluTessEndPolygon(tess);
}

// The walls between the front face and the back face at z = -depth.
void DrawSides(const QList<QPolygonF>& contours, double depth) {
  glBegin(GL_QUADS);
  for (const QPolygonF& contour : contours) {
    const int n = CornerCount(contour);
    for (int i = 0; i < n; ++i) {
      const QPointF p = contour[i];
      // The modulo joins the last corner to the first and so closes the wall.
      const QPointF q = contour[(i + 1) % n];
      const double dx = q.x() - p.x(), dy = q.y() - p.y();
      const double length = std::hypot(dx, dy);
      // Coinciding neighbours have no direction, and dividing by their length would fail.
      if (length == 0.0) continue;
      // The edge direction turned a quarter to the right: an edge from (0, 0) to (0, 2) gets the
      // normal (1, 0, 0).
      glNormal3d(dy / length, -dx / length, 0.0);
      glVertex3d(p.x(), p.y(), 0.0);
      glVertex3d(q.x(), q.y(), 0.0);
      glVertex3d(q.x(), q.y(), -depth);
      glVertex3d(p.x(), p.y(), -depth);
    }
  }
  glEnd();
}

// The font's outlines in em units and the tessellator that fills them.
class OutlineGlyphs {
 public:
  explicit OutlineGlyphs(const QFont& font)
      : m_font(font), m_metrics(font), m_tess(NewTessellator()) {
    m_em = QFontInfo(font).pixelSize();
    // The fallbacks keep the em positive, since Draw divides by it.
    if (m_em <= 0.0) m_em = m_metrics.height();
    if (m_em <= 0.0) m_em = 1.0;
  }

  void Draw(unsigned char code, float extrusion) {
    const QString character = ToQString(CString(1, static_cast<char>(code)));
    QPainterPath outline;
    outline.addText(QPointF(0.0, 0.0), m_font, character);
    // Qt's y runs down; em units with y up.
    const QList<QPolygonF> contours = outline.toSubpathPolygons(QTransform::fromScale(1.0 / m_em, -1.0 / m_em));
    if (!contours.isEmpty()) {
      DrawFace(m_tess.get(), contours, 0.0, 1.0);
      if (extrusion != 0.0f) {
        DrawFace(m_tess.get(), contours, -extrusion, -1.0);
        DrawSides(contours, extrusion);
      }
    }
    // The move is not undone here, so a caller that needs its old matrix must save it. An advance
    // of 12 pixels at an em of 24 moves by 0.5.
    glTranslated(m_metrics.horizontalAdvance(character) / m_em, 0.0, 0.0);
  }

 private:
  QFont m_font;
  QFontMetricsF m_metrics;
  double m_em;
  std::unique_ptr<GLUtesselator, TessDeleter> m_tess;
};

}  // namespace

void DrawOutlineCharacter(const QFont& font, unsigned char code, float extrusion) {
  OutlineGlyphs(font).Draw(code, extrusion);
}

// One OutlineGlyphs serves all the lists, so the tessellator is created once. Tessellation runs
// now; a list records just the resulting GL calls.
void CompileOutlineFontLists(const QFont& font, float extrusion, GLuint listBase, GLsizei count) {
  OutlineGlyphs glyphs(font);
  for (GLsizei code = 0; code < count; ++code) {
    glNewList(listBase + static_cast<GLuint>(code), GL_COMPILE);
    // The cast limits codes to 0 to 255; code 256 would draw character 0 again.
    glyphs.Draw(static_cast<unsigned char>(code), extrusion);
    glEndList();
  }
}
