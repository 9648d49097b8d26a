#pragma once
// A GL context for tests without any window system: an EGL display on Mesa's
// surfaceless platform, a compatibility-profile desktop GL context (the
// fixed-function GL 1.x the views use: display lists, lighting, feedback),
// and a framebuffer object with a colour and a depth-stencil renderbuffer,
// bound as the draw and read framebuffer and set as the viewport. Made
// current on construction; the destructor releases and destroys everything.
//
// When EGL, the context or the framebuffer cannot be made, Ok() is false and
// Error() says why; a test asserts Ok() with that text (scripts/install-deps
// installs Mesa's EGL and software drivers).

#include <cstdint>
#include <string>
#include <vector>

namespace gltest {

class EglFboContext {
 public:
  EglFboContext(int width = 256, int height = 256);
  ~EglFboContext();
  EglFboContext(const EglFboContext&) = delete;
  EglFboContext& operator=(const EglFboContext&) = delete;

  bool Ok() const { return m_error.empty(); }
  const std::string& Error() const { return m_error; }

  // Makes the context current with its framebuffer bound (again); Release
  // makes no context current.
  bool MakeCurrent();
  void Release();

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // The GL renderer's name, for failure messages.
  std::string Renderer() const;

  // The framebuffer's pixels as RGBA bytes, top row first.
  std::vector<uint8_t> ReadPixels() const;
  // One pixel, x from the left and y from the top.
  struct Rgba {
    uint8_t r, g, b, a;
  };
  Rgba PixelAt(int x, int y) const;

 private:
  bool Fail(const std::string& what);

  int m_width;
  int m_height;
  std::string m_error;
  void* m_display = nullptr;  // EGLDisplay
  void* m_context = nullptr;  // EGLContext
  unsigned m_framebuffer = 0;
  unsigned m_renderbuffers[2] = {0, 0};
};

}  // namespace gltest
