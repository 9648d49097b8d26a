#pragma once
// The 3-D child views of the main frame as the GL tests look at them: the
// active child's view once its window is exposed and its GL context ready,
// the view's scene and its window title.

#include <gtest/gtest.h>

#include <QMdiSubWindow>
#include <QTest>

#include "output/glview/MultiMatrixDisplayList.h"
#include "testsupport/gl/MesaLibraries.h"
#include "workstation/shell/GLRenderObjectChildView.h"
#include "workstation/shell/MainFrame.h"

namespace shelltest {

// The 3-D view of the frame's active child window, its GL ready; null when
// the active child is no 3-D view.
inline CGLRenderObjectChildView* ActiveGLView(CMainFrame& frame) {
  QMdiSubWindow* child = frame.MDIGetActive();
  if (child == nullptr) return nullptr;
  auto* view = dynamic_cast<CGLRenderObjectChildView*>(child->widget());
  if (view == nullptr) return nullptr;
  EXPECT_TRUE(QTest::qWaitForWindowExposed(child));
  EXPECT_TRUE(QTest::qWaitFor([view] { return view->GetGLWidget()->IsContextReady(); }, 10000));
  gltest::HoldMesaLibraries();
  return view;
}

inline CMultiMatrixDisplayList* SceneOf(CGLRenderObjectChildView& view) {
  return dynamic_cast<CMultiMatrixDisplayList*>(view.GetOGImpl().GetRenderObject());
}

inline QString TitleOf(CGLRenderObjectChildView& view) {
  return qobject_cast<QMdiSubWindow*>(view.parentWidget())->windowTitle();
}

}  // namespace shelltest
