// Pannet's dialog bases: modeless dialogs, dialogs with a tool bar and
// command-state updates, template measuring.

#include "controls/pannet/Dialogs.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>

#include "mfcgui/QtGeometry.h"
#include "mfcgui/Window.h"

CModelessDlg::CModelessDlg(UINT templateId, QWidget* parent) : CDialog(templateId, parent), parent_(parent) {}

CModelessDlg::~CModelessDlg() = default;

// A stored parent wins over the argument. The QPointer turns null when the stored parent is
// destroyed, and then the argument is taken after all.
bool CModelessDlg::Create(QWidget* parent) {
  if (parent_ == nullptr) parent_ = parent;
  return CDialog::Create(GetTemplateId(), parent_);
}

int CModelessDlg::ToolTipHandler(UINT /*id*/, NMTTDISPINFO* request, LRESULT* /*result*/) {
  return AnswerToolTipByControlId(request);
}

CString CModelessDlg::ToolTipTextAt(const QPoint& point) {
  return ControlToolTipText(*this, point, [this](NMTTDISPINFO* request) { return ToolTipHandler(0, request, nullptr); });
}

bool CModelessDlg::event(QEvent* event) {
  if (HandleToolTipEvent(*this, event, [this](const QPoint& point) { return ToolTipTextAt(point); })) return true;
  return CDialog::event(event);
}

// The filter sits on the application because the events of interest go to the child controls and
// menus, not to the dialog itself. eventFilter therefore sees events of unrelated windows too and
// must sort them out.
CCmdEnablerDialog::CCmdEnablerDialog(UINT templateId, QWidget* parent) : CDialog(templateId, parent) {
  qApp->installEventFilter(this);
}

CCmdEnablerDialog::~CCmdEnablerDialog() { qApp->removeEventFilter(this); }

bool CCmdEnablerDialog::CreateToolBar(CToolBar& toolBar, UINT resourceId) {
  if (!toolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS, AFX_IDW_TOOLBAR)) return false;
  // The bar is already a child of the dialog here, so on failure it has to be detached again.
  // Without a parent it is also no longer deleted along with the dialog.
  if (!toolBar.LoadToolBar(resourceId)) {
    // A bar without buttons takes no room in the dialog.
    toolBar.hide();
    toolBar.setParent(nullptr);
    return false;
  }
  UpDatePosition();
  toolBar_ = &toolBar;
  return true;
}

// The first RepositionBars call only measures the area the bars leave free; the second one places
// them. With a client area of 300 by 200 and a bar 28 high, the controls move down 28 and the
// dialog grows by 28. The shift is relative to the current positions, so each call adds the room
// anew.
void CCmdEnablerDialog::UpDatePosition() {
  const CRect client = GetClientRect(*this);
  const CRect free = RepositionBars(*this, AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, true);
  const QPoint offset(free.left - client.left, free.top - client.top);
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!child->isWindow()) child->move(child->pos() + offset);
  }
  const QSize grown(width() + client.Width() - free.Width(), height() + client.Height() - free.Height());
  // Equal minimum and maximum sizes mean a fixed-size dialog, which resize could not grow.
  if (minimumSize() == maximumSize()) {
    setFixedSize(grown);
  } else {
    resize(grown);
  }
  // Has to come last: the loop above moved the bars along with the controls, and the dialog now
  // has its final size.
  RepositionBars(*this, AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, false);
}

LRESULT CCmdEnablerDialog::OnKickIdle(WPARAM /*unused*/, LPARAM idleCount) {
  if (toolBar_ != nullptr) toolBar_->OnUpdateCmdUI(this, true);
  // Counts 0, 1 and 2 ask for another round and 3 ends the series, so one start gives four
  // updates.
  return idleCount <= 2 ? 1 : 0;
}

// Input during a running series only sets the count back, which prolongs the series without
// starting a second chain of timers.
void CCmdEnablerDialog::StartIdle() {
  idleCount_ = 0;
  if (idlePending_) return;
  idlePending_ = true;
  // With the dialog as context object, the timer call is dropped if the dialog is destroyed first.
  QTimer::singleShot(0, this, &CCmdEnablerDialog::IdleRound);
}

