#pragma once
// The GL side of a 3-D view: the fixed GL state, the camera (frustum,
// aspect, translation, rotations), lighting and material, and the scene (a
// render object, owned) compiled into its display list and painted.
//
// COGImpl works in whichever GL context is current on the calling thread: a
// window host (a QOpenGLWidget) calls InitializeGL, Resize and Paint from its
// own initializeGL, resizeGL and paintGL, with its context current; tests
// call them with a surfaceless EGL context current. The host also owns the
// picture's buffers: it swaps them and binds the framebuffer it paints into,
// so nothing here chooses a draw buffer or swaps.
//
// Contexts and lists: CreateContext checks the context current at
// InitializeGL (one that keeps the fixed-function GL 1.x: a compatibility
// profile or a version before 3.2); InitializeGL then sets the fixed state
// and compiles the scene. The scene's lists live in that context: the host
// calls ReleaseGL while the context is still current before it goes (the
// view closes, or Qt replaces the context), which deletes them; a new
// context compiles the scene again at its InitializeGL.
//
// Camera: a field of view of 30 degrees, near 1 and far 6000 (the frustum
// arithmetic is glcamera's). The translation starts at (0, 0, 100) and the
// rotation at (0, 0, 0) unless the scene gives its own. Translate moves by a
// fifth of its arguments, Rotate turns by minus a fifth (glcamera).
//
// Errors: a context that cannot serve the views fails InitializeGL; the
// host shows ContextErrorText() ("OpenGL system error %d" with the GL error
// code then pending) and closes its view.

#include <GL/gl.h>

#include <memory>

#include "mfc/MfcTypes.h"
#include "output/glcamera/GLCamera.h"
#include "output/glscene/RenderObject.h"

class CPaintTraits {
 public:
  virtual ~CPaintTraits() = default;
};

class COGImpl : public CPaintTraits {
 public:
  static constexpr double kFieldOfView = 30.0;
  static constexpr float kNear = 1.0f;
  static constexpr float kFar = 6000.0f;

  // Takes the scene over (may be null: a view without a scene paints the
  // background only).
  explicit COGImpl(std::unique_ptr<CGLRenderObject> scene);
  // The demonstration surface as the scene.
  COGImpl();
  // The demonstration surface, seen from the given translation.
  COGImpl(float translationX, float translationY, float translationZ);
  // Deletes the scene. Its lists must be gone by then (ReleaseGL), or their
  // context current.
  ~COGImpl() override;
  COGImpl(const COGImpl&) = delete;
  COGImpl& operator=(const COGImpl&) = delete;

  // True when the context current on the thread can draw the views (a
  // context exists and keeps the fixed-function pipeline).
  virtual bool CreateContext();

  // Once per context, with it current: checks it (CreateContext), sets the
  // fixed state, compiles the scene. False when the context cannot serve;
  // ContextErrorText() then says so.
  bool InitializeGL();
  // The GL error code read when InitializeGL failed, and its message.
  GLenum GetContextError() const { return m_contextError; }
  CString ContextErrorText() const;
  // Deletes the scene's lists in the current context and marks the scene
  // for compiling at the next paint.
  void ReleaseGL();

  // The drawing area in device pixels; the aspect is fitted when it changed
  // (0 counts as 1).
  void Resize(int width, int height);
  // Compiles the scene when it was handed over since, then viewport, camera,
  // lights, clear, and the scene's list and overlay.
  void Paint();

  void Translate(float dx, float dy, float dz) { m_camera.Translate(dx, dy, dz); }
  void Rotate(float dx, float dy, float dz) { m_camera.Rotate(dx, dy, dz); }
  void SetTranslation(const float translation[3]) { m_camera.SetTranslation(translation); }
  void SetRotation(const float rotation[3]) { m_camera.SetRotation(rotation); }
  void GetTranslation(float translation[3]) const { m_camera.GetTranslation(translation); }
  void GetRotation(float rotation[3]) const { m_camera.GetRotation(rotation); }
  const glcamera::CGLCamera& GetCamera() const { return m_camera; }

  CGLRenderObject* GetRenderObject() const { return m_scene.get(); }
  // Deletes the current scene (its lists in the current context), takes the
  // new one, compiles it at the next paint and takes its camera.
  void SetRenderObject(std::unique_ptr<CGLRenderObject> scene);
  // The scene's error report; false also without a scene.
  bool ShowError(const CString& text);

 private:
  void Init();
  void TakeInitialCamera();
  void SetUpView();

  // Colours and lights (grey levels).
  float m_clearColour[3] = {1.0f, 0.99f, 0.95f};
  float m_lightPosition[4] = {-10.0f, 14.0f, 50.0f, 10.0f};  // eye coordinates
  float m_lightAmbient = 0.44f, m_lightDiffuse = 0.7f, m_lightSpecular = 1.0f;
  float m_materialAmbient = 0.4f, m_materialDiffuse = 0.21f, m_materialSpecular = 0.03f;
  float m_materialShininess = 0.17f, m_materialEmission = 0.0f;

  std::unique_ptr<CGLRenderObject> m_scene;
  glcamera::CGLCamera m_camera{kFieldOfView, kNear, kFar};
  bool m_rebuild = false;
  GLenum m_contextError = GL_NO_ERROR;
};
