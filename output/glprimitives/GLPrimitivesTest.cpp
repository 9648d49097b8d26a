// The drawing primitives, drawn in a real GL context (EGL, no window system)
// and read back through GL feedback; the normals and the STL text directly.
#include "output/glprimitives/GLPrimitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/TempDataRoot.h"
#include "testsupport/gl/EglFboContext.h"
#include "testsupport/gl/GLFeedback.h"

namespace {

using namespace GLPrimitivesNamespace;
using gltest::Capture;
using gltest::FeedbackPrimitive;

// gtest builds a new fixture for each TEST_F, so these tests do not share a context object. The
// member is constructed before SetUp runs; if the context is not usable, the fatal assertion there
// keeps the test body from running and shows the context's error.
class GLPrimitivesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(context_.Ok()) << context_.Error(); }
  gltest::EglFboContext context_;
};

// Red, green, blue and yellow for P[i][j], P[i][j+1], P[i+1][j+1] and P[i+1][j]: four different
// values, so a swapped corner shows up in the colour.
const float kColours[16] = {1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1, 1, 1, 0, 1};

// A matrix of rows x columns points at (column, row) with the given heights
// (row by row; missing heights are 0).
std::unique_ptr<CSmartMatrix<POINT3D>> Grid(int rows, int columns, std::initializer_list<double> heights = {}) {
  // The constructor takes the columns first, while the elements are addressed by row and then
  // column.
  auto grid = std::make_unique<CSmartMatrix<POINT3D>>(columns, rows);
  auto height = heights.begin();
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) {
      // Takes the heights in row order and never reads past the end of the list: Grid(2, 3, {0, 0,
      // 0, 0, 0, -1.5}) puts -1.5 at [1][2], and an empty list gives a flat grid at 0.
      const double z = height != heights.end() ? *height++ : 0.0;
      (*grid)[i][j] = POINT3D{static_cast<double>(j), static_cast<double>(i), z, 0};
    }
  }
  return grid;
}

// Starts inside out, so the first corner drawn replaces both limits on each axis. A limit still at
// 100000 or -100000 afterwards shows that no corner reached the box.
struct Box {
  float min[3] = {100000, 100000, 100000};
  float max[3] = {-100000, -100000, -100000};
};

std::vector<FeedbackPrimitive> CaptureSurface(const CSmartMatrix<POINT3D>& grid, Box& box,
                                              GLenum mode = GL_FILL) {
  return Capture([&] {
    DrawSurfaceQuads(grid.GetRowTable(), grid.GetRows(), grid.GetColumns(), kColours, box.min, box.max,
                     GL_FRONT_AND_BACK, mode);
  });
}

TEST_F(GLPrimitivesTest, SurfaceCellsBelowTheFloorAreHoles) {
  // The floor itself still counts as surface: at -40.0 the cell is drawn, at -40.0001 it is gone.
  // A low point takes out each cell it belongs to: the centre of a 3 x 3 grid is in all four cells
  // and leaves none, a grid corner is in one and leaves three, hence 6 triangles. With fewer than
  // two rows or columns there is no cell.
  struct Case {
    const char* what;
    int rows, columns;
    std::initializer_list<double> heights;
    int triangles;  // two per drawn cell
  } cases[] = {
      {"one cell, corners at the floor", 2, 2, {-40.0, -40.0, -40.0, -40.0}, 2},
      {"one cell, a corner just below", 2, 2, {0, 0, -40.0001, 0}, 0},
      {"3 x 3, the centre below", 3, 3, {0, 0, 0, 0, -41, 0, 0, 0, 0}, 0},
      {"3 x 3, a corner below", 3, 3, {-41, 0, 0, 0, 0, 0, 0, 0, 0}, 6},
      {"one row", 1, 5, {}, 0},
      {"one column", 5, 1, {}, 0},
      {"no rows", 0, 4, {}, 0},
  };
  for (const Case& c : cases) {
    const auto grid = Grid(c.rows, c.columns, c.heights);
    Box box;
    const auto drawn = CaptureSurface(*grid, box);
    EXPECT_EQ(gltest::CountOf(drawn, FeedbackPrimitive::Polygon), c.triangles) << c.what;
    if (c.triangles == 0) {
      // Nothing drawn leaves the box as it was.
      EXPECT_EQ(box.min[0], 100000) << c.what;
      EXPECT_EQ(box.max[2], -100000) << c.what;
    }
  }
}

