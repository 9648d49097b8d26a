// MDI child frames and the plain child view.

#include "workstation/shell/ChildFrame.h"

#include <QIcon>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionTitleBar>

#include "engine/batch/PackedSheet.h"
#include "mfcgui/QtText.h"
#include "mfcgui/Resources.h"
#include "mfcgui/Window.h"
#include "workstation/shell/ChildViewSheet.h"
#include "workstation/shell/MainFrame.h"
#include "workstation/shell/ShellResources.h"

// Builds an MDI child window around one view and hands focus, commands and system-menu choices on
// to it. The frame's constructor does the whole creation in order: size from the MDI client, view
// and menu through OnCreate, then adding itself to the main frame and showing. If OnCreate fails,
// the constructor stops there and created_ stays false. The plain view declares itself opaque to
// Qt, which then skips clearing the background, so a DrawBody must cover the whole client area.
CChildView::CChildView() { setAttribute(Qt::WA_OpaquePaintEvent); }

CChildView::~CChildView() = default;

bool CChildView::Create(QWidget* parent, UINT id) {
  // Without a parent, setParent would turn the view into a top-level window.
  if (parent == nullptr) return false;
  setParent(parent);
  SetControlId(*this, id);
  setCursor(Qt::ArrowCursor);
  show();
  return true;
}

void CChildView::DrawBody(CDC* dc) { dc->FillSolidRect(GetClientRect(*this), kBodyColor); }

void CChildView::paintEvent(QPaintEvent*) {
  CPaintDC dc(this);
  DrawBody(&dc);
}

int CChildFrame::CaptionHeight(const QWidget& frame) {
  QStyleOptionTitleBar option;
  option.initFrom(&frame);
  return frame.style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, &frame);
}

CChildFrame::CChildFrame(std::unique_ptr<CChildView> view) : view_(std::move(view)) {
  setAttribute(Qt::WA_DeleteOnClose);
  auto* main = dynamic_cast<CMainFrame*>(GetMainWindow());
  // Counted before this frame is added, so it skips only the windows already open: with two open
  // and a caption of 30 pixels it starts at (60, 60).
  const int offset = main != nullptr ? main->GetChildCount() * CaptionHeight(*this) : 0;
  CRect client(0, 0, 400, 600);
  if (main == nullptr || !main->GetMDIClientRect(client)) client = CRect(0, 0, 400, 600);
  const int h = client.Height();
  const float aspect = view_ != nullptr ? view_->GetAspectRatio() : 1.0f;
  // Truncates twice, first the full-height width and then three quarters of it: aspect 0.8667 and
  // h = 1000 give 866, then 649; the height becomes 700.
  const int width = static_cast<int>(static_cast<float>(static_cast<int>(aspect * static_cast<float>(h))) * 0.75f);
  const int height = static_cast<int>(static_cast<float>(h) * 0.7f);

  if (OnCreate() == -1) return;
  const QPixmap icon = LoadImageResource(shell::IDI_CHILD_FRAME, IMAGE_ICON, 0, 0);
  if (!icon.isNull()) setWindowIcon(QIcon(icon));
  if (main != nullptr) main->GetMDIClient().addSubWindow(this);
  setGeometry(offset, offset, width, height);
  show();
  created_ = true;
}

// The view is also a Qt child of the frame. Deleting it here takes it out of the child list before
// the base destructor runs, so it is deleted once.
CChildFrame::~CChildFrame() { view_.reset(); }

void CChildFrame::SetTitleFromSheet(const CBasePackedSheet& sheet) { setWindowTitle(ToQString(sheet.GetTitle())); }

void CChildFrame::SetSheet(CBasePackedSheet* sheet) {
  auto* view = dynamic_cast<CChildViewSheet*>(view_.get());
  if (view == nullptr) return;
  view->SetSheet(sheet);
  // With a null sheet the view is still told, but the old title stays.
  if (sheet != nullptr) SetTitleFromSheet(*sheet);
}

int CChildFrame::OnCreate() {
  if (view_ == nullptr || !view_->Create(this, AFX_IDW_PANE_FIRST)) return -1;
  setWidget(view_.get());
  QMenu* menu = systemMenu();
  if (menu != nullptr) {
    // The snapshot separates Qt's own menu entries from the view's. Only new actions with a
    // nonzero command number are connected, so the standard entries keep their behaviour.
    const QList<QAction*> before = menu->actions();
    view_->AddSystemMenuItems(menu);
    for (QAction* action : menu->actions()) {
      if (before.contains(action) || GetCommandId(*action) == 0) continue;
      const UINT id = GetCommandId(*action);
      connect(action, &QAction::triggered, this, [this, id] { OnSysCommand(id); });
    }
  }
  OnCommand(kCloseCommand, [this] { close(); });
  return 0;
}

void CChildFrame::OnSysCommand(UINT id) {
  if (view_ != nullptr && view_->HandleSystemCommand(id, 0, systemMenu())) return;
  // Goes through the ordinary command route, so the view is asked once more through ExecuteCommand
  // before the frame's own handler runs.
  ExecuteCommand(id);
}

void CChildFrame::focusInEvent(QFocusEvent* event) {
  QMdiSubWindow::focusInEvent(event);
  if (view_ == nullptr) return;
  view_->setFocus();
  view_->repaint();
}

bool CChildFrame::ExecuteCommand(UINT id) {
  if (view_ != nullptr && view_->ExecuteCommand(id)) return true;
  return CCmdTarget::ExecuteCommand(id);
}

bool CChildFrame::HasCommandHandler(UINT id) const {
  if (view_ != nullptr && view_->HasCommandHandler(id)) return true;
  return CCmdTarget::HasCommandHandler(id);
}

bool CChildFrame::UpdateCommandUI(CCmdUI& item) {
  if (view_ != nullptr && view_->UpdateCommandUI(item)) return true;
  return CCmdTarget::UpdateCommandUI(item);
}
