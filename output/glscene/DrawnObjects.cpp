/*
 * Draws the surroundings of a tool path view with immediate-mode GL calls. Sizes come from a
 * configuration record or the constructor and go to the free shape functions at the end. These
 * change no state but the polygon mode, so colour, line width and lighting must be set before they
 * are called. Translucent parts run between a begin and an end helper that switch blending and
 * lighting; line widths are read before a change and put back afterwards.
 */
#include "output/glscene/DrawnObjects.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int kToolSegments = 48;
constexpr float kSheetTopColour[4] = {0.85f, 1.0f, 0.85f, 0.3f};

struct SheetOrigin {
  float x, y;
};

SheetOrigin OriginOf(const CCNCConfig& config) {
  if (!config.GetUseZeroOffsets()) return {0.0f, 0.0f};
  return {config.GetXZero(), config.GetYZero()};
}

void BeginTranslucent() {
  glDisable(GL_LIGHTING);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// Sets fixed values and restores nothing: lighting is on afterwards even if it was off before
// BeginTranslucent.
void EndTranslucent() {
  glDisable(GL_BLEND);
  glEnable(GL_LIGHTING);
}

// glGet calls run at once and are not recorded in a display list, so while one is compiled this is
// the width at that time, and the list later sets that one again.
float CurrentLineWidth() {
  GLfloat width = 1.0f;
  glGetFloatv(GL_LINE_WIDTH, &width);
  return width;
}

// A thin upright band along Y at x: 20 lines from (x, y0, 0) to
// (x, y1, z), z = 0.0, 0.1, ... below 2.0 (summed in single precision).
void DrawBand(float x, float y0, float y1) {
  for (float z = 0.0f; z < 2.0f; z += 0.1f) DrawLine(x, y0, 0.0f, x, y1, z);
}

}  // namespace

// ---- sheet top ------------------------------------------------------------------

CGLDrawSheetTop::CGLDrawSheetTop(const CCNCConfig& config)
    : m_mode(config.GetShowSheetTop()),
      m_originX(OriginOf(config).x),
      m_originY(OriginOf(config).y),
      m_width(config.GetSheetWidth()),
      m_length(config.GetSheetLength()),
      m_top(config.GetSheetTop()) {}

void CGLDrawSheetTop::Draw() {
  if (m_mode == kNone) return;
  if (m_mode == kTransparent) {
    BeginTranslucent();
    glColor4fv(kSheetTopColour);
    DrawRect(m_originX, m_originY, m_top, m_width, m_length);
    EndTranslucent();
    return;
  }
  // No GL state but the colour is set here, so the alpha of 0.3 shows only if blending is already
  // on.
  glColor4fv(kSheetTopColour);
  DrawRect(m_originX, m_originY, m_top, m_width, m_length);
}

// ---- tool circle ------------------------------------------------------------------

CGLDrawMillEnd::CGLDrawMillEnd(float radius, float centreX, float centreY, float lineWidth, const float colour[4])
    : m_radius(radius), m_centreX(centreX), m_centreY(centreY), m_lineWidth(lineWidth) {
  std::copy(colour, colour + 4, m_colour);
}

void CGLDrawMillEnd::Draw() {
  const float previous = CurrentLineWidth();
  glLineWidth(m_lineWidth);
  glColor4fv(m_colour);
  DrawCircle(m_centreX, m_centreY, m_radius, kToolSegments);
  glLineWidth(previous);
}

// ---- mill table -------------------------------------------------------------------

CGLDrawMillTable::CGLDrawMillTable(const CCNCConfig& config) : m_config(config) {}