TEST_F(GLPrimitivesTest, SurfaceCornersTakeTheColourOfTheirPlaceAndWidenTheBox) {
  // One cell: P[0][0] (0,0), P[0][1] (1,0), P[1][1] (1,1), P[1][0] (0,1).
  const auto grid = Grid(2, 2, {1, 2, 3, 4});
  Box box;
  const auto drawn = CaptureSurface(*grid, box);
  ASSERT_EQ(gltest::CountOf(drawn, FeedbackPrimitive::Polygon), 2);
  // The heights were given row by row but the cell runs round its edge, so 1, 2, 3, 4 comes back
  // as 1, 2, 4, 3.
  const float expected[4][3] = {{0, 0, 1}, {1, 0, 2}, {1, 1, 4}, {0, 1, 3}};  // cell order
  for (const FeedbackPrimitive& triangle : drawn) {
    for (const auto& v : triangle.vertices) {
      // The test does not depend on how the quad is split into triangles: each vertex is matched
      // to its corner by x and y, and -1 means it lies on none of the four.
      int corner = -1;
      for (int k = 0; k < 4; ++k) {
        if (std::fabs(v.x - expected[k][0]) < 1e-3 && std::fabs(v.y - expected[k][1]) < 1e-3) corner = k;
      }
      ASSERT_NE(corner, -1) << v.x << ", " << v.y;
      EXPECT_NEAR(v.z, expected[corner][2], 1e-3);
      EXPECT_FLOAT_EQ(v.r, kColours[4 * corner]);
      EXPECT_FLOAT_EQ(v.g, kColours[4 * corner + 1]);
      EXPECT_FLOAT_EQ(v.b, kColours[4 * corner + 2]);
    }
  }
  EXPECT_EQ(box.min[0], 0);
  EXPECT_EQ(box.min[1], 0);
  EXPECT_EQ(box.min[2], 1);
  EXPECT_EQ(box.max[0], 1);
  EXPECT_EQ(box.max[1], 1);
  EXPECT_EQ(box.max[2], 4);

  // The polygon mode is the caller's: lines draw the cell's outline.
  Box lineBox;
  const auto outline = CaptureSurface(*grid, lineBox, GL_LINE);
  EXPECT_EQ(gltest::CountOf(outline, FeedbackPrimitive::Polygon), 0);
  EXPECT_GE(gltest::CountOf(outline, FeedbackPrimitive::Line), 4);
}

TEST_F(GLPrimitivesTest, PolylinesJoinConsecutivePoints) {
  for (int count : {0, 1, 2, 3, 300}) {
    CSmartPOINT3DList path;
    // x is the index of the point, so a skipped, doubled or swapped point shows up as a wrong x.
    for (int i = 0; i < count; ++i) path.AddAtTail(POINT3D{i * 1.0, i * i * 0.01, -i * 0.5, 0});
    const auto drawn = Capture([&] { DrawPolyline(path); });
    const int segments = count < 2 ? 0 : count - 1;
    ASSERT_EQ(static_cast<int>(drawn.size()), segments) << count << " points";
    for (int s = 0; s < segments; ++s) {
      ASSERT_EQ(drawn[s].kind, FeedbackPrimitive::Line);
      // Segment s runs from point s to point s + 1, across the list's blocks too.
      EXPECT_NEAR(drawn[s].vertices[0].x, s, 1e-3);
      EXPECT_NEAR(drawn[s].vertices[1].x, s + 1, 1e-3);
      EXPECT_NEAR(drawn[s].vertices[1].y, (s + 1) * (s + 1) * 0.01, 2e-3);
      EXPECT_NEAR(drawn[s].vertices[1].z, -(s + 1) * 0.5, 1e-3);
    }
  }
}

