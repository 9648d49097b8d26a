// Command targets and the update of command items.

#include "mfcgui/CmdTarget.h"

#include <QVariant>

#include "mfcgui/QtText.h"

// Routes command numbers to handlers kept in two maps, one for running a command and one for
// updating its items. An item update asks the target's update handler first and falls back to
// whether a command handler exists. The number travels in the action's data, where 0 stands for no
// command.
void SetCommandId(QAction& action, UINT id) { action.setData(QVariant::fromValue(id)); }

UINT GetCommandId(const QAction& action) {
  bool ok = false;
  const UINT id = action.data().toUInt(&ok);
  return ok ? id : 0;
}

void CCmdUI::Enable(bool on) {
  if (m_pAction != nullptr) m_pAction->setEnabled(on);
  m_bEnableChanged = true;
}

void CCmdUI::SetCheck(int check) {
  if (m_pAction == nullptr) return;
  // Must come first, since an action that is not checkable shows no check mark; it stays checkable
  // after a check of 0.
  m_pAction->setCheckable(true);
  m_pAction->setChecked(check != 0);
}

void CCmdUI::SetText(const CString& text) {
  if (m_pAction != nullptr) m_pAction->setText(ToQString(text));
}

bool CCmdUI::DoUpdate(CCmdTarget* target, bool disableIfNoHandler) {
  // Nothing to update counts as handled, so the item keeps its state.
  if (target == nullptr || m_nID == 0) return true;
  m_bEnableChanged = false;
  if (target->UpdateCommandUI(*this)) return true;
  if (disableIfNoHandler && !m_bEnableChanged) Enable(target->HasCommandHandler(m_nID));
  return false;
}

bool CCmdTarget::ExecuteCommand(UINT id) {
  const auto found = handlers_.find(id);
  if (found == handlers_.end()) return false;
  // A copy: the handler may replace itself.
  const std::function<void()> handler = found->second;
  handler();
  return true;
}

bool CCmdTarget::HasCommandHandler(UINT id) const { return handlers_.count(id) != 0; }

bool CCmdTarget::UpdateCommandUI(CCmdUI& item) {
  const auto found = updaters_.find(item.m_nID);
  if (found == updaters_.end()) return false;
  // A copy, so the updater may replace its own map entry while it runs.
  const std::function<void(CCmdUI*)> updater = found->second;
  updater(&item);
  return true;
}

void CCmdTarget::OnCommand(UINT id, std::function<void()> handler) { handlers_[id] = std::move(handler); }

void CCmdTarget::OnUpdateCommandUI(UINT id, std::function<void(CCmdUI*)> handler) {
  updaters_[id] = std::move(handler);
}