void CGLDrawMillTable::Draw() {
  // The record is held by reference and read at each draw, so it must outlive this object.
  const SheetOrigin origin = OriginOf(m_config);
  const float ox = origin.x, oy = origin.y;
  const float width = m_config.GetSheetWidth();
  const float length = m_config.GetSheetLength();

  glColor4f(0.1f, 0.1f, 0.0f, 1.0f);
  DrawAxes(width + ox, length + oy, 50.0f);

  const float lineWidth = CurrentLineWidth();
  // Tool sizes are diameters in tenths of a millimetre.
  const float cutterColour[4] = {0.8f, 0.1f, 0.0f, 1.0f};
  // 0.05 halves the diameter and turns tenths into millimetres: 60 becomes a radius of 3 mm.
  CGLDrawMillEnd(static_cast<float>(m_config.GetCutHeadTenthsMM()) * 0.05f, ox, oy, 3.0f * lineWidth, cutterColour)
      .Draw();
  const float trimColour[4] = {0.2f, 0.8f, 0.0f, 1.0f};
  CGLDrawMillEnd(static_cast<float>(m_config.GetTrimHeadTenthsMM()) * 0.05f, ox, oy, 1.5f * lineWidth, trimColour)
      .Draw();

  BeginTranslucent();
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glColor4f(0.4f, 0.4f, 0.4f, 0.1f);  // travel area
  // Lies 10 below the sheet and is blended first, so that from above the sheet is laid over it;
  // the result of blending depends on the order.
  DrawRect(0.0f, 0.0f, -10.0f, m_config.GetMaxMachineX(), m_config.GetMaxMachineY());
  glColor4f(0.85f, 0.7f, 0.54f, 0.4f);  // sheet
  DrawRect(ox, oy, 0.0f, width, length);
  EndTranslucent();

  // Where the fixed-position tiles are milled: per pair a band at x, one a
  // tile spacing further, then the spacing between pairs.
  glColor4f(0.5f, 0.5f, 0.0f, 1.0f);
  // x moves on after each band: with a tile spacing of 150 and a pair spacing of 40, two pairs
  // stand at 0, 150, 190 and 340 from the first band.
  float x = m_config.GetXOffset() + ox;
  const float tileSpacing = static_cast<float>(m_config.GetFixedSpacingBetweenTenthMM()) / 10.0f;
  const float pairSpacing = static_cast<float>(m_config.GetFixedPairBlocSpacingBetweenTenthMM()) / 10.0f;
  const int pairs = m_config.GetPairsPerRow();
  glLineWidth(2.0f * lineWidth);
  const float bandEnd = length - oy;
  for (int pair = 0; pair < pairs; ++pair) {
    DrawBand(x, oy, bandEnd);
    x += tileSpacing;
    DrawBand(x, oy, bandEnd);
    x += pairSpacing;
  }
  glLineWidth(lineWidth);
}

// ---- shapes -------------------------------------------------------------------------

void DrawRect(float x, float y, float z, float extentX, float extentY) {
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glBegin(GL_QUADS);
  glVertex3f(x, y, z);
  glVertex3f(x, y + extentY, z);
  glVertex3f(x + extentX, y + extentY, z);
  glVertex3f(x + extentX, y, z);
  glEnd();
}

void DrawCircle(float x, float y, float radius, int segments) {
  // Sine and cosine are computed once, and each vertex is the previous one turned by step; 48
  // segments give 7.5 degrees. GL_LINE_LOOP closes the circle, so the first vertex is not
  // repeated.
  const float step = static_cast<float>(2.0 * std::numbers::pi) / static_cast<float>(segments);
  const float cosine = std::cos(step), sine = std::sin(step);
  float dx = radius, dy = 0.0f;
  glBegin(GL_LINE_LOOP);
  for (int k = 0; k < segments; ++k) {
    glVertex3f(x + dx, y + dy, 0.0f);
    // Held apart because the next line still needs the old dx.
    const float turned = cosine * dx - sine * dy;
    dy = sine * dx + cosine * dy;
    dx = turned;
  }
  glEnd();
}

void DrawLine(float x1, float y1, float z1, float x2, float y2, float z2) {
  glBegin(GL_LINES);
  glVertex3f(x1, y1, z1);
  glVertex3f(x2, y2, z2);
  glEnd();
}

void DrawAxes(float a, float b, float c) {
  const auto segment = [](float x1, float y1, float z1, float x2, float y2, float z2) {
    glVertex3f(x1, y1, z1);
    glVertex3f(x2, y2, z2);
  };
  // The marks scale with a alone, also those on Y and Z: a = 1000 gives d = 10 and puts the Y mark
  // 20 past b.
  const float d = 0.01f * a;

  glBegin(GL_LINES);  // Y axis
  segment(0, 0, 0, 0, b, 0);
  glEnd();
  const float yMark = b + 0.02f * a;
  glBegin(GL_LINES);  // "Y"
  segment(-d, yMark, d, 0, yMark, 0);
  segment(d, yMark, d, 0, yMark, 0);
  segment(0, yMark, 0, 0, yMark, -d);
  glEnd();

  glBegin(GL_LINES);  // Z axis
  segment(0, 0, 0, 0, 0, c);
  glEnd();
  const float zMark = c + 0.02f * a;
  glBegin(GL_LINES);  // "Z"
  segment(-d, 0, zMark, d, 0, zMark);
  segment(d, 0, zMark, -d, -2 * d, zMark);
  segment(-d, -2 * d, zMark, d, -2 * d, zMark);
  glEnd();

  glBegin(GL_LINES);  // X axis
  segment(-a, 0, 0, a, 0, 0);
  glEnd();
  const float e = 0.008f * a;
  const float xMark = a + e;
  glBegin(GL_LINES);  // "X"
  // Two diagonals in the plane x = xMark; for a = 1000 that is x = 1008, with the arms reaching 16
  // each way in y and z.
  segment(xMark, 2 * e, 2 * e, xMark, -2 * e, -2 * e);
  segment(xMark, -2 * e, 2 * e, xMark, 2 * e, -2 * e);
  glEnd();
}
