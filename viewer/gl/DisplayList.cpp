/*
 * Draws a tool path as a line strip with fixed-function OpenGL, together with the grid, plane and
 * ruler laid out around it. The base Draw compiles a display list on first use and replays it,
 * while CGLVectorDisplayArray::Draw sends its points straight from memory on each call. That Draw
 * also recomputes the bounding box and marks it valid. The grid, plane and ruler take their extent
 * from this box, so DrawPlane shows nothing until the box is valid.
 */
#include "viewer/gl/DisplayList.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace glimrow {

namespace {

constexpr float kGridZ = -0.1f;
constexpr float kAxisZ = -0.01f;
constexpr double kGridStart = 0.5;
constexpr double kMostGridLines = 1000.0;
constexpr int kRulerHeights = 32;  // z = 0 .. 31
constexpr float kBallRadius = 0.12f;

bool IsFiniteBox(const float* low, const float* high) {
  for (int i = 0; i < 3; ++i) {
    if (!std::isfinite(low[i]) || !std::isfinite(high[i])) return false;
  }
  return true;
}

// Lines at 0, step, 2 step... up to `high` and at 0, -step... down to `low`.
double LinesOver(double low, double high, double step) {
  // The 2 counts the zero line twice, as ForEachGridValue draws it once in each direction.
  return std::floor(high / step) + std::floor(-low / step) + 2.0;
}

// Grid lines across one axis at every multiple of step from 0 up to high
// and from 0 down to low; `line` draws one at the value.
template <class Line>
void ForEachGridValue(float low, float high, double step, Line line) {
  for (long k = 0; k * step <= high; ++k) line(static_cast<float>(k * step));
  for (long k = 0; -k * step >= low; ++k) line(static_cast<float>(-k * step));
}

}  // namespace

// Needs the GL context current if a list was built, since glDeleteLists acts on the current one.
CGLDisplayList::~CGLDisplayList() { DeleteList(); }

// Zeroing the id makes a second call harmless and the next Draw rebuild the list.
void CGLDisplayList::DeleteList() {
  if (m_listId != 0) glDeleteLists(m_listId, 1);
  m_listId = 0;
}

void CGLDisplayList::Draw() {
  // 0 is never a valid list name, so it stands for "not built"; a BuildDisplayList that returns 0
  // is asked again on every Draw.
  if (m_listId == 0) m_listId = BuildDisplayList();
  if (m_listId != 0) glCallList(m_listId);
  DrawGrid();
}

void CGLDisplayList::SetInitialRotation(const float*) {}
void CGLDisplayList::SetInitialTranslation(const float*) {}
// False tells the caller that there is no value and the output array was left untouched.
bool CGLDisplayList::GetInitialRotation(float*) const { return false; }
bool CGLDisplayList::GetInitialTranslation(float*) const { return false; }
bool CGLDisplayList::GetBackgroundColour(float*) const { return false; }

void CGLDisplayList::ShiftRuler(float by) { m_rulerX += by; }

// Doubles the step until neither axis needs more than kMostGridLines. For x from 0 to 600, step
// 0.5 gives 1200 + 0 + 2 = 1202 lines, too many; step 1 gives 602 and is kept if y fits too. A box
// with an infinite or NaN bound yields 0, which DrawGrid takes as "draw nothing".
float CGLDisplayList::GridStep() const {
  if (!IsFiniteBox(m_boxMin, m_boxMax)) return 0.0f;
  double step = kGridStart;
  while (LinesOver(m_boxMin[0], m_boxMax[0], step) > kMostGridLines ||
         LinesOver(m_boxMin[1], m_boxMax[1], step) > kMostGridLines) {
    step *= 2.0;
  }
  return static_cast<float>(step);
}

