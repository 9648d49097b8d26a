/*
 * Turns mouse, wheel and key events into moves of a COGImpl camera and has the GL window redraw
 * its scene. The constructors delegate to the one taking a COGImpl, which either creates the GL
 * window and lends it that object or queues the closing of the frame. A handler changes the camera
 * first and asks for the repaint afterwards, so the next picture shows the new position. Without a
 * GL window m_gl stays null while events can still arrive, so repaints test it; m_impl is used
 * untested and must not be null.
 */
#include "workstation/shell/GLRenderObjectChildView.h"

#include <QAction>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "mfcgui/CmdTarget.h"
#include "mfcgui/GLWidgetSupport.h"
#include "mfcgui/QtText.h"
#include "mfcgui/StringTable.h"
#include "output/glview/MultiMatrixDisplayList.h"

namespace {

constexpr StringTableEntry kViewStrings[] = {
    {CGLRenderObjectChildView::ID_NO_SHEET_TOP, "No Sheet Top"},
    {CGLRenderObjectChildView::ID_TRANSPARENT_SHEET_TOP, "Transparent Sheet Top"},
    {CGLRenderObjectChildView::ID_SOLID_SHEET_TOP, "Solid Sheet Top"},
};
// Registers the titles during static initialisation, so AddSystemMenuItems can load them by id
// when a frame builds its menu.
const CStringTableRegistration viewStrings(kViewStrings);

constexpr float kDragMove = 3.0f;     // 0.6 units a pixel after COGImpl's fifth
constexpr float kWheelMove = 350.0f;  // 70 units
constexpr float kKeyStep = 10.0f;     // 2 units or 2 degrees

// The system-menu item of a sheet-top mode (0 none, 1 transparent, any
// other solid), and the mode of an item (-1: not one of them).
UINT ItemOfMode(int mode) {
  if (mode == 0) return CGLRenderObjectChildView::ID_NO_SHEET_TOP;
  if (mode == 1) return CGLRenderObjectChildView::ID_TRANSPARENT_SHEET_TOP;
  return CGLRenderObjectChildView::ID_SOLID_SHEET_TOP;
}

int ModeOfItem(UINT id) {
  switch (id) {
    case CGLRenderObjectChildView::ID_NO_SHEET_TOP:
      return 0;
    case CGLRenderObjectChildView::ID_TRANSPARENT_SHEET_TOP:
      return 1;
    case CGLRenderObjectChildView::ID_SOLID_SHEET_TOP:
      return 2;
    default:
      return -1;
  }
}

}  // namespace

CGLRenderObjectChildView::CGLRenderObjectChildView()
    : CGLRenderObjectChildView(std::make_unique<CMultiMatrixDisplayList>(0.0f)) {}

CGLRenderObjectChildView::CGLRenderObjectChildView(std::unique_ptr<CGLRenderObject> scene)
    : CGLRenderObjectChildView(std::make_unique<COGImpl>(std::move(scene))) {}

CGLRenderObjectChildView::CGLRenderObjectChildView(std::unique_ptr<COGImpl> impl) : m_impl(std::move(impl)) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(false);
  if (!CanShowGLWidgets(GLViewSurfaceFormat())) {
    // After the event that opens the view: its frame exists by then.
    const QString message = ToQString(NoContextErrorText());
    // Passing this as the context object makes Qt drop the queued call if the view is destroyed
    // before it runs.
    QMetaObject::invokeMethod(
        this, [this, message] { CloseAfterContextFailure(message); }, Qt::QueuedConnection);
    return;
  }
  m_gl = new CGLHostWidget(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_gl);
  // The GL window gets a plain pointer; m_impl keeps the ownership.
  m_gl->SetImpl(m_impl.get());
  connect(m_gl, &CGLHostWidget::contextFailed, this, &CGLRenderObjectChildView::CloseAfterContextFailure);
}

CGLRenderObjectChildView::~CGLRenderObjectChildView() {
  // The GL window deletes the scene's lists in its context while COGImpl
  // still exists.
  delete m_gl;
  m_gl = nullptr;
}

// Rows 1 to 33 are three groups of eleven, one group for each axis. Row 12 gives axis 11 / 11 = 1
// and k = 1, which is 30 degrees about Y; row 33 gives axis 2 and k = 11, which is 330 about Z.
// Row 0 and rows out of range give no turn.
void CGLRenderObjectChildView::StepRotation(int step, float rotation[3]) {
  rotation[0] = rotation[1] = rotation[2] = 0.0f;
  if (step <= 0 || step > kLastStep) return;
  const int axis = (step - 1) / 11;
  const int k = (step - 1) % 11 + 1;
  rotation[axis] = 30.0f * static_cast<float>(k);
}

void CGLRenderObjectChildView::Invalidate() {
  if (m_gl != nullptr) m_gl->update();
}

void CGLRenderObjectChildView::CloseAfterContextFailure(const QString& message) {
  ShowContextFailure(this, message);
  // Closing the view alone would leave its frame standing empty, so the nearest MDI window above
  // it is closed. A view outside such a window closes itself.
  for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(w)) {
      frame->close();
      return;
    }
  }
  close();
}

void CGLRenderObjectChildView::paintEvent(QPaintEvent*) {
  // The GL window covers the view.
}

