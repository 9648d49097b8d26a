#include "output/glwidgets/GLHostWidget.h"

#include <QMetaObject>
#include <QOpenGLContext>
#include <QPaintEvent>
#include <cmath>

#include <QGuiApplication>

#include "mfc/StringFormat.h"
#include "mfcgui/MessageBox.h"
#include "mfcgui/QtText.h"

QSurfaceFormat GLViewSurfaceFormat() {
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setDepthBufferSize(24);
  format.setStencilBufferSize(8);
  format.setRedBufferSize(8);
  format.setGreenBufferSize(8);
  format.setBlueBufferSize(8);
  return format;
}

void ShowContextFailure(QWidget* owner, const QString& message) {
  MessageBox(owner, FromQString(message), FromQString(QGuiApplication::applicationDisplayName()), MB_OK);
}

CString NoContextErrorText() { return mfc::FormatString("OpenGL system error %d", 0); }

CGLHostWidget::CGLHostWidget(QWidget* parent) : QOpenGLWidget(parent) {
  setFormat(GLViewSurfaceFormat());
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
}

CGLHostWidget::~CGLHostWidget() {
  // The context outlives this part of the widget: it must not call back.
  if (context() != nullptr) disconnect(context(), nullptr, this, nullptr);
  ReleaseLists();
  m_impl = nullptr;
}

void CGLHostWidget::SetImpl(COGImpl* impl) {
  if (impl == m_impl) return;
  ReleaseLists();  // the previous one's, in this context
  m_impl = impl;
  if (m_impl != nullptr && isValid()) {
    makeCurrent();
    InitializeImpl();
    doneCurrent();
  }
  update();
}

void CGLHostWidget::ReleaseLists() {
  if (m_impl == nullptr || context() == nullptr) return;
  makeCurrent();
  m_impl->ReleaseGL();
  doneCurrent();
  m_ready = false;
}

void CGLHostWidget::ReportFailure(const CString& message) {
  if (m_failureReported) return;
  m_failureReported = true;
  const QString text = ToQString(message);
  // After the current event: the receiver may close the view.
  QMetaObject::invokeMethod(this, [this, text] { emit contextFailed(text); }, Qt::QueuedConnection);
}

void CGLHostWidget::initializeGL() {
  m_ready = false;
  // A context Qt replaces takes its lists with it.
  connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &CGLHostWidget::ReleaseLists,
          Qt::UniqueConnection);
  InitializeImpl();
}

void CGLHostWidget::InitializeImpl() {
  m_ready = false;
  if (m_impl == nullptr) return;
  if (!m_impl->InitializeGL()) {
    ReportFailure(m_impl->ContextErrorText());
    return;
  }
  m_ready = true;
  // The size Qt gave before this context: resizeGL follows only changes.
  resizeGL(width(), height());
}

void CGLHostWidget::resizeGL(int width, int height) {
  if (m_impl == nullptr || !m_ready) return;
  const double ratio = devicePixelRatioF();
  m_impl->Resize(static_cast<int>(std::lround(width * ratio)), static_cast<int>(std::lround(height * ratio)));
}

void CGLHostWidget::paintGL() {
  if (m_impl == nullptr || !m_ready) return;
  m_impl->Paint();
}

void CGLHostWidget::paintEvent(QPaintEvent* event) {
  QOpenGLWidget::paintEvent(event);
  // Qt paints only once it has a context: a widget on the screen without
  // one never will.
  if (!isValid()) ReportFailure(NoContextErrorText());
}