void CGLDisplayList::DrawGrid() {
  const float step = GridStep();
  if (step == 0.0f) return;
  const float x0 = m_boxMin[0], y0 = m_boxMin[1], x1 = m_boxMax[0], y1 = m_boxMax[1];
  glColor3f(0.6f, 0.6f, 0.6f);
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  glBegin(GL_LINES);
  ForEachGridValue(y0, y1, step, [&](float v) {
    glVertex3f(x0, v, kGridZ);
    glVertex3f(x1, v, kGridZ);
  });
  ForEachGridValue(x0, x1, step, [&](float u) {
    glVertex3f(u, y0, kGridZ);
    glVertex3f(u, y1, kGridZ);
  });
  // The axes lie slightly above the grid lines, so the two do not share a plane. The alpha counts
  // only while blending is enabled.
  glColor4f(0.9f, 0.0f, 0.0f, 0.18f);
  glVertex3f(x0, 0, kAxisZ);
  glVertex3f(x1, 0, kAxisZ);
  glVertex3f(0, y0, kAxisZ);
  glVertex3f(0, y1, kAxisZ);
  glEnd();
}

void CGLDisplayList::DrawPlane() {
  if (!m_boxValid || !IsFiniteBox(m_boxMin, m_boxMax)) return;
  const float x0 = m_boxMin[0], y0 = m_boxMin[1], x1 = m_boxMax[0], y1 = m_boxMax[1];
  // Lighting stays off and blending stays on after this call, for whatever is drawn next.
  glDisable(GL_LIGHTING);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glPolygonMode(GL_FRONT, GL_FILL);
  glColor4f(0.6f, 0.6f, 0.6f, 0.18f);
  glBegin(GL_QUADS);
  glVertex3f(x0, y1, 0);
  glVertex3f(x0, y0, 0);
  glVertex3f(x1, y0, 0);
  glVertex3f(x1, y1, 0);
  glEnd();
  glBegin(GL_QUADS);  // the same corners the other way round: seen from below too
  glVertex3f(x1, y1, 0);
  glVertex3f(x1, y0, 0);
  glVertex3f(x0, y0, 0);
  glVertex3f(x0, y1, 0);
  glEnd();
}

void CGLDisplayList::DrawRuler() {
  const float depth = m_boxMax[1] - m_boxMin[1];
  glBegin(GL_LINES);
  for (int z = 0; z < kRulerHeights; ++z) {
    // Tens must be tested before fives, because every multiple of 10 also passes the second test:
    // 0, 10, 20 and 30 come out red, 5, 15 and 25 light grey.
    if (z % 10 == 0) {
      glColor3f(0.6f, 0.0f, 0.0f);
    } else if (z % 5 == 0) {
      glColor3f(0.6f, 0.6f, 0.6f);
    } else {
      glColor3f(0.3f, 0.3f, 0.3f);
    }
    glVertex3f(m_rulerX, 0, static_cast<float>(z));
    glVertex3f(m_rulerX, depth, static_cast<float>(z));
  }
  glEnd();
}

GLuint CBaseVectorDisplay::BuildDisplayList() { return 0; }

void CBaseVectorDisplay::SetInitialRotation(const float rotation[3]) {
  std::copy(rotation, rotation + 3, m_initialRotation);
}

void CBaseVectorDisplay::SetInitialTranslation(const float translation[3]) {
  std::copy(translation, translation + 3, m_initialTranslation);
}

bool CBaseVectorDisplay::GetInitialRotation(float rotation[3]) const {
  std::copy(m_initialRotation, m_initialRotation + 3, rotation);
  return true;
}

bool CBaseVectorDisplay::GetInitialTranslation(float translation[3]) const {
  std::copy(m_initialTranslation, m_initialTranslation + 3, translation);
  return true;
}

// A null array becomes an empty one, so later methods use m_points unchecked. The count is read
// from m_points because `points` has been moved from by then, which requires m_points to be
// declared before m_drawCount.
CGLVectorDisplayArray::CGLVectorDisplayArray(std::unique_ptr<CSmartPOINT3DArray> points)
    : m_points(points ? std::move(points) : std::make_unique<CSmartPOINT3DArray>()),
      m_drawCount(m_points->GetSize()) {}