void CGLRenderObjectChildView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) return;
  setFocus();
  (event->button() == Qt::LeftButton ? m_leftDown : m_rightDown) = true;
  // Moves are measured from the last position seen, so a drag has to start from the point of the
  // press.
  m_lastX = event->position().toPoint().x();
  m_lastY = event->position().toPoint().y();
}

void CGLRenderObjectChildView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) m_leftDown = false;
  if (event->button() == Qt::RightButton) m_rightDown = false;
}

void CGLRenderObjectChildView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const float right = static_cast<float>(at.x() - m_lastX);
  // Widget y grows downwards, so the difference is taken the other way round to make up positive.
  const float up = static_cast<float>(m_lastY - at.y());
  const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
  if (m_rightDown && !(m_leftDown || ctrl)) {
    m_impl->Translate(kDragMove * right, kDragMove * up, 0);
  } else if (m_rightDown) {
    // Both directions add up: 10 pixels right and 5 up give 3 * 15 = 45, which COGImpl turns into
    // 9 units away.
    m_impl->Translate(0, 0, kDragMove * (up + right));
  } else if (m_leftDown) {
    if (ctrl) {
      m_impl->Rotate(up, right, 0);
    } else {
      // COGImpl turns by minus a fifth, so the sign of right is flipped here: 5 pixels right pass
      // -5 and turn the scene +1 degree about Z.
      m_impl->Rotate(up, 0, -right);
    }
  } else {
    return;
  }
  Invalidate();
  m_lastX = at.x();
  m_lastY = at.y();
}

void CGLRenderObjectChildView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // m_step starts at -1, so the first double click lands on row 0, and the click after row 33
  // wraps to it.
  if (++m_step > kLastStep) m_step = 0;
  float rotation[3];
  StepRotation(m_step, rotation);
  m_impl->Rotate(rotation[0], rotation[1], rotation[2]);
  Invalidate();
}

void CGLRenderObjectChildView::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  if (delta == 0) return;  // a sideways wheel
  // Just the sign of the delta counts, so a small step of a fine wheel moves as far as a full
  // notch.
  m_impl->Translate(0, 0, delta > 0 ? kWheelMove : -kWheelMove);
  Invalidate();
  event->accept();
}

// a, b and c hold the key's step for both uses. Left sets a = 10: moving passes -a, which gives 2
// units left, while Ctrl passes a as the turn about Y. A key not listed leaves zeros, which move
// nothing but still repaint.
void CGLRenderObjectChildView::keyPressEvent(QKeyEvent* event) {
  float a = 0, b = 0, c = 0;
  switch (event->key()) {
    case Qt::Key_PageUp:
      c = -kKeyStep;
      break;
    case Qt::Key_PageDown:
      c = kKeyStep;
      break;
    case Qt::Key_Left:
      a = kKeyStep;
      break;
    case Qt::Key_Right:
      a = -kKeyStep;
      break;
    case Qt::Key_Up:
      b = kKeyStep;
      break;
    case Qt::Key_Down:
      b = -kKeyStep;
      break;
    default:
      break;
  }
  if ((event->modifiers() & Qt::ControlModifier) != 0) {
    m_impl->Rotate(b, a, c);
  } else {
    m_impl->Translate(-a, b, c);
  }
  if (m_gl != nullptr) m_gl->repaint();
}

void CGLRenderObjectChildView::AddSystemMenuItems(QMenu* systemMenu) {
  if (systemMenu == nullptr) return;
  systemMenu->addSeparator();
  for (UINT id : {ID_TRANSPARENT_SHEET_TOP, ID_NO_SHEET_TOP, ID_SOLID_SHEET_TOP}) {
    QAction* action = systemMenu->addAction(ToQString(CStringTable::Load(id)));
    action->setCheckable(true);
    SetCommandId(*action, id);
  }
}

// Returns true for the three sheet-top items on a multi-matrix scene. Another id leaves that scene
// alone and returns false, yet the check marks are still brought in line with its mode.
bool CGLRenderObjectChildView::HandleSystemCommand(UINT id, LPARAM, QMenu* systemMenu) {
  auto* scene = dynamic_cast<CMultiMatrixDisplayList*>(m_impl->GetRenderObject());
  if (scene == nullptr) {
    // Not this view's items: the menu stays as it was (Qt toggled the
    // checkable item as it was chosen).
    if (systemMenu != nullptr && ModeOfItem(id) >= 0) {
      for (QAction* action : systemMenu->actions()) {
        if (GetCommandId(*action) == id) action->setChecked(!action->isChecked());
      }
    }
    return false;
  }
  const int mode = ModeOfItem(id);
  if (mode >= 0) {
    scene->SetSheetTopMode(mode);
    if (m_gl != nullptr) m_gl->repaint();
  }
  if (systemMenu != nullptr) {
    // The mode is read back from the scene, so the mark shows what the scene holds and not what
    // was asked for.
    const UINT checked = ItemOfMode(scene->GetSheetTopMode());
    for (QAction* action : systemMenu->actions()) {
      const UINT item = GetCommandId(*action);
      if (ModeOfItem(item) >= 0) action->setChecked(item == checked);
    }
  }
  return mode >= 0;
}
