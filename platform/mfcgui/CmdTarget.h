#pragma once
// Commands of the system's windows. A command is a number (a menu item, a
// tool bar button, a button of a form); the window that handles it is a
// command target holding a handler per command and, for some, an update
// handler that sets the item's state (enabled, checked, text) before the
// item is shown. Menu items and tool bar buttons are QActions carrying their
// command number.
//
// CCmdUI is one item being updated. DoUpdate runs the target's update
// handler; without one it can disable the item exactly when the target has
// no handler for its command (what tool bars and submenus ask for).

#include <QAction>
#include <QMenu>
#include <functional>
#include <map>

#include "mfcgui/Gdi.h"

class CCmdTarget;

// The command number of an action (0: none, e.g. a separator or submenu).
void SetCommandId(QAction& action, UINT id);
UINT GetCommandId(const QAction& action);

class CCmdUI {
 public:
  CCmdUI() = default;
  CCmdUI(const CCmdUI&) = delete;
  CCmdUI& operator=(const CCmdUI&) = delete;
  virtual ~CCmdUI() = default;

  UINT m_nID = 0;
  // The action whose state the update sets.
  QAction* m_pAction = nullptr;
  // While a menu is updated: the menu, the item's index and the item count
  // when the item was reached; for an item that opens a submenu, the submenu.
  QMenu* m_pMenu = nullptr;
  QMenu* m_pSubMenu = nullptr;
  int m_nIndex = 0;
  int m_nIndexMax = 0;
  // Set by Enable, so DoUpdate knows the update handler decided.
  bool m_bEnableChanged = false;

  virtual void Enable(bool on = true);
  // 0 unchecked, 1 checked.
  virtual void SetCheck(int check = 1);
  virtual void SetText(const CString& text);

  // Runs the target's update handler; true when there was one. Without one,
  // and with disableIfNoHandler, the item is enabled exactly when the target
  // handles the command.
  bool DoUpdate(CCmdTarget* target, bool disableIfNoHandler);
};

class CCmdTarget {
 public:
  CCmdTarget() = default;
  CCmdTarget(const CCmdTarget&) = delete;
  CCmdTarget& operator=(const CCmdTarget&) = delete;
  virtual ~CCmdTarget() = default;

  // Runs the command's handler; false when there is none.
  virtual bool ExecuteCommand(UINT id);
  virtual bool HasCommandHandler(UINT id) const;
  // Runs the update handler of the item's command; false when there is none.
  virtual bool UpdateCommandUI(CCmdUI& item);

 protected:
  // The handler of a command (replaces one set before).
  void OnCommand(UINT id, std::function<void()> handler);
  // The update handler of a command's items.
  void OnUpdateCommandUI(UINT id, std::function<void(CCmdUI*)> handler);

 private:
  std::map<UINT, std::function<void()>> handlers_;
  std::map<UINT, std::function<void(CCmdUI*)>> updaters_;
};
