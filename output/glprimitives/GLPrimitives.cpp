/*
 * Draws surfaces, paths, triangles, text and spheres with immediate-mode OpenGL, and writes
 * triangles as ASCII STL. Points arrive in double precision and are mostly narrowed to float
 * before their normals are computed and their vertices sent. The drawing functions open and close
 * their own glBegin blocks, so a caller must not have one open, and they need a current GL
 * context. For STL, AppendSTLFacet collects text lines that WriteAsciiSTL later puts between the
 * opening and closing lines of a file.
 */
#include "output/glprimitives/GLPrimitives.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "kabrin/PathMap.h"
#include "mfc/StringFormat.h"

namespace GLPrimitivesNamespace {
namespace {

void ToFloats(const POINT3D& p, float out[3]) {
  out[0] = static_cast<float>(p.x);
  out[1] = static_cast<float>(p.y);
  out[2] = static_cast<float>(p.z);
}

// A corner exactly at the floor does not count as below it.
bool AnyCornerBelow(const float (*corners)[3], int count, float floor) {
  for (int k = 0; k < count; ++k) {
    if (corners[k][2] < floor) return true;
  }
  return false;
}

}  // namespace

// Each row must hold at least columnCount points; fewer than two rows or columns draw nothing. The
// colours are four RGBA sets, one per cell corner in the order of the cell array, and are the same
// for each cell. The box is only ever widened, so the caller has to set its corners beforehand.
// The polygon mode stays changed after the call.
void DrawSurfaceQuads(POINT3D* const* rows, int rowCount, int columnCount, const float colours[16], float boxMin[3],
                      float boxMax[3], GLenum face, GLenum mode) {
  // This has to come before glBegin, since GL accepts no polygon mode change inside a begin/end
  // pair.
  glPolygonMode(face, mode);
  glBegin(GL_QUADS);
  for (int i = 0; i + 1 < rowCount; ++i) {
    for (int j = 0; j + 1 < columnCount; ++j) {
      // The corners go round the cell, not row by row; otherwise the quad would cross itself.
      const POINT3D* cell[4] = {&rows[i][j], &rows[i][j + 1], &rows[i + 1][j + 1], &rows[i + 1][j]};
      bool hole = false;
      for (const POINT3D* corner : cell) hole = hole || corner->z < kSurfaceFloorZ;
      // One low corner drops the whole cell before WidenBox sees it, so holes do not stretch the
      // box.
      if (hole) continue;
      float corners[4][3];
      for (int k = 0; k < 4; ++k) ToFloats(*cell[k], corners[k]);
      WidenBox(corners, 4, boxMin, boxMax);
      double normal[3];
      QuadNormal(corners, normal);
      glNormal3f(static_cast<float>(normal[0]), static_cast<float>(normal[1]), static_cast<float>(normal[2]));
      for (int k = 0; k < 4; ++k) {
        glColor4fv(colours + 4 * k);
        glVertex3fv(corners[k]);
      }
    }
  }
  glEnd();
}

void DrawPolyline(const CSmartPOINT3DList& path) {
  if (path.Count() < 2) return;
  glBegin(GL_LINES);
  float previous[3];
  bool first = true;
  // The previous point is carried from one run to the next, so the segment between points 63 and
  // 64, which lie in different blocks, is drawn too. Three points send four vertices, because
  // GL_LINES takes separate pairs.
  for (int r = 0; r < path.RunCount(); ++r) {
    for (const POINT3D& point : path.Run(r)) {
      float current[3];
      ToFloats(point, current);
      if (!first) {
        glVertex3fv(previous);
        glVertex3fv(current);
      }
      std::copy(current, current + 3, previous);
      first = false;
    }
  }
  glEnd();
}

// Crosses the edge from corner 3 to corner 0 with the edge from corner 0 to corner 1; corner 2 has
// no influence, even when the quad is not flat. With corners 0, 1 and 3 at (0,0,0), (1,0,0) and
// (0,1,0), the edges are (0,-1,0) and (1,0,0) and the normal is (0,0,1).
void QuadNormal(const float corners[4][3], double normal[3]) {
  const float* c0 = corners[0];
  const float* c1 = corners[1];
  const float* c3 = corners[3];
  const float u[3] = {c0[0] - c3[0], c0[1] - c3[1], c0[2] - c3[2]};
  const float v[3] = {c1[0] - c0[0], c1[1] - c0[1], c1[2] - c0[2]};
  const double a = static_cast<double>(u[1]) * v[2] - static_cast<double>(u[2]) * v[1];
  const double b = static_cast<double>(u[2]) * v[0] - static_cast<double>(u[0]) * v[2];
  const double c = static_cast<double>(u[0]) * v[1] - static_cast<double>(u[1]) * v[0];
  const double length = std::sqrt(a * a + b * b + c * c);
  // Edges that are parallel or of no length give a zero cross product; dividing by 1 then yields a
  // zero normal instead of NaN.
  const double divisor = length == 0.0 ? 1.0 : length;
  normal[0] = a / divisor;
  normal[1] = b / divisor;
  normal[2] = c / divisor;
}

void WidenBox(const float (*corners)[3], short count, float boxMin[3], float boxMax[3]) {
  for (short k = 0; k < count; ++k) {
    for (int axis = 0; axis < 3; ++axis) {
      boxMin[axis] = std::min(boxMin[axis], corners[k][axis]);
      boxMax[axis] = std::max(boxMax[axis], corners[k][axis]);
    }
  }
}

void CrossNormal(const double first[3], const double second[3], float normal[3]) {
  const double cross[3] = {first[1] * second[2] - first[2] * second[1], first[2] * second[0] - first[0] * second[2],
                           first[0] * second[1] - first[1] * second[0]};
  const double length = std::sqrt(cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2]);
  const double divisor = length == 0.0 ? 1.0 : length;
  for (int axis = 0; axis < 3; ++axis) normal[axis] = static_cast<float>(cross[axis] / divisor);
}

