#pragma once
// The window of a 3-D view: a QOpenGLWidget that runs a COGImpl (not owned)
// in its context. Qt makes the context (the format of GLViewSurfaceFormat),
// binds the framebuffer the picture goes into and shows it; the widget hands
// initializeGL, resizeGL and paintGL to COGImpl's InitializeGL, Resize (in
// device pixels) and Paint.
//
// The scene's lists live in the widget's context: when Qt is about to
// destroy that context (the widget goes, or moves to another top-level
// window and gets a new one) the widget makes it current and lets COGImpl
// delete them; a new context compiles the scene again at its
// initializeGL.
//
// A context that cannot serve the views (Qt made none, or COGImpl refused
// the one it got) is reported once by contextFailed with the message to
// show, after the event in which it was found, so the receiver may close
// the view; the widget then paints nothing.
//
// Input: the widget takes no mouse events (they reach the widget below it,
// the view that owns the camera).

#include <QOpenGLWidget>
#include <QSurfaceFormat>

#include "output/glview/OGImpl.h"

// A compatibility-profile desktop GL context with depth and stencil buffers
// (the fixed-function GL 1.x of the views: display lists, lighting).
QSurfaceFormat GLViewSurfaceFormat();

// The failure message as the program's message box shows it: no icon, OK,
// under the application's name.
void ShowContextFailure(QWidget* owner, const QString& message);

// The failure text where Qt made no context at all ("OpenGL system error 0":
// no GL error without a context).
CString NoContextErrorText();

class CGLHostWidget : public QOpenGLWidget {
  Q_OBJECT

 public:
  explicit CGLHostWidget(QWidget* parent = nullptr);
  // Deletes the scene's lists in the widget's context while COGImpl is set.
  ~CGLHostWidget() override;

  // The COGImpl to run (null: none), which outlives the widget or is taken
  // away (null) before it goes. The previous one's lists are deleted in the
  // widget's context; a new one is initialised there when the context
  // exists already.
  void SetImpl(COGImpl* impl);
  COGImpl* GetImpl() const { return m_impl; }

  // Whether the context was made and accepted.
  bool IsContextReady() const { return m_ready; }

  // Runs fn with the widget's context current (nothing when there is none).
  template <class Fn>
  void WithContext(Fn fn) {
    if (context() == nullptr) return;
    makeCurrent();
    fn();
    doneCurrent();
  }

 signals:
  void contextFailed(const QString& message);

 protected:
  void initializeGL() override;
  void resizeGL(int width, int height) override;
  void paintGL() override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void InitializeImpl();
  void ReleaseLists();
  void ReportFailure(const CString& message);

  COGImpl* m_impl = nullptr;
  bool m_ready = false;
  bool m_failureReported = false;
};
