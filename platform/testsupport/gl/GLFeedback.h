#pragma once
// What GL draws, as GL itself reports it: the drawing runs in feedback mode
// and every point, line segment and polygon GL emits comes back with its
// vertices in the drawing's own coordinates and their colours.
//
// Capture sets an orthographic projection of the given box (identity
// model-view, the whole viewport), so object coordinates come back
// unchanged; what lies outside the box is clipped away. The projection,
// model-view and viewport of the caller are restored afterwards. Polygons
// come back as GL emits them (Mesa splits a quad into two triangles);
// a line loop or strip comes back as its segments. Colours are those after
// lighting: tests that check colours leave lighting off.
//
// The drawing may run more than once (when the buffer was too small), so it
// must draw the same each time (a display list call, a drawing routine).
//
// Mesa 22 (Debian 12) reports display lists wrongly in feedback mode: a list
// holding several glBegin/glEnd blocks of different kinds (a strip then a
// fan, lines then quads) comes back with only some of them, and some such
// lists crash it. Drawing the same list renders correctly. So a test
// captures the routine that fills a list in immediate mode (or a list of one
// kind of primitive), and checks a compiled scene by its pixels.

#include <functional>
#include <vector>

namespace gltest {

struct FeedbackVertex {
  float x, y, z;
  float r, g, b, a;
};

struct FeedbackPrimitive {
  enum Kind { Point, Line, Polygon, Bitmap, Pixels };
  Kind kind;
  bool lineReset;  // a line that starts a new strip or loop
  std::vector<FeedbackVertex> vertices;
};

struct FeedbackBox {
  float minX = -4096, maxX = 4096;
  float minY = -4096, maxY = 4096;
  float minZ = -4096, maxZ = 4096;
};

std::vector<FeedbackPrimitive> Capture(const std::function<void()>& draw, const FeedbackBox& box = FeedbackBox());

// How many primitives of the kind; of those, the lines (or polygons) whose
// every vertex has the colour (within 1/255 per component).
int CountOf(const std::vector<FeedbackPrimitive>& primitives, FeedbackPrimitive::Kind kind);
std::vector<FeedbackPrimitive> WithColour(const std::vector<FeedbackPrimitive>& primitives,
                                          FeedbackPrimitive::Kind kind, float r, float g, float b, float a);

}  // namespace gltest