// Follows the right-hand rule: (0,0,0), (1,0,0), (0,1,0) gives edges (-1,0,0) and (1,-1,0), hence
// the normal (0,0,1). Swapping two corners flips it.
void TriangleNormal(const float triangle[3][3], float normal[3]) {
  double first[3], second[3];
  for (int axis = 0; axis < 3; ++axis) {
    first[axis] = static_cast<double>(triangle[0][axis]) - triangle[1][axis];
    second[axis] = static_cast<double>(triangle[1][axis]) - triangle[2][axis];
  }
  CrossNormal(first, second, normal);
}

// The normal is an output: it is computed here, used for all three vertices and left for the
// caller.
void DrawTriangle(const float triangle[3][3], const float colours[3][4], float normal[3]) {
  TriangleNormal(triangle, normal);
  glBegin(GL_TRIANGLES);
  glNormal3fv(normal);
  for (int k = 0; k < 3; ++k) {
    glColor4fv(colours[k]);
    glVertex3fv(triangle[k]);
  }
  glEnd();
}

// The rotation holds the axis in its first three elements and the angle in degrees in the fourth.
// Glyphs are scaled first, then turned, then moved, and the push and pop keep this from later
// drawing. The glyph display lists must already exist; a null text draws nothing.
void DrawText3D(const char* text, const float rotation[4], const float translation[3], const float scale[3]) {
  glPushMatrix();
  glTranslatef(translation[0], translation[1], translation[2]);
  glRotatef(rotation[3], rotation[0], rotation[1], rotation[2]);
  glScalef(scale[0], scale[1], scale[2]);
  // Without the unsigned cast, a byte such as 0xE9 could become -23 and select a list below the
  // font's base.
  for (const char* c = text; c != nullptr && *c != '\0'; ++c) glCallList(kFontListBase + static_cast<unsigned char>(*c));
  glPopMatrix();
}

bool WriteAsciiSTL(const CStringArray& lines, const char* path) {
  const std::string name = path == nullptr ? "" : path;
  // Binary mode keeps the explicit CR LF pairs from being translated again on Windows. The mapped
  // path is only for opening; the solid line carries the name as given.
  std::FILE* file = std::fopen(kabrin::MapPath(name).c_str(), "wb");
  if (file == nullptr) return false;
  bool written = std::fprintf(file, "solid %s\r\n", name.c_str()) >= 0;
  for (const CString& line : lines) {
    written = written && std::fwrite(line.data(), 1, line.size(), file) == line.size();
    written = written && std::fputs("\r\n", file) >= 0;
  }
  written = written && std::fputs("endsolid\r\n", file) >= 0;
  // The file is closed even after a failed write, and the result of closing counts because
  // buffered data may only reach the disk then. On failure a partial file can remain.
  const bool closed = std::fclose(file) == 0;
  return written && closed;
}

// Adds seven lines without line ends, which WriteAsciiSTL supplies. A degenerate triangle gets a
// zero normal.
void AppendSTLFacet(const float triangle[3][3], CStringArray& lines) {
  float normal[3];
  TriangleNormal(triangle, normal);
  lines.push_back(mfc::FormatString("facet normal %3.6f  %3.6f  %3.6f", normal[0], normal[1], normal[2]));
  lines.push_back("  outer loop");
  for (int k = 0; k < 3; ++k) {
    lines.push_back(
        mfc::FormatString("    vertex  %3.6f  %3.6f  %3.6f", triangle[k][0], triangle[k][1], triangle[k][2]));
  }
  lines.push_back("  endloop");
  lines.push_back("endfacet");
}