void CCmdEnablerDialog::IdleRound() {
  if (OnKickIdle(0, idleCount_++) != 0) {
    QTimer::singleShot(0, this, &CCmdEnablerDialog::IdleRound);
  } else {
    idlePending_ = false;
  }
}

void CCmdEnablerDialog::OnInitMenuPopup(QMenu* popup, UINT /*index*/, bool /*sysMenu*/) {
  if (popup == nullptr) return;
  CCmdUI state;
  state.m_pMenu = popup;
  state.m_nIndexMax = static_cast<int>(popup->actions().size());
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
    QAction* item = popup->actions().value(state.m_nIndex);
    if (item == nullptr || item->isSeparator()) continue;
    state.m_pAction = item;
    if (QMenu* submenu = item->menu()) {
      // A submenu's entry stands for the submenu's first command.
      QAction* first = submenu->actions().value(0);
      // Nothing can be asked for an empty submenu or one that begins with a separator or a further
      // submenu, so its entry keeps its state.
      if (first == nullptr || first->isSeparator() || first->menu() != nullptr) continue;
      state.m_nID = GetCommandId(*first);
      state.m_pSubMenu = submenu;
      state.DoUpdate(this, true);
    } else {
      state.m_nID = GetCommandId(*item);
      state.m_pSubMenu = nullptr;
      state.DoUpdate(this, false);
    }
    // The update handler may have taken items out of the menu.
    const int count = static_cast<int>(popup->actions().size());
    // Steps back by the number of items removed, so that the loop's increment lands on the first
    // item not yet seen. If the handler of item 2 removes it from five items, the index becomes 1
    // and the next pass reads the item that moved up to 2. Items carrying the command just handled
    // are passed over.
    if (count < state.m_nIndexMax) {
      state.m_nIndex -= state.m_nIndexMax - count;
      while (state.m_nIndex >= 0 && state.m_nIndex < count &&
             GetCommandId(*popup->actions().value(state.m_nIndex)) == state.m_nID) {
        ++state.m_nIndex;
      }
    }
    // Taken over when the count grew too, so items a handler appended are visited as well.
    state.m_nIndexMax = count;
  }
}

// Follows the QObject parents, so a menu counts as the dialog's only when the dialog is among its
// ancestors. The dialog itself counts as inside.
bool CCmdEnablerDialog::IsInside(QObject* object) const {
  for (QObject* ancestor = object; ancestor != nullptr; ancestor = ancestor->parent()) {
    if (ancestor == this) return true;
  }
  return false;
}

// Only observes: the event goes on to the base class in each case. A filter runs before the
// watched object gets its event, so a menu's items are updated before the menu handles being
// shown.
bool CCmdEnablerDialog::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Show:
      if (auto* menu = qobject_cast<QMenu*>(watched); menu != nullptr && IsInside(menu)) {
        OnInitMenuPopup(menu, 0, false);
      } else if (watched == this) {
        StartIdle();
      }
      break;
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
    case QEvent::FocusIn:
    case QEvent::WindowActivate:
      if (IsInside(watched)) StartIdle();
      break;
    default:
      break;
  }
  return CDialog::eventFilter(watched, event);
}

// Create runs inside the constructor, so the OnInitDialog reached is the one of this class, even
// when the object belongs to a class derived from it.
CFakeDlg::CFakeDlg(UINT templateId, QWidget* parent) : CDialog(templateId, parent) { Create(templateId, parent); }

CFakeDlg::~CFakeDlg() = default;

bool CFakeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Both rectangles are read before EndDialog, while the dialog still has its layout; the move to
  // (0, 0) keeps the size.
  windowRect_ = GetDialogWindowRect();
  windowRect_.MoveToXY(0, 0);
  clientRect_ = GetDialogClientRect();
  EndDialog(static_cast<int>(IDOK));
  return true;
}
