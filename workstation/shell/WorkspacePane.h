#pragma once
// The workspace pane: the window docked at the frame's side under the
// caption "Workspace", holding the pane's tool bar across the top, the upper
// view (the batch tree) and the lower view (the tab view) with a divider bar
// between them that the operator drags.
//
// Layout: on every size (ignored unless 1..desktop width by 1..desktop
// height) the tool bar takes its height across the top; the divider's place
// is its fraction of the client height plus the tool bar's height; the upper
// view runs from the tool bar to the divider, the lower view from below the
// divider to the bottom. A drag moves the divider's outline (drawn on the
// main window) and is taken only inside the client area less 50 pixels at
// top and bottom; the bar keeps its fraction when the pane is resized.
//
// Commands: the pane offers a command first to the upper view, then to the
// lower view, then handles it itself (its tool bar's commands arrive here).
// The pane owns both views and the dividers.

#include <QWidget>
#include <memory>

#include "controls/pannet/Dividers.h"
#include "mfc/Geometry.h"
#include "mfcgui/CmdTarget.h"
#include "mfcgui/ColorRef.h"
#include "mfcgui/ControlBars.h"
#include "workstation/shell/PaneView.h"

class CWorkspacePane : public QWidget, public CCmdTarget {
  Q_OBJECT

 public:
  static constexpr int kDragMargin = 50;
  static constexpr int kMinimumSize = 50;
  static constexpr COLORREF kBarColor = 0x00C8C8C8;  // RGB(200, 200, 200)

  // The views come from the factory (the product's policy by default).
  explicit CWorkspacePane(const PaneViewFactory& views);
  ~CWorkspacePane() override;

  // Makes the pane: the tool bar (163, the batch tree's commands), the upper
  // view, the lower view (id
  // pane id + 1), the desktop size as the largest layout, the divider at the
  // ratio. False when any of them cannot be made.
  bool Create(const CString& caption, QWidget* parent, const CRect& rect, UINT id);

  // Invalidates and repaints the lower, then the upper view.
  void RedrawViews();
  // The frame's initial update, passed to both views.
  void OnInitialUpdate();
  // Updates the tool bar's buttons through the command routing.
  void UpdateToolBar();

  CToolBar& GetToolBar() { return toolBar_; }
  QWidget* GetUpperView() const;
  QWidget* GetLowerView() const;
  const CDividers& GetDividers() const { return *dividers_; }
  float GetDividerRatio() const { return dividerRatio_; }
  CRect GetDragLimits() const { return dragLimits_; }
  CSize GetMaximumLayoutSize() const { return CSize(maxWidth_, maxHeight_); }

  // Lays the pane out for a client size (what a size change does).
  void LayoutPane(int cx, int cy);

  // Command routing: the upper view, the lower view, then the pane.
  bool ExecuteCommand(UINT id) override;
  bool HasCommandHandler(UINT id) const override;
  bool UpdateCommandUI(CCmdUI& item) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  CCmdTarget* UpperTarget() const;
  CCmdTarget* LowerTarget() const;

  CToolBar toolBar_;
  std::unique_ptr<CPaneView> upper_;
  std::unique_ptr<CPaneView> lower_;
  std::unique_ptr<CDividers> dividers_;
  CRect draggedBar_;
  CRect dragLimits_;
  int maxWidth_ = 0;
  int maxHeight_ = 0;
  float dividerRatio_ = 0.5f;
  int toolBarHeight_ = 0;
};