// Recomputes the box from the first n points, so it can shrink as well as grow. Starting at zero
// keeps the origin inside: (2, 3, -1) and (5, -4, 0) give low (0, -4, -1) and high (5, 3, 0). The
// count alone decides whether the box is current.
void CGLVectorDisplayArray::WidenBox(int n) {
  if (n == m_boxCount) return;
  float low[3] = {0, 0, 0};
  float high[3] = {0, 0, 0};
  const POINT3D* point = m_points->Data();
  for (int i = 0; i < n; ++i, ++point) {
    const float v[3] = {static_cast<float>(point->x), static_cast<float>(point->y), static_cast<float>(point->z)};
    for (int a = 0; a < 3; ++a) {
      low[a] = std::min(low[a], v[a]);
      high[a] = std::max(high[a], v[a]);
    }
  }
  std::copy(low, low + 3, m_boxMin);
  std::copy(high, high + 3, m_boxMax);
  m_boxCount = n;
}

void CGLVectorDisplayArray::Draw() {
  // SetDrawCountFromSlider lets negative positions through; the clamp turns them into 0.
  const int n = std::clamp(m_drawCount, 0, m_points->GetSize());
  WidenBox(n);
  m_boxValid = true;

  if (n > 0) {
    glEnableClientState(GL_VERTEX_ARRAY);
    // Relies on x, y and z being consecutive doubles in POINT3D; the stride skips anything after
    // them.
    glVertexPointer(3, GL_DOUBLE, sizeof(POINT3D), &m_points->Data()->x);
  }
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  glColor3f(0, 0, 1);
  if (n > 0) glDrawArrays(GL_LINE_STRIP, 0, n);

  glColor3f(0, 0.8f, 0);
  glPointSize(2.5f);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  if (n > 0) {
    glDrawArrays(GL_POINTS, 0, n);
    glDisableClientState(GL_VERTEX_ARRAY);

    const POINT3D& last = m_points->GetAt(n - 1);
    glColor3f(1, 0.8f, 0);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // Raised by its radius, the ball rests on the last drawn point: at z = 0.1 its centre is at
    // 0.22.
    DrawBall(static_cast<float>(last.x), static_cast<float>(last.y), static_cast<float>(last.z) + kBallRadius,
             kBallRadius);
  }
  glPointSize(1);
  DrawGrid();
}

// A null object or another kind of display gives false and changes nothing. The position is a
// number of points, so one equal to the size is accepted and shows the whole path.
bool SetDrawCountFromSlider(CGLDisplayList* object, int position) {
  auto* points = dynamic_cast<CGLVectorDisplayArray*>(object);
  if (points == nullptr || position > points->GetPoints().GetSize()) return false;
  points->SetDrawCount(position);
  return true;
}

void DrawBall(float x, float y, float z, float r) {
  constexpr int kSteps = 20;
  constexpr double pi = std::numbers::pi;
  // This is the latitude one step of 0.05 pi below the south pole, so the first strip is a tiny
  // cap folded over the pole.
  double previous = -0.55 * pi;
  for (int i = 0; i <= kSteps; ++i) {
    const double phi = (static_cast<double>(i) / kSteps - 0.5) * pi;
    glBegin(GL_QUAD_STRIP);
    for (int j = 0; j <= kSteps; ++j) {
      // Runs from -18 to 342 degrees in steps of 18, a full turn that closes each strip.
      const double theta = (j - 1) * 2.0 * pi / kSteps;
      glVertex3d(x + r * std::cos(theta) * std::cos(previous), y + r * std::sin(theta) * std::cos(previous),
                 z + r * std::sin(previous));
      glVertex3d(x + r * std::cos(theta) * std::cos(phi), y + r * std::sin(theta) * std::cos(phi),
                 z + r * std::sin(phi));
    }
    glEnd();
    previous = phi;
  }
}

}  // namespace glimrow
