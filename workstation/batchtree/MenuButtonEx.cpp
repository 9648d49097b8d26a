// The menu button whose caption follows the chosen item.

#include "workstation/batchtree/MenuButtonEx.h"

#include <map>

#include "mfcgui/CmdTarget.h"

namespace {

constexpr int kMaxCaption = 255;

// The map is a local static so that it exists at the first registration, even one made while
// another source file's globals are still being initialized. It keeps spans, not copies of the
// items.
std::map<UINT, std::span<const MenuTemplateItem>>& MenuTemplates() {
  static std::map<UINT, std::span<const MenuTemplateItem>> templates;
  return templates;
}

// A popup's items make an item a submenu whatever its id is; without them, id 0 makes a separator
// and its text is dropped.
void AddItems(QMenu& menu, std::span<const MenuTemplateItem> items) {
  for (const MenuTemplateItem& item : items) {
    const QString text = QString::fromLatin1(item.text != nullptr ? item.text : "");
    if (!item.popup.empty()) {
      AddItems(*menu.addMenu(text), item.popup);
    } else if (item.id == 0) {
      menu.addSeparator();
    } else {
      QAction* action = menu.addAction(text);
      SetCommandId(*action, item.id);
      action->setObjectName(QString::number(item.id));
    }
  }
}

// The command action of that id in the menu or its submenus.
QAction* FindCommand(const QMenu& menu, UINT id) {
  // Id 0 matches nothing, so a separator or an action without a command is not taken for a hit.
  for (QAction* action : menu.actions()) {
    if (action->menu() != nullptr) {
      if (QAction* found = FindCommand(*action->menu(), id)) return found;
    } else if (id != 0 && GetCommandId(*action) == id) {
      return action;
    }
  }
  return nullptr;
}

// The first command of the menu, depth first; 0 when it has none.
UINT FirstCommand(const QMenu& menu) {
  // Submenus are searched where they stand: a popup holding command 7, followed by command 5,
  // gives 7. An empty submenu gives 0 and the search goes on.
  for (QAction* action : menu.actions()) {
    if (action->menu() != nullptr) {
      if (const UINT id = FirstCommand(*action->menu())) return id;
    } else if (const UINT id = GetCommandId(*action)) {
      return id;
    }
  }
  return 0;
}

}  // namespace

void RegisterMenuTemplate(UINT menuId, std::span<const MenuTemplateItem> items) { MenuTemplates()[menuId] = items; }

// The platform's themed drawing of buttons is not used: the button paints as
// every other push button.
CMFCMenuButtonEx::CMFCMenuButtonEx(QWidget* parent) : CButton(parent) {
  connect(this, &QPushButton::clicked, this, [this] { ShowMenu(); });
}

CMFCMenuButtonEx::CMFCMenuButtonEx(UINT menuId, QWidget* parent) : CMFCMenuButtonEx(parent) {
  LoadMenuResource(menuId, 0);
}

CMFCMenuButtonEx::~CMFCMenuButtonEx() = default;

bool CMFCMenuButtonEx::LoadMenuResource(UINT menuId, int index) {
  // The old menu goes before the lookup, so after a failed load the button has no menu and
  // ShowMenu answers 0. The caption and m_nSelection keep their old values.
  menu_.reset();
  const auto found = MenuTemplates().find(menuId);
  if (found == MenuTemplates().end()) return false;
  std::span<const MenuTemplateItem> items = found->second;
  if (index >= 0) {
    // The first popup of the template.
    const MenuTemplateItem* popup = nullptr;
    for (const MenuTemplateItem& item : items) {
      if (!item.popup.empty()) {
        popup = &item;
        break;
      }
    }
    if (popup == nullptr) return false;
    items = popup->popup;
  }
  menu_ = std::make_unique<QMenu>();
  AddItems(*menu_, items);
  // A menu without commands gives 0 here, which SetSelection ignores, so the load still succeeds
  // with the earlier selection in place.
  SetSelection(FirstCommand(*menu_));
  return true;
}

void CMFCMenuButtonEx::SetSelection(UINT id) {
  QAction* action = menu_ ? FindCommand(*menu_, id) : nullptr;
  if (action == nullptr) return;
  setText(action->text().left(kMaxCaption));
  m_nSelection = id;
}

UINT CMFCMenuButtonEx::ShowMenu() {
  if (!menu_) return 0;
  const UINT chosen = TrackMenu(mapToGlobal(QPoint(0, height())));
  // Choosing the current selection again leaves the caption alone, but the id is still returned to
  // the caller.
  if (chosen != 0 && chosen != m_nSelection) SetSelection(chosen);
  return chosen;
}

UINT CMFCMenuButtonEx::TrackMenu(QPoint globalPoint) {
  // exec runs its own event loop until the menu closes and gives null when it is dismissed. It
  // needs a loaded menu, which ShowMenu checks first.
  QAction* chosen = menu_->exec(globalPoint);
  return chosen != nullptr ? GetCommandId(*chosen) : 0;
}
