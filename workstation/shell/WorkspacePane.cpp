// The workspace pane: tool bar, two views, the divider between them.

#include "workstation/shell/WorkspacePane.h"

#include <QDockWidget>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "mfcgui/ColorRef.h"
#include "mfcgui/QtGeometry.h"
#include "mfcgui/QtText.h"
#include "mfcgui/Window.h"
#include "workstation/batchtree/BatchCommands.h"
#include "workstation/shell/ShellResources.h"

CBlankPaneView::CBlankPaneView() : window_(std::make_unique<QFrame>()) {}

// The frame made by the constructor has no parent. Reparenting hides a Qt widget, so show() must
// come after setParent or the view stays invisible.
bool CBlankPaneView::Create(QWidget& pane, UINT id) {
  window_->setParent(&pane);
  window_->setFrameShape(QFrame::Box);
  SetControlId(*window_, id);
  window_->show();
  return true;
}

// A factory entry that is not set leaves its view null; the pane can still be built, and Create
// then answers false.
CWorkspacePane::CWorkspacePane(const PaneViewFactory& views)
    : upper_(views.upper ? views.upper() : nullptr),
      lower_(views.lower ? views.lower() : nullptr),
      dividers_(std::make_unique<CDividers>(3)) {
  // With tracking on, moves arrive without a pressed button; mouseMoveEvent needs them to change
  // the cursor over the divider.
  setMouseTracking(true);
  setMinimumSize(kMinimumSize, kMinimumSize);
}

CWorkspacePane::~CWorkspacePane() {
  // The views' windows are children of the pane: they go with their views,
  // before the pane's own children are deleted.
  upper_.reset();
  lower_.reset();
}

bool CWorkspacePane::Create(const CString& caption, QWidget* parent, const CRect& rect, UINT id) {
  // Checked before the dock is made, so a refusal leaves the pane's parent and size as they were.
  if (parent == nullptr || upper_ == nullptr || lower_ == nullptr) return false;
  // The docked window carries the caption; the pane is its content.
  auto* dock = new QDockWidget(ToQString(caption), parent);  // owned by the frame
  dock->setObjectName(QStringLiteral("Workspace"));
  dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  dock->setAllowedAreas(Qt::AllDockWidgetAreas);
  // The dock becomes the pane's Qt parent here, so deleting the dock deletes the pane too.
  dock->setWidget(this);
  SetControlId(*this, id);
  // A rectangle without width keeps the present size; a low one is raised, so 200 by 10 becomes
  // 200 by 50.
  if (rect.Width() > 0) resize(rect.Width(), std::max(rect.Height(), kMinimumSize));

  batchtree::InstallWorkspaceToolBar();
  if (!toolBar_.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY, AFX_IDW_TOOLBAR) ||
      !toolBar_.LoadToolBar(batchtree::IDR_WORKSPACE_TOOLBAR)) {
    return false;
  }
  if (!upper_->Create(*this, AFX_IDW_PANE_FIRST)) return false;
  if (!lower_->Create(*this, id + 1)) return false;
  const QRect desktop = QGuiApplication::primaryScreen() != nullptr ? QGuiApplication::primaryScreen()->geometry()
                                                                    : QRect(0, 0, 1024, 768);
  // Until these are set both limits are 0 and LayoutPane turns down every size, so resize events
  // during the steps above do nothing. That is why the first layout is called explicitly below,
  // once the divider has its ratio.
  maxWidth_ = desktop.width();
  maxHeight_ = desktop.height();
  dividers_->Set(0, dividerRatio_, CRect());
  LayoutPane(width(), height());
  return true;
}

QWidget* CWorkspacePane::GetUpperView() const { return upper_ ? &upper_->Window() : nullptr; }
QWidget* CWorkspacePane::GetLowerView() const { return lower_ ? &lower_->Window() : nullptr; }

void CWorkspacePane::RedrawViews() {
  for (QWidget* view : {GetLowerView(), GetUpperView()}) {
    if (view != nullptr) view->repaint();
  }
}

void CWorkspacePane::OnInitialUpdate() {
  if (upper_) upper_->OnInitialUpdate();
  if (lower_) lower_->OnInitialUpdate();
  // Runs after the views' own update, so the buttons are asked for their state when the views are
  // ready to answer.
  UpdateToolBar();
}

void CWorkspacePane::UpdateToolBar() { toolBar_.OnUpdateCmdUI(this, true); }

