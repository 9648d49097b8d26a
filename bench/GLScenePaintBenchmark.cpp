// Painting a sheet-sized tool path in a 3-D view: 200,000 segments of the
// multi-matrix scene, compiled once into its display list and painted
// through COGImpl (table, sheet top, lights, camera), against the same
// segments drawn by one plain glDrawArrays from a vertex buffer under the
// same paint and state, in the same run, in an EGL framebuffer (Mesa). The
// scene's compile time is reported as a counter.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/CNCConfig.h"
#include "output/glview/MultiMatrixDisplayList.h"
#include "output/glview/OGImpl.h"
#include "testsupport/TempDataRoot.h"
#include "testsupport/gl/EglFboContext.h"

namespace {

constexpr int kSegments = 200000;

class BenchConfig : public CCNCConfig {
 public:
  BenchConfig() : CCNCConfig() {}
};

// A raster over the sheet like a contour program: rows of short feed moves
// along X with the height varying, stepping along Y.
std::unique_ptr<CSmartPOINT3DList> MakeRasterPath() {
  auto path = std::make_unique<CSmartPOINT3DList>();
  constexpr int kPerRow = 1000;
  for (int i = 0; i <= kSegments; ++i) {
    const int row = i / kPerRow, k = i % kPerRow;
    const double x = 50.0 + (row % 2 == 0 ? k : kPerRow - 1 - k) * 0.85;
    path->AddAtTail(POINT3D{x, 60.0 + row * 6.5, 5.0 + (i % 37) * 0.3, 0});
  }
  return path;
}

// The same segments as one vertex buffer, drawn with the path pass's state.
class PlainLines : public CGLRenderObject {
 public:
  explicit PlainLines(const CSmartPOINT3DList& path) {
    std::vector<float> vertices;
    vertices.reserve(static_cast<size_t>(kSegments) * 6);
    const POINT3D* previous = nullptr;
    for (int r = 0; r < path.RunCount(); ++r) {
      for (const POINT3D& p : path.Run(r)) {
        if (previous != nullptr) {
          for (double v : {previous->x, previous->y, previous->z, p.x, p.y, p.z}) {
            vertices.push_back(static_cast<float>(v));
          }
        }
        previous = &p;
      }
    }
    m_vertices = std::move(vertices);
  }
  ~PlainLines() override {
    if (m_buffer != 0) glDeleteBuffers(1, &m_buffer);
  }
  void BuildDisplayList() override {
    glGenBuffers(1, &m_buffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertices.size() * sizeof(float)), m_vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glNewList(NewListId(), GL_COMPILE);  // an empty list: Draw calls it
    glEndList();
  }
  void DrawOverlay() override {
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.9f, 0.2f, 0.1f, 1.0f);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(m_vertices.size() / 3));
    glDisableClientState(GL_VERTEX_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
  }
  bool GetInitialTranslation(float translation[3]) override {
    return CMultiMatrixDisplayList(0.0f).GetInitialTranslation(translation);
  }
  bool GetInitialRotation(float rotation[3]) override {
    return CMultiMatrixDisplayList(0.0f).GetInitialRotation(rotation);
  }

 private:
  std::vector<float> m_vertices;
  GLuint m_buffer = 0;
};

// Arg 0: the compiled scene; arg 1: one plain glDrawArrays.
void BM_PaintTwoHundredThousandSegments(benchmark::State& state) {
  testsupport::TempDataRoot root;
  CCNCConfig::SetConfigFolder(CCNCConfig::kDefaultConfigFolder);
  gltest::EglFboContext context(800, 600);
  if (!context.Ok()) {
    state.SkipWithError(context.Error().c_str());
    return;
  }
  std::unique_ptr<CGLRenderObject> scene;
  if (state.range(0) == 0) {
    auto multi = std::make_unique<CMultiMatrixDisplayList>(50.0f);
    multi->AddPath(MakeRasterPath());
    scene = std::move(multi);
  } else {
    scene = std::make_unique<PlainLines>(*MakeRasterPath());
  }
  COGImpl impl(std::move(scene));
  const auto start = std::chrono::steady_clock::now();
  if (!impl.InitializeGL()) {
    state.SkipWithError("no GL context");
    return;
  }
  glFinish();
  const double compileMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  impl.Resize(context.Width(), context.Height());
  impl.Paint();  // the first paint settles the driver's buffers
  glFinish();
  for (auto _ : state) {
    impl.Paint();
    glFinish();
  }
  state.counters["compile_ms"] = compileMs;
  state.counters["segments"] = kSegments;
  state.SetLabel(state.range(0) == 0 ? "compiled scene" : "plain glDrawArrays");
  impl.ReleaseGL();
}
BENCHMARK(BM_PaintTwoHundredThousandSegments)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
