// Tool bars, dialog bars and their placing along a window's edges.

#include "mfcgui/ControlBars.h"

#include <QPixmap>

#include "mfcgui/DialogTemplate.h"
#include "mfcgui/QtGeometry.h"
#include "mfcgui/QtText.h"
#include "mfcgui/Resources.h"
#include "mfcgui/StringTable.h"
#include "mfcgui/Window.h"

namespace {

// Puts a bar's window style to work: parent, id, visibility.
void PlaceBar(QWidget& bar, CControlBar& info, QWidget& parent, DWORD style, UINT id) {
  // Comes before setVisible because Qt hides a widget when its parent changes.
  bar.setParent(&parent);
  SetControlId(bar, id);
  info.SetBarStyle(style & 0xFFFF);
  bar.setVisible((style & WS_VISIBLE) != 0);
}

}  // namespace

CCmdTarget* FindCommandTarget(QWidget* window) {
  // Starts with the window itself, so the nearest target wins over those further out.
  for (QWidget* widget = window; widget != nullptr; widget = widget->parentWidget()) {
    if (auto* target = dynamic_cast<CCmdTarget*>(widget)) return target;
  }
  return nullptr;
}

CToolBar::CToolBar(QWidget* parent) : QToolBar(parent) {
  setMovable(false);
  setFloatable(false);
}

bool CToolBar::Create(QWidget* parent, DWORD style, UINT id) {
  if (parent == nullptr) return false;
  PlaceBar(*this, *this, *parent, style, id);
  return true;
}

bool CToolBar::LoadToolBar(UINT id) {
  const ToolBarTemplate* toolBar = CToolBarTemplates::Find(id);
  if (toolBar == nullptr || toolBar->buttonWidth <= 0 || toolBar->buttonHeight <= 0) return false;
  const QImage strip = LoadBitmapResource(id);
  if (strip.isNull()) return false;
  // The old buttons go only after the template and its picture strip are found, so a failed load
  // leaves the bar as it was.
  clear();
  setIconSize(QSize(toolBar->buttonWidth, toolBar->buttonHeight));
  // Counts pictures, not commands, since separators have none in the strip. For commands 10, 0, 11
  // and buttons 16 wide, 10 takes the picture at x = 0 and 11 the one at x = 16.
  int image = 0;
  for (const UINT command : toolBar->commands) {
    if (command == 0) {
      addSeparator();
      continue;
    }
    const QPixmap picture =
        QPixmap::fromImage(strip.copy(image * toolBar->buttonWidth, 0, toolBar->buttonWidth, toolBar->buttonHeight));
    ++image;
    QAction* button = addAction(QIcon(picture), QString());
    SetCommandId(*button, command);
    const CString text = CStringTable::Load(command);
    // The tool tip is the part after the first newline, or the whole text without one: "Open a
    // file\nOpen" gives "Open".
    const size_t newline = text.find('\n');
    button->setToolTip(ToQString(newline == CString::npos ? text : text.substr(newline + 1)));
    // The target is looked up at each click, not here, so handlers may be set after the bar is
    // loaded.
    connect(button, &QAction::triggered, this, [this, command] { SendCommand(command); });
  }
  return true;
}

void CToolBar::SendCommand(UINT id) {
  if (CCmdTarget* target = FindCommandTarget(parentWidget())) target->ExecuteCommand(id);
}

void CToolBar::OnUpdateCmdUI(CCmdTarget* target, bool disableIfNoHandler) {
  const QList<QAction*> buttons = actions();
  for (QAction* button : buttons) {
    const UINT id = GetCommandId(*button);
    if (button->isSeparator() || id == 0) continue;
    // A new item for each button, so no state carries over from the button before.
    CCmdUI item;
    item.m_nID = id;
    item.m_pAction = button;
    item.DoUpdate(target, disableIfNoHandler);
  }
}

// Separators count in the index, which therefore fits GetButton: with commands 10, 0, 11 the index
// of 11 is 2.
int CToolBar::CommandToIndex(UINT id) const {
  const QList<QAction*> buttons = actions();
  for (qsizetype i = 0; i < buttons.size(); ++i) {
    if (!buttons[i]->isSeparator() && GetCommandId(*buttons[i]) == id) return static_cast<int>(i);
  }
  return -1;
}

QAction* CToolBar::GetButton(int index) const {
  const QList<QAction*> buttons = actions();
  return index >= 0 && index < buttons.size() ? buttons[index] : nullptr;
}

int CToolBar::GetCount() const { return static_cast<int>(actions().size()); }

CSize CToolBar::CalcFixedLayout() const { return FromQSize(sizeHint()); }

CDialogBar::CDialogBar() = default;

bool CDialogBar::Create(QWidget* parent, UINT templateId, DWORD style, UINT id) {
  const DialogTemplate* dialogTemplate = CDialogTemplates::Find(templateId);
  // Checked before any item is built, so a failed call adds nothing to the bar.
  if (parent == nullptr || dialogTemplate == nullptr) return false;
  templateSize_ = BuildDialogItems(*this, *dialogTemplate, [this](UINT button) {
    if (CCmdTarget* target = FindCommandTarget(parentWidget())) target->ExecuteCommand(button);
  });
  resize(ToQSize(templateSize_));
  PlaceBar(*this, *this, *parent, style, id);
  return true;
}

CRect RepositionBars(QWidget& parent, UINT first, UINT last, bool queryOnly) {
  CRect free = GetClientRect(parent);
  const QList<QWidget*> children = parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  // The order of sides decides the corners: top and bottom bars take the full width, left and
  // right bars the height that remains. In an 800 by 600 client area, a top bar 30 high leaves a
  // left bar the rows from 30 to 600. Bars on the same side stack inwards in child order.
  for (const DWORD side : {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT}) {
    for (QWidget* child : children) {
      const UINT id = GetControlId(*child);
      auto* bar = dynamic_cast<CControlBar*>(child);
      // Tests isHidden rather than isVisible, so bars still get their place while the parent
      // itself is not yet shown.
      if (bar == nullptr || id < first || id > last || child->isHidden()) continue;
      DWORD align = bar->GetBarStyle() & CBRS_ALIGN_ANY;
      // A bar without an alignment is placed at the top; otherwise it would match no side and be
      // left out.
      if (align == 0) align = CBRS_ALIGN_TOP;
      if (align != side) continue;
      const CSize size = bar->CalcFixedLayout();
      CRect place = free;
      if (side == CBRS_ALIGN_TOP) {
        place.bottom = place.top + size.cy;
        free.top = place.bottom;
      } else if (side == CBRS_ALIGN_BOTTOM) {
        place.top = place.bottom - size.cy;
        free.bottom = place.top;
      } else if (side == CBRS_ALIGN_LEFT) {
        place.right = place.left + size.cx;
        free.left = place.right;
      } else {
        place.left = place.right - size.cx;
        free.right = place.left;
      }
      // A query shrinks the free rectangle in the same way but moves no bar.
      if (!queryOnly) MoveWindow(*child, place, false);
    }
  }
  return free;
}