// ---- primitives no scene of the system uses ----------------------------------

void DrawTriangleMesh(POINT3D* const* rows, int rowCount, int columnCount, const float colour[4]) {
  const float colours[3][4] = {{colour[0], colour[1], colour[2], colour[3]},
                               {colour[0], colour[1], colour[2], colour[3]},
                               {colour[0], colour[1], colour[2], colour[3]}};
  for (int i = 0; i + 1 < rowCount; ++i) {
    for (int j = 0; j + 1 < columnCount; ++j) {
      // Both halves share the diagonal from [i][j] to [i + 1][j + 1] and run the same way round.
      // Each is tested against the floor alone, so a low corner at [i][j + 1] removes only the
      // first.
      float first[3][3], second[3][3];
      ToFloats(rows[i][j], first[0]);
      ToFloats(rows[i][j + 1], first[1]);
      ToFloats(rows[i + 1][j + 1], first[2]);
      ToFloats(rows[i][j], second[0]);
      ToFloats(rows[i + 1][j + 1], second[1]);
      ToFloats(rows[i + 1][j], second[2]);
      if (DrawTriangleAboveFloor(first, colours)) {
        float normal[3];
        TriangleNormal(first, normal);
        glBegin(GL_LINES);
        glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
        glVertex3fv(first[0]);
        // A red line of length 1 shows the normal of the first half, starting at its first corner.
        glVertex3f(first[0][0] + normal[0], first[0][1] + normal[1], first[0][2] + normal[2]);
        glEnd();
      }
      DrawTriangleAboveFloor(second, colours);
    }
  }
}

bool DrawTriangleAboveFloor(const float triangle[3][3], const float colours[3][4]) {
  if (AnyCornerBelow(triangle, 3, kTriangleFloorZ)) return false;
  float normal[3];
  DrawTriangle(triangle, colours, normal);
  return true;
}

// Both matrices must have at least the given rows and columns. Points are paired by index with no
// floor test, so 2 x 3 gives six lines.
void DrawMatrixJoins(POINT3D* const* first, POINT3D* const* second, int rowCount, int columnCount) {
  if (rowCount <= 0 || columnCount <= 0) return;
  glBegin(GL_LINES);
  for (int i = 0; i < rowCount; ++i) {
    for (int j = 0; j < columnCount; ++j) {
      float a[3], b[3];
      ToFloats(first[i][j], a);
      ToFloats(second[i][j], b);
      glVertex3fv(a);
      glVertex3fv(b);
    }
  }
  glEnd();
}

// The ring is left open: a count of 4 adds points at 0, 90, 180 and 270 degrees, without repeating
// the first. Points already in the list stay.
void AppendCirclePoints(CSmartPOINT3DList& points, const POINT3D& centre, double radius, int count) {
  for (int k = 0; k < count; ++k) {
    const double angle = 2.0 * std::numbers::pi * k / count;
    points.AddAtTail(POINT3D{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle), centre.z, 0});
  }
}

void DrawSphereStrips(const POINT3D& centre, double radius, int bands, int slices) {
  for (int band = 0; band < bands; ++band) {
    // Latitudes run from pole to pole; two bands cover -90 to 0 and 0 to 90 degrees. The cast
    // prevents integer division, which would make band / bands zero here.
    const double lower = std::numbers::pi * (static_cast<double>(band) / bands - 0.5);
    const double upper = std::numbers::pi * (static_cast<double>(band + 1) / bands - 0.5);
    glBegin(GL_QUAD_STRIP);
    // The extra step at slices returns to the starting angle and closes the strip.
    for (int slice = 0; slice <= slices; ++slice) {
      const double around = 2.0 * std::numbers::pi * slice / slices;
      for (double latitude : {lower, upper}) {
        const double nx = std::cos(around) * std::cos(latitude);
        const double ny = std::sin(around) * std::cos(latitude);
        const double nz = std::sin(latitude);
        glNormal3d(nx, ny, nz);
        glVertex3d(centre.x + radius * nx, centre.y + radius * ny, centre.z + radius * nz);
      }
    }
    glEnd();
  }
}

// Sets fixed states instead of restoring earlier ones, so lighting is on afterwards even if it was
// off before the pass.
void EndTranslucentPass() {
  glDisable(GL_BLEND);
  glEnable(GL_LIGHTING);
}

}  // namespace GLPrimitivesNamespace