// Places tool bar, upper view and lower view from one divider calculation. The tool bar's height
// is fetched first because the divider's range and both views' rectangles depend on it. A refused
// size leaves the previous layout standing, and the lower bound of 1 also keeps the ratio's
// division from meeting zero.
void CWorkspacePane::LayoutPane(int cx, int cy) {
  if (cx < 1 || cx > maxWidth_ || cy < 1 || cy > maxHeight_) return;
  toolBarHeight_ = toolBar_.CalcFixedLayout().cy;
  MoveWindow(toolBar_, CRect(0, 0, cx, toolBarHeight_));
  dividers_->ReCalcAll(cx, toolBarHeight_ + cy);
  const CRect bar = dividers_->Get(0);
  if (QWidget* upper = GetUpperView()) {
    // A divider above the tool bar's lower edge gives an empty view, not a negative height: with a
    // tool bar of 30 and a bar top of 20 the view runs from 30 to 30.
    MoveWindow(*upper, CRect(0, toolBarHeight_, cx, std::max(bar.top, toolBarHeight_)));
    // Measured against the client height alone: a bar top at 300 in a height of 600 records 0.5.
    // Later layouts do not read this value; they take the place from the dividers.
    dividerRatio_ = static_cast<float>(bar.top) / static_cast<float>(cy);
  }
  if (QWidget* lower = GetLowerView()) MoveWindow(*lower, CRect(0, bar.bottom, cx, std::max(cy, bar.bottom)));
  // Moving the child windows does not paint the bar; this asks for the paintEvent that fills it at
  // its new place.
  update();
}

void CWorkspacePane::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutPane(width(), height());
}

void CWorkspacePane::paintEvent(QPaintEvent*) {
  const CRect bar = dividers_->Get(0);
  if (bar.IsRectEmpty()) return;
  QPainter painter(this);
  painter.fillRect(ToQRect(bar), ToQColor(kBarColor));
}

void CWorkspacePane::mousePressEvent(QMouseEvent* event) {
  CPoint point = FromQPoint(event->position().toPoint());
  // The button is tested first, so another button never reaches Grab and cannot begin a drag.
  if (event->button() != Qt::LeftButton || dividers_->Grab(point) == -1) {
    QWidget::mousePressEvent(event);
    return;
  }
  // Keeps moves and the release coming to the pane when the pointer leaves it; mouseReleaseEvent
  // gives the mouse back.
  grabMouse(Qt::SplitVCursor);
  draggedBar_ = dividers_->Get(0);
  // No previous outline is passed, since this drag has drawn none yet.
  dividers_->DrawDragRect(*this, point, draggedBar_, nullptr);
  dragLimits_ = GetClientRect(*this);
  // A client area 600 high accepts drags from 50 to 550; one of 100 or less leaves no room, so no
  // drag is taken there.
  dragLimits_.top += kDragMargin;
  dragLimits_.bottom -= kDragMargin;
}

void CWorkspacePane::mouseMoveEvent(QMouseEvent* event) {
  CPoint point = FromQPoint(event->position().toPoint());
  if (dividers_->IsGrabbed()) {
    if (dragLimits_.PtInRect(point)) {
      // Copied first, because the same call receives draggedBar_ as well as the outline before it.
      // Points outside the limits skip the drawing, so the outline waits at its last accepted
      // place.
      const CRect last = draggedBar_;
      dividers_->DrawDragRect(*this, point, draggedBar_, &last);
    }
  } else {
    setCursor(dividers_->Contains(point) ? Qt::SplitVCursor : Qt::ArrowCursor);
  }
  QWidget::mouseMoveEvent(event);
}

void CWorkspacePane::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !dividers_->IsGrabbed()) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  const CPoint point = FromQPoint(event->position().toPoint());
  QWidget& main = GetMainWindow() != nullptr ? *GetMainWindow() : *window();
  ::DrawDragRect(main, nullptr, &draggedBar_);
  releaseMouse();
  setCursor(Qt::ArrowCursor);
  // A drop outside the limits leaves the divider where it was. The height includes the tool bar,
  // the same total that LayoutPane gives to ReCalcAll, so drag and layout measure on one scale.
  if (dragLimits_.PtInRect(point) && dividers_->ReCalcCurrent(point, CSize(width(), height() + toolBarHeight_))) {
    LayoutPane(width(), height());
  }
  // Comes last: ReCalcCurrent is given no divider index and relies on the one still grabbed.
  dividers_->Release();
}

CCmdTarget* CWorkspacePane::UpperTarget() const { return upper_ ? upper_->CommandTarget() : nullptr; }
CCmdTarget* CWorkspacePane::LowerTarget() const { return lower_ ? lower_->CommandTarget() : nullptr; }

// The first target that answers true ends the search; a view without a command target is skipped.
// HasCommandHandler and UpdateCommandUI keep the same order, so a button's state comes from the
// target that would run its command.
bool CWorkspacePane::ExecuteCommand(UINT id) {
  for (CCmdTarget* view : {UpperTarget(), LowerTarget()}) {
    if (view != nullptr && view->ExecuteCommand(id)) return true;
  }
  return CCmdTarget::ExecuteCommand(id);
}

bool CWorkspacePane::HasCommandHandler(UINT id) const {
  for (CCmdTarget* view : {UpperTarget(), LowerTarget()}) {
    if (view != nullptr && view->HasCommandHandler(id)) return true;
  }
  return CCmdTarget::HasCommandHandler(id);
}

bool CWorkspacePane::UpdateCommandUI(CCmdUI& item) {
  for (CCmdTarget* view : {UpperTarget(), LowerTarget()}) {
    if (view != nullptr && view->UpdateCommandUI(item)) return true;
  }
  return CCmdTarget::UpdateCommandUI(item);
}
