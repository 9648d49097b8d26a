#pragma once
// A view of the workspace pane as the pane sees it: a window the pane places,
// the command target it offers commands to, its creation as a child of the
// pane, and the frame's initial update once the frame exists. The product's
// policy makes the pane's two views (the batch tree above, the tab view
// below); each kind of view plugs in through an adapter of this interface.

#include <QFrame>
#include <functional>
#include <memory>

#include "mfcgui/CmdTarget.h"
#include "mfcgui/Gdi.h"

class CPaneView {
 public:
  virtual ~CPaneView() = default;

  // The view's window; it exists from the view's construction.
  virtual QWidget& Window() = 0;
  // Makes the window a visible child of the pane with the id; false when it
  // cannot be made.
  virtual bool Create(QWidget& pane, UINT id) = 0;
  // The command target the pane offers commands to; null when the view
  // handles none.
  virtual CCmdTarget* CommandTarget() { return dynamic_cast<CCmdTarget*>(&Window()); }
  // The frame's initial update.
  virtual void OnInitialUpdate() {}
};

// A view that shows nothing and handles no command: the place of a view
// this build does not make.
class CBlankPaneView : public CPaneView {
 public:
  CBlankPaneView();
  QWidget& Window() override { return *window_; }
  bool Create(QWidget& pane, UINT id) override;

 private:
  std::unique_ptr<QFrame> window_;
};

// Makes the pane's two views.
struct PaneViewFactory {
  std::function<std::unique_ptr<CPaneView>()> upper;
  std::function<std::unique_ptr<CPaneView>()> lower;
};
