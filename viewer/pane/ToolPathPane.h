#pragma once
// The tool-path pane's handlers: they work on the pane's GL static, its
// slider and the change of its zoom (up-down) control. The pane's form is
// the caller's; the handlers watch its mouse events (an event filter) and
// forward them to the GL static in screen coordinates, leaving the form its
// own handling too, so the GL static never takes the mouse itself:
//  - button presses and releases, and moves;
//  - the wheel, when the point lies in the GL static;
//  - the slider replays the path: its position, when not greater than the
//    number of points, becomes the number drawn;
//  - one step of the zoom control acts as a wheel turn of 5 x the change.
// From construction the pane shows an empty point array (the background
// only); each new program replaces the display object with its points,
// resets the camera to the object's start and sets the slider to show all.
// Without a GL static (where no GL widget can be shown) nothing is drawn:
// the slider still follows each program, the mouse and zoom do nothing.

#include <QObject>

#include <memory>

#include "viewer/nc/NCPoints.h"

class CBlockTextArray;
class QSlider;
class QWidget;

namespace glimrow {

class COGLStatic;

class CToolPathPane : public QObject {
  Q_OBJECT

 public:
  // Neither the form, the GL static (may be null) nor the slider is owned;
  // the handlers live as a child of the form. Shows an empty point array.
  CToolPathPane(QWidget* form, COGLStatic* glStatic, QSlider* slider);

  // A new point display owning the array (null counts as empty); the
  // slider's range is 0 to the number of points, a tick at each, at the end.
  void ShowPoints(std::unique_ptr<CSmartPOINT3DArray> points);
  // The points of the NC lines (in inches) shown as above.
  void ShowNCPoints(const CBlockTextArray& lines);

  // The slider moved.
  void OnHScroll();
  // The zoom control's change; answers false: the change is allowed.
  bool OnZoomDeltaPos(int change);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* m_form;
  COGLStatic* m_glStatic;
  QSlider* m_slider;
};

}  // namespace glimrow
