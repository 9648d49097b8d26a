/*
 * Builds a GL context that draws into its own framebuffer object, on one EGL display shared by the
 * process. The constructor takes the display, the API, the context and the framebuffer in turn;
 * the first step that fails records its message and returns, and the destructor goes by which
 * handles were set. The pixel reads and the renderer's name use whatever context is current on the
 * thread, so with several contexts MakeCurrent must come first.
 */
#include "testsupport/gl/EglFboContext.h"

#define GL_GLEXT_PROTOTYPES
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdio>

#include "testsupport/gl/MesaLibraries.h"

namespace gltest {
namespace {

std::string Hex(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", value);
  return text;
}

// The surfaceless display, initialised once for the process: EGL counts no
// references, so terminating it for one context would end every other.
EGLDisplay SurfacelessDisplay(std::string& error) {
  static EGLDisplay display = EGL_NO_DISPLAY;
  static std::string initError;
  static bool tried = false;
  if (!tried) {
    // Set before the attempt, so a failure is kept too: later calls return the same error and do
    // not try again.
    tried = true;
    const auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) {
      initError = "EGL has no eglGetPlatformDisplayEXT";
    } else {
      EGLDisplay candidate = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
      EGLint major = 0, minor = 0;
      if (candidate == EGL_NO_DISPLAY) {
        initError = "no EGL surfaceless display (Mesa's libegl-mesa0 missing?), error " + Hex(eglGetError());
      } else if (!eglInitialize(candidate, &major, &minor)) {
        initError = "eglInitialize of the surfaceless display failed, error " + Hex(eglGetError());
      } else {
        // Stored only once initialised, so a caller needs no other test than the one for
        // EGL_NO_DISPLAY.
        display = candidate;
      }
    }
  }
  error = initError;
  return display;
}

}  // namespace

EglFboContext::EglFboContext(int width, int height) : m_width(width), m_height(height) {
  std::string error;
  EGLDisplay display = SurfacelessDisplay(error);
  if (display == EGL_NO_DISPLAY) {
    Fail(error);
    return;
  }
  m_display = display;
  // EGL's default API is OpenGL ES, and eglCreateContext makes a context for the API bound at that
  // moment, so this must come first.
  if (!eglBindAPI(EGL_OPENGL_API)) {
    Fail("eglBindAPI(EGL_OPENGL_API) failed, error " + Hex(eglGetError()));
    return;
  }
  const EGLint attributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                               EGL_NONE};
  // No config: the context only ever draws into its framebuffer object.
  EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
  if (context == EGL_NO_CONTEXT) {
    Fail("no compatibility-profile GL context, error " + Hex(eglGetError()));
    return;
  }
  // Kept before the next step can fail, so that the destructor destroys the context even if it
  // never became current.
  m_context = context;
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    Fail("eglMakeCurrent without a surface failed, error " + Hex(eglGetError()));
    return;
  }
  // Mesa's driver stays loaded until exit, so that LeakSanitizer never meets
  // the thread-local storage of an unloaded library.
  HoldMesaLibraries();
  glGenFramebuffers(1, &m_framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
  glGenRenderbuffers(2, m_renderbuffers);
  glBindRenderbuffer(GL_RENDERBUFFER, m_renderbuffers[0]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_renderbuffers[0]);
  glBindRenderbuffer(GL_RENDERBUFFER, m_renderbuffers[1]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  // Depth and stencil share one renderbuffer in a packed format, attached to both points at once.
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_renderbuffers[1]);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Fail("framebuffer incomplete, status " + Hex(status));
    return;
  }
  glDrawBuffer(GL_COLOR_ATTACHMENT0);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  glViewport(0, 0, width, height);
}

EglFboContext::~EglFboContext() {
  if (m_context == nullptr) return;
  // GL deletes objects in the current context, which may be another one by now, so this one is
  // made current first. Afterwards no context is current, and a test that still uses another must
  // call its MakeCurrent.
  if (eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context)) {
    if (m_framebuffer != 0) {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glDeleteFramebuffers(1, &m_framebuffer);
      glDeleteRenderbuffers(2, m_renderbuffers);
    }
    // EGL puts off destroying a context while it is current, so it is released before
    // eglDestroyContext.
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  }
  eglDestroyContext(m_display, m_context);
}

bool EglFboContext::Fail(const std::string& what) {
  // Only the first message is kept, as it names the cause; a non-empty message is also what makes
  // Ok() false.
  if (m_error.empty()) m_error = what;
  return false;
}

bool EglFboContext::MakeCurrent() {
  if (m_context == nullptr || !eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context)) return false;
  // Drawing code may have bound another framebuffer since, and that binding stays with the
  // context.
  glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
  return true;
}

void EglFboContext::Release() {
  if (m_display != nullptr) eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

std::string EglFboContext::Renderer() const {
  const GLubyte* renderer = glGetString(GL_RENDERER);
  const GLubyte* version = glGetString(GL_VERSION);
  if (renderer == nullptr || version == nullptr) return "no current GL context";
  return std::string(reinterpret_cast<const char*>(renderer)) + ", " + reinterpret_cast<const char*>(version);
}

std::vector<uint8_t> EglFboContext::ReadPixels() const {
  const size_t rowBytes = static_cast<size_t>(m_width) * 4;
  std::vector<uint8_t> bottomUp(rowBytes * static_cast<size_t>(m_height));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Waits until the drawing is done, then reads the finished picture.
  glFinish();
  glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<uint8_t> topDown(bottomUp.size());
  for (int row = 0; row < m_height; ++row) {
    // GL gives the bottom row first, so the rows are turned over: at height 4, row 0 of the result
    // is GL's row 3.
    const uint8_t* from = bottomUp.data() + static_cast<size_t>(m_height - 1 - row) * rowBytes;
    std::copy(from, from + rowBytes, topDown.data() + static_cast<size_t>(row) * rowBytes);
  }
  return topDown;
}

EglFboContext::Rgba EglFboContext::PixelAt(int x, int y) const {
  uint8_t rgba[4] = {0, 0, 0, 0};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glFinish();
  // The same turn for one pixel: at height 256, y 0 reads GL's row 255.
  glReadPixels(x, m_height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return Rgba{rgba[0], rgba[1], rgba[2], rgba[3]};
}

}  // namespace gltest