TEST(GLNormals, QuadNormalIsTheFullNormalisedCrossProduct) {
  // Plane z = x traced: c0 - c3 is (-1, 0, -1) and c1 - c0 is (0, 1, 0); their cross product (1,
  // 0, -1) has length sqrt(2), which gives (h, 0, -h). Corner 2 takes no part. The flat case gives
  // (0, 0, -6), so corners in that order face down.
  const double h = std::sqrt(0.5);
  struct Case {
    const char* what;
    float corners[4][3];
    double normal[3];
  } cases[] = {
      {"plane z = x", {{0, 0, 0}, {0, 1, 0}, {1, 1, 1}, {1, 0, 1}}, {h, 0, -h}},
      {"plane z = y", {{0, 0, 0}, {0, 1, 1}, {1, 1, 1}, {1, 0, 0}}, {0, h, -h}},
      {"flat", {{0, 0, 5}, {0, 2, 5}, {3, 2, 5}, {3, 0, 5}}, {0, 0, -1}},
      {"one point", {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    // Preset to 9 so that an output left unwritten fails, also in the case that expects zeros.
    double normal[3] = {9, 9, 9};
    QuadNormal(c.corners, normal);
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(normal[axis], c.normal[axis], 1e-6) << c.what;
  }
}

TEST(GLNormals, CrossAndTriangleNormals) {
  struct Case {
    double first[3], second[3];
    float normal[3];
  } cases[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0, 3, 0}, {2, 0, 0}, {0, 0, -1}},
      {{1, 2, 3}, {2, 4, 6}, {0, 0, 0}},  // parallel: zero, not divided
      {{0, 0, 0}, {1, 1, 1}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    float normal[3] = {9, 9, 9};
    CrossNormal(c.first, c.second, normal);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_FLOAT_EQ(normal[axis], c.normal[axis]);
      EXPECT_FALSE(std::isnan(normal[axis]));
    }
  }
  // (c0 - c1) x (c1 - c2): a counter-clockwise triangle seen from +z faces +z.
  const float triangle[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  float normal[3];
  TriangleNormal(triangle, normal);
  EXPECT_FLOAT_EQ(normal[2], 1.0f);
  EXPECT_FLOAT_EQ(normal[0], 0.0f);
}

TEST_F(GLPrimitivesTest, ATriangleCarriesItsNormalAndAColourPerCorner) {
  const float triangle[3][3] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
  const float colours[3][4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  float normal[3] = {};
  const auto drawn = Capture([&] { DrawTriangle(triangle, colours, normal); });
  ASSERT_EQ(drawn.size(), 1u);
  ASSERT_EQ(drawn[0].vertices.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(drawn[0].vertices[k].x, triangle[k][0], 1e-3);
    EXPECT_FLOAT_EQ(drawn[0].vertices[k].r, colours[k][0]);
    EXPECT_FLOAT_EQ(drawn[0].vertices[k].b, colours[k][2]);
  }
  EXPECT_FLOAT_EQ(normal[2], 1.0f);
  GLfloat current[4];
  glGetFloatv(GL_CURRENT_NORMAL, current);
  EXPECT_FLOAT_EQ(current[2], 1.0f);
}

TEST_F(GLPrimitivesTest, TextCallsTheFontListOfEachCharacterInsideItsOwnMatrix) {
  // Stand-in font lists: "A" draws a point and moves on by 1, "B" by 2.
  for (char c : {'A', 'B'}) {
    glNewList(kFontListBase + static_cast<GLuint>(c), GL_COMPILE);
    glBegin(GL_POINTS);
    glVertex3f(0, 0, 0);
    glEnd();
    // The move stays in the model-view matrix after the list ends, so the next character starts
    // where this one stopped.
    glTranslatef(c == 'A' ? 1.0f : 2.0f, 0, 0);
    glEndList();
  }
  const float rotation[4] = {0, 0, 1, 90};  // a quarter turn about z
  const float translation[3] = {10, 20, 30};
  const float scale[3] = {3, 3, 3};
  GLfloat before[16], after[16];
  const auto drawn = Capture([&] {
    glGetFloatv(GL_MODELVIEW_MATRIX, before);
    DrawText3D("ABA", rotation, translation, scale);
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
  });
  ASSERT_EQ(drawn.size(), 3u);
  // Advances 0, 1, 3 along x, scaled by 3 and turned onto y.
  const float ys[3] = {20, 23, 29};
  // x and z stay at 10 and 30, not 30 and 90: the translation itself is not scaled.
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(drawn[k].vertices[0].x, 10, 1e-3);
    EXPECT_NEAR(drawn[k].vertices[0].y, ys[k], 1e-3);
    EXPECT_NEAR(drawn[k].vertices[0].z, 30, 1e-3);
  }
  // Exact equality: undoing the transforms by their inverses could leave rounding errors here.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(before[i], after[i]);
  // Frees the ids 1000 to 1254; glDeleteLists ignores those that hold no list.
  glDeleteLists(kFontListBase, 255);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(AsciiSTL, TheWriterFramesTheLinesAndReportsFailures) {
  testsupport::TempDataRoot root;
  const std::string path = root.Path() + "/empty.stl";
  ASSERT_TRUE(WriteAsciiSTL({}, path.c_str()));
  EXPECT_EQ(ReadFile(path), "solid " + path + "\r\nendsolid\r\n");

  // A path in the system's form lands below the data root; the solid keeps
  // the name as given.
  std::filesystem::create_directories(root.Path() + "/c");
  CStringArray lines;
  const float triangle[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1.5f, -2}};
  // The normal traced: c0 - c1 = (-1, 0, 0) and c1 - c2 = (1, -1.5, 2) give (0, 2, 1.5) of length
  // 2.5, which is the (0, 0.8, 0.6) in the expected text.
  AppendSTLFacet(triangle, lines);
  ASSERT_TRUE(WriteAsciiSTL(lines, "c:\\facet.stl"));
  float normal[3];
  TriangleNormal(triangle, normal);
  EXPECT_EQ(ReadFile(root.Path() + "/c/facet.stl"),
            "solid c:\\facet.stl\r\n"
            "facet normal 0.000000  0.800000  0.600000\r\n"
            "  outer loop\r\n"
            "    vertex  0.000000  0.000000  0.000000\r\n"
            "    vertex  1.000000  0.000000  0.000000\r\n"
            "    vertex  0.000000  1.500000  -2.000000\r\n"
            "  endloop\r\n"
            "endfacet\r\n"
            "endsolid\r\n");
  EXPECT_FLOAT_EQ(normal[1], 0.8f);

  // No folder to create the file in; a device that refuses every write.
  EXPECT_FALSE(WriteAsciiSTL(lines, (root.Path() + "/missing/x.stl").c_str()));
  // /dev/full can be opened, but writing to it fails with no space left. Text this short can sit
  // in a buffer until a flush or the close, so a failure there has to count too.
  EXPECT_FALSE(WriteAsciiSTL(lines, "/dev/full"));
}

TEST_F(GLPrimitivesTest, TheUnusedPrimitivesDrawWhatTheySay) {
  // Triangle mesh: 2 x 3 points, two cells; P[1][2] below -1 leaves out
  // both triangles of the second cell and that cell's normal line.
  const auto grid = Grid(2, 3, {0, 0, 0, 0, 0, -1.5});
  const float colour[4] = {0, 0, 1, 1};
  const auto mesh = Capture([&] { DrawTriangleMesh(grid->GetRowTable(), 2, 3, colour); });
  EXPECT_EQ(gltest::CountOf(mesh, FeedbackPrimitive::Polygon), 2);
  // The mesh is blue and the normal line red, so the colour picks it out; one is left because the
  // second cell draws no first triangle.
  const auto normals = gltest::WithColour(mesh, FeedbackPrimitive::Line, 1, 0, 0, 1);
  ASSERT_EQ(normals.size(), 1u);
  const auto& n = normals[0].vertices;
  EXPECT_NEAR(std::hypot(n[1].x - n[0].x, n[1].y - n[0].y, n[1].z - n[0].z), 1.0, 1e-3);

  // Joins: one line per common point.
  const auto lifted = Grid(2, 3, {5, 5, 5, 5, 5, 5});
  const auto joins = Capture([&] { DrawMatrixJoins(grid->GetRowTable(), lifted->GetRowTable(), 2, 3); });
  EXPECT_EQ(gltest::CountOf(joins, FeedbackPrimitive::Line), 6);

  // A circle of 8 points of radius 2 around (1, 1, 3).
  CSmartPOINT3DList circle;
  // Angle 0 puts the first point at (1 + 2, 1) = (3, 1), which the check on the head of the list
  // relies on.
  AppendCirclePoints(circle, POINT3D{1, 1, 3, 0}, 2.0, 8);
  ASSERT_EQ(circle.Count(), 8);
  for (POSITION pos = circle.HeadPosition(); pos != nullptr;) {
    const POINT3D* p = circle.RetrieveNext(pos);
    EXPECT_NEAR(std::hypot(p->x - 1, p->y - 1), 2.0, 1e-12);
    EXPECT_EQ(p->z, 3);
  }
  EXPECT_NEAR(circle.RetrieveHead()->x, 3.0, 1e-12);

  // A sphere of 4 bands of 6 slices, every vertex on the sphere.
  const auto sphere = Capture([&] { DrawSphereStrips(POINT3D{0, 0, 0, 0}, 10, 4, 6); });
  // At the poles one edge of each quad shrinks to a point. The number of polygons is left open;
  // the vertices are checked instead.
  EXPECT_GT(gltest::CountOf(sphere, FeedbackPrimitive::Polygon), 0);
  for (const auto& p : sphere) {
    for (const auto& v : p.vertices) EXPECT_NEAR(std::hypot(v.x, v.y, v.z), 10.0, 1e-2);
  }

  // Both flags are set to the opposite first, so the checks pass only if the call really changes
  // them.
  glEnable(GL_BLEND);
  glDisable(GL_LIGHTING);
  EndTranslucentPass();
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
}

TEST_F(GLPrimitivesTest, TheFramebufferReadsBackWhatWasCleared) {
  glClearColor(1.0f, 0.5f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  const auto pixel = context_.PixelAt(3, 5);
  EXPECT_EQ(pixel.r, 255);
  // 0.5 x 255 is 127.5, which may be stored as 127 or 128, hence the margin of 1.
  EXPECT_NEAR(pixel.g, 128, 1);
  EXPECT_EQ(pixel.b, 0);
  EXPECT_EQ(context_.ReadPixels().size(), static_cast<size_t>(context_.Width() * context_.Height() * 4));
  // GL keeps an error until it is asked for, so this also covers the calls above.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << context_.Renderer();
}

}  // namespace
