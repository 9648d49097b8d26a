#pragma once
// The 3-D child view: a child view that shows a scene (the multi-matrix
// scene of tool paths over the mill table) through its own COGImpl, in a GL
// window that fills it, and turns the mouse, the wheel, the keys and double
// clicks into camera moves. COGImpl moves a fifth of a unit and turns minus
// a fifth of a degree per unit of its arguments.
//
// Mouse (the view takes the GL window's input):
//  - right drag: the scene follows the mouse (0.6 units a pixel); with the
//    left button down too or Ctrl held, up or right pushes it away;
//  - left drag: up and down turn it about X (0.2 degrees a pixel), right
//    and left about Z, or about Y with Ctrl;
//  - wheel forward moves it 70 units away, backward 70 nearer;
//  - each left double click turns it by the next row of a table of 34 turns
//    (none, then 30, 60 ... 330 degrees about X, then about Y, then about Z,
//    each taken as minus a fifth), then the table starts again.
// Keys (every key repaints at once): Left, Right, Up, Down move the scene
// 2 units that way, Page Up 2 nearer, Page Down 2 away; with Ctrl they turn
// it 2 degrees (Up and Down about X, Left and Right about Y, Page Up and
// Page Down about Z).
//
// System menu: a separator, then "Transparent Sheet Top" (32900), "No Sheet
// Top" (32899) and "Solid Sheet Top" (32901), checkable actions carrying
// their ids. Choosing one sets the scene's sheet-top mode (kept for views
// opened later) and checks exactly that item; a scene that is not a
// multi-matrix scene leaves them to the frame.
//
// A GL context that cannot serve the view shows "OpenGL system error %d"
// and closes this view's frame; the workstation and its other views go on.
// Where no GL widget can be shown at all (mfcgui/GLWidgetSupport.h: Qt
// would end the program with a crash), the view makes none and does the
// same with "OpenGL system error 0" once it is in its frame.

#include <memory>

#include "output/glscene/RenderObject.h"
#include "output/glview/OGImpl.h"
#include "output/glwidgets/GLHostWidget.h"
#include "workstation/shell/ChildFrame.h"

class CGLRenderObjectChildView : public CChildView {
  Q_OBJECT

 public:
  static constexpr UINT ID_NO_SHEET_TOP = 32899;
  static constexpr UINT ID_TRANSPARENT_SHEET_TOP = 32900;
  static constexpr UINT ID_SOLID_SHEET_TOP = 32901;
  // The last row of the double-click table.
  static constexpr int kLastStep = 33;

  // The empty table: a multi-matrix scene of scale 0 without paths.
  CGLRenderObjectChildView();
  // Takes the scene over.
  explicit CGLRenderObjectChildView(std::unique_ptr<CGLRenderObject> scene);
  // Takes a COGImpl over with its scene (a test can give one whose context
  // check fails).
  explicit CGLRenderObjectChildView(std::unique_ptr<COGImpl> impl);
  ~CGLRenderObjectChildView() override;

  void AddSystemMenuItems(QMenu* systemMenu) override;
  bool HandleSystemCommand(UINT id, LPARAM param, QMenu* systemMenu) override;

  COGImpl& GetOGImpl() const { return *m_impl; }
  // The GL window; null where no GL widget can be shown.
  CGLHostWidget* GetGLWidget() const { return m_gl; }
  // The turn of a row of the double-click table (degrees about X, Y, Z).
  static void StepRotation(int step, float rotation[3]);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Invalidate();
  void CloseAfterContextFailure(const QString& message);

  std::unique_ptr<COGImpl> m_impl;
  CGLHostWidget* m_gl = nullptr;  // a child of the view, deleted before m_impl; may be null
  bool m_leftDown = false;
  bool m_rightDown = false;
  int m_lastX = 0;
  int m_lastY = 0;
  int m_step = -1;
};
