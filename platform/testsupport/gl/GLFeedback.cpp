/*
 * Runs a drawing callback in GL's feedback mode, which returns transformed vertices instead of
 * painting, and turns the returned floats into primitives in the coordinates of a given box.
 * Capture sets a projection that spans the box and collects the values; Decode splits them by
 * token, and Decoder maps each vertex back from the viewport. A context must be current, and the
 * callback may run several times.
 */
#include "testsupport/gl/GLFeedback.h"

#include <GL/gl.h>

#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace gltest {
namespace {

constexpr std::size_t kVertexFloats = 7;  // GL_3D_COLOR in RGBA mode: x, y, z, r, g, b, a

// Reads the buffer through one moving position, so values must be taken in the order GL wrote
// them.
struct Decoder {
  const std::vector<GLfloat>& data;
  std::size_t at;
  const FeedbackBox& box;
  const GLint* viewport;

  GLfloat Next() {
    if (at >= data.size()) throw std::runtime_error("feedback buffer ends inside a primitive");
    return data[at++];
  }
  FeedbackVertex Vertex() {
    const float xw = Next(), yw = Next(), zw = Next();
    FeedbackVertex v;
    // Undoes the viewport: with a viewport 256 wide from 0 and a box from x 0 to 100, window x 64
    // gives 25.
    v.x = box.minX + (xw - static_cast<float>(viewport[0])) / static_cast<float>(viewport[2]) * (box.maxX - box.minX);
    v.y = box.minY + (yw - static_cast<float>(viewport[1])) / static_cast<float>(viewport[3]) * (box.maxY - box.minY);
    // Depth 0 is the nearest, the box's top: 0.25 in a box from z 0 to 8 gives 6. This counts on
    // GL's default depth range of 0 to 1.
    v.z = box.maxZ - zw * (box.maxZ - box.minZ);
    v.r = Next();
    v.g = Next();
    v.b = Next();
    v.a = Next();
    return v;
  }
};

std::vector<FeedbackPrimitive> Decode(const std::vector<GLfloat>& data, const FeedbackBox& box,
                                      const GLint* viewport) {
  std::vector<FeedbackPrimitive> primitives;
  Decoder in{data, 0, box, viewport};
  while (in.at < data.size()) {
    const GLint token = static_cast<GLint>(in.Next());
    FeedbackPrimitive primitive{FeedbackPrimitive::Point, false, {}};
    switch (token) {
      case GL_PASS_THROUGH_TOKEN:
        // A pass-through marker carries one value, which must be read to stay in step; continue
        // then keeps it out of the result.
        in.Next();
        continue;
      case GL_POINT_TOKEN:
        primitive.vertices.push_back(in.Vertex());
        break;
      case GL_LINE_TOKEN:
      case GL_LINE_RESET_TOKEN:
        primitive.kind = FeedbackPrimitive::Line;
        primitive.lineReset = token == GL_LINE_RESET_TOKEN;
        primitive.vertices.push_back(in.Vertex());
        primitive.vertices.push_back(in.Vertex());
        break;
      case GL_POLYGON_TOKEN: {
        primitive.kind = FeedbackPrimitive::Polygon;
        // A polygon's vertices are preceded by their count, itself stored as a float.
        const int count = static_cast<int>(in.Next());
        for (int i = 0; i < count; ++i) primitive.vertices.push_back(in.Vertex());
        break;
      }
      case GL_BITMAP_TOKEN:
        primitive.kind = FeedbackPrimitive::Bitmap;
        primitive.vertices.push_back(in.Vertex());
        break;
      case GL_DRAW_PIXEL_TOKEN:
      case GL_COPY_PIXEL_TOKEN:
        primitive.kind = FeedbackPrimitive::Pixels;
        primitive.vertices.push_back(in.Vertex());
        break;
      default:
        throw std::runtime_error("unknown feedback token " + std::to_string(token));
    }
    primitives.push_back(std::move(primitive));
  }
  return primitives;
}

// Allows one step of an 8-bit colour: 0.5 and 0.503 match, 0.5 and 0.51 do not.
bool Near(float a, float b) { return std::fabs(a - b) <= 1.0f / 255.0f; }

}  // namespace

std::vector<FeedbackPrimitive> Capture(const std::function<void()>& draw, const FeedbackBox& box) {
  GLint viewport[4] = {0, 0, 1, 1};
  glGetIntegerv(GL_VIEWPORT, viewport);
  GLint matrixMode = GL_MODELVIEW;
  glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // Eye z runs from -near to -far: the box's top face is nearest.
  glOrtho(box.minX, box.maxX, box.minY, box.maxY, -box.maxZ, -box.minZ);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  // With no view transform left, what the callback draws is taken in box coordinates, unless it
  // changes the matrices itself.
  glLoadIdentity();

  std::vector<GLfloat> buffer;
  GLint used = -1;
  // Starts at 65536 values and grows fourfold after each overflow, up to 2^28. Each try calls draw
  // again, so it must draw the same every time.
  for (std::size_t size = std::size_t{1} << 16; used < 0; size *= 4) {
    if (size > (std::size_t{1} << 28)) throw std::runtime_error("feedback of more than 2^28 values");
    buffer.assign(size, 0.0f);
    // GL needs the buffer before it enters feedback mode.
    glFeedbackBuffer(static_cast<GLsizei>(size), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    used = glRenderMode(GL_RENDER);  // -1 when the buffer overflowed
  }
  // Drops the unused zeros at the end, which Decode would take for an unknown token.
  buffer.resize(static_cast<std::size_t>(used));

  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(static_cast<GLenum>(matrixMode));
  return Decode(buffer, box, viewport);
}

int CountOf(const std::vector<FeedbackPrimitive>& primitives, FeedbackPrimitive::Kind kind) {
  int count = 0;
  for (const FeedbackPrimitive& p : primitives) count += p.kind == kind ? 1 : 0;
  return count;
}

std::vector<FeedbackPrimitive> WithColour(const std::vector<FeedbackPrimitive>& primitives,
                                          FeedbackPrimitive::Kind kind, float r, float g, float b, float a) {
  std::vector<FeedbackPrimitive> matching;
  for (const FeedbackPrimitive& p : primitives) {
    if (p.kind != kind) continue;
    bool all = true;
    // One vertex of another colour rules the primitive out, so a shaded polygon matches only if
    // all its corners do.
    for (const FeedbackVertex& v : p.vertices) all = all && Near(v.r, r) && Near(v.g, g) && Near(v.b, b) && Near(v.a, a);
    if (all) matching.push_back(p);
  }
  return matching;
}

}  // namespace gltest
