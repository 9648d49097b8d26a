// Containers of the collapsible forms and their controller.

#include "controls/foldane/WidgetContainers.h"

#include <algorithm>

namespace foldane::CollapsibleNamespace {

namespace {

// Stacks groups of child windows below one another in an owner window and closes or opens the gaps
// when a group collapses or expands. A change travels down the m_next links: each container asks
// the one above for its rectangle, moves its own windows below it, then notifies its successor.
// This relies on the positioners being in vertical order, which sorting provides. The controller
// holds the containers and passes calls to them by index or to the whole set. The margin between
// containers is one value shared by them all.
int& Margin() {
  static int margin = 16;
  return margin;
}

// Suspends a window's updates for a scope; the outermost guard lets it
// repaint once at the end.
class CSuspendedUpdates {
 public:
  explicit CSuspendedUpdates(QWidget* window) : m_window(window) {
    if (m_window == nullptr) return;
    // A guard nested in another finds updates already off, records false and leaves them off when
    // it ends.
    m_wasEnabled = m_window->updatesEnabled();
    m_window->setUpdatesEnabled(false);
  }
  ~CSuspendedUpdates() {
    if (m_window != nullptr && m_wasEnabled) m_window->setUpdatesEnabled(true);
  }
  CSuspendedUpdates(const CSuspendedUpdates&) = delete;
  CSuspendedUpdates& operator=(const CSuspendedUpdates&) = delete;

 private:
  // A QPointer becomes null when its widget is destroyed, so the destructor does not touch a
  // window that went away during the scope.
  QPointer<QWidget> m_window;
  bool m_wasEnabled = false;
};

}  // namespace

CAbstractWidgetContainer::~CAbstractWidgetContainer() = default;

int CAbstractWidgetContainer::GetMargin() { return Margin(); }
void CAbstractWidgetContainer::SetMargin(int margin) { Margin() = margin; }

void CAbstractWidgetContainer::Insert(QWidget& window) { m_positioners.Add(new CWndPositioner(window)); }

void CAbstractWidgetContainer::Insert(CAbstractWidgetPositioner* positioner) {
  if (positioner != nullptr) m_positioners.Add(positioner);
}

void CAbstractWidgetContainer::Insert(CAbstractWidgetPositioner** positioners, int count) {
  // Null entries are skipped by the single Insert, so count may cover gaps in the array.
  for (int i = 0; positioners != nullptr && i < count; ++i) Insert(positioners[i]);
}

void CAbstractWidgetContainer::Insert(QWidget** windows, int count) {
  for (int i = 0; windows != nullptr && i < count; ++i) {
    if (windows[i] != nullptr) Insert(*windows[i]);
  }
}

void CAbstractWidgetContainer::ShowEach() {
  for (CAbstractWidgetPositioner* positioner : m_positioners) positioner->Show();
}

void CAbstractWidgetContainer::HideEach() {
  for (CAbstractWidgetPositioner* positioner : m_positioners) positioner->Hide();
}

// Leaves the windows hidden after resizing, which is what a collapsed container needs;
// CBaseWidgetContainer shows them again in its own version.
void CAbstractWidgetContainer::Resize(int cx, int cy) {
  if (m_owner == nullptr) return;
  for (CAbstractWidgetPositioner* positioner : m_positioners) {
    positioner->Hide();
    positioner->Resize(*m_owner, cx, cy);
  }
}

// Orders by bottom edge in owner coordinates, because GetRect takes the last positioner as the
// lowest and NotifyChange the first as the top one. Bottoms of 80, 40 and 60 become 40, 60, 80.
// The order of equal bottoms is not fixed.
void CAbstractWidgetContainer::Sort() {
  if (m_owner == nullptr) return;
  QWidget& owner = *m_owner;
  const auto bottom = [&owner](CAbstractWidgetPositioner* positioner) {
    CRect rect;
    positioner->GetRect(owner, rect);
    return rect.bottom;
  };
  std::sort(m_positioners.begin(), m_positioners.end(),
            [&](CAbstractWidgetPositioner* a, CAbstractWidgetPositioner* b) { return bottom(a) < bottom(b); });
}

void CAbstractWidgetContainer::GetRect(CRect& rect) {
  if (m_owner == nullptr) return;
  if (m_positioners.IsEmpty()) {
    // An empty container reports a bottom of 0, so one placed after it starts just below the
    // owner's top edge.
    rect.SetRectEmpty();
    return;
  }
  m_positioners.Back()->GetRect(*m_owner, rect);
}

void CBaseWidgetContainer::NotifyChange(CAbstractWidgetContainer* changed) {
  if (changed == nullptr || m_owner == nullptr) return;
  CRect above;
  changed->GetRect(above);
  const int top = above.bottom + GetMargin() + m_spacing;
  if (!m_positioners.IsEmpty()) {
    QWidget& owner = *m_owner;
    int dy = 0;
    if (QWidget* first = WindowOf(*m_positioners.Front())) {
      CRect rect = WindowRectInOwner(owner, *first);
      // The first window is placed at top and the others shift by the same distance, which keeps
      // their gaps. With above.bottom 100, margin 16 and spacing 0, top is 116; a first window at
      // 140 gives dy -24.
      dy = top - rect.top;
      first->hide();
      rect.MoveToY(top);
      SetWindowRectInOwner(owner, *first, rect);
    }
    for (size_t i = 1; i < m_positioners.GetCount(); ++i) {
      m_positioners[i]->Hide();
      m_positioners[i]->Reposition(owner, dy);
    }
  }
  // Must follow the moves above, since the next container reads this one's new rectangle.
  if (m_next != nullptr) m_next->NotifyChange(this);
  ShowEach();
}

void CBaseWidgetContainer::Resize(int cx, int cy) {
  if (m_owner == nullptr) return;
  for (CAbstractWidgetPositioner* positioner : m_positioners) {
    positioner->Resize(*m_owner, cx, cy);
    positioner->Show();
  }
}

void CCollapsibleContainer::GetRect(CRect& rect) {
  if (m_owner == nullptr || m_header == nullptr) return;
  m_header->GetClientRect(*m_owner, rect);
  // Collapsed, only the header counts, so the next container moves up to it. A header from 10 to
  // 30 with a last window ending at 90 gives bottom 90 expanded and 30 collapsed.
  if (!m_collapsed && !m_positioners.IsEmpty()) {
    CRect last;
    m_positioners.Back()->GetRect(*m_owner, last);
    rect.bottom = last.bottom;
  }
}

void CCollapsibleContainer::Resize(int cx, int cy) {
  if (m_owner == nullptr || m_header == nullptr) return;
  m_header->UpdatePosition(*m_owner);
  m_header->Refresh();
  if (m_collapsed) {
    CAbstractWidgetContainer::Resize(cx, cy);
    return;
  }
  for (CAbstractWidgetPositioner* positioner : m_positioners) positioner->Resize(*m_owner, cx, cy);
}

void CCollapsibleContainer::NotifyChange(CAbstractWidgetContainer* changed) {
  if (changed == nullptr || m_owner == nullptr || m_header == nullptr) return;
  CRect above;
  changed->GetRect(above);
  const int top = above.bottom + GetMargin();
  CRect header;
  m_header->GetClientRect(*m_owner, header);
  // The shift is worked out from the header's old top, before ResetLayout moves it: a header going
  // from 200 to 116 gives dy -84.
  ResetLayout(header.left, top, top - header.top);
  if (m_next != nullptr) m_next->NotifyChange(this);
  m_header->Refresh();
  if (!m_collapsed) ShowEach();
}

void CCollapsibleContainer::ResetLayout(int x, int y, int dy) {
  if (m_owner == nullptr || m_header == nullptr) return;
  m_header->ResetLayout(*m_owner, x, y);
  // Members move even while collapsed, so they are already in place under the header when Expand
  // shows them. They are left hidden; NotifyChange shows them if expanded.
  for (CAbstractWidgetPositioner* positioner : m_positioners) {
    positioner->Hide();
    positioner->Reposition(*m_owner, dy);
  }
}

void CCollapsibleContainer::ExpandToggle() {
  if (m_header != nullptr) m_header->ForceToggle(true);
}

void CCollapsibleContainer::CollapseToggle() {
  if (m_header != nullptr) m_header->ForceToggle(false);
}

void CCollapsibleContainer::Collapse() {
  const CSuspendedUpdates suspended(m_owner);
  // Set before m_next is notified, because GetRect reads it to report the height.
  m_collapsed = true;
  // Without members the rectangle is the header's in both states, so nothing below has to move.
  if (m_positioners.IsEmpty()) return;
  HideEach();
  if (m_next != nullptr) m_next->NotifyChange(this);
}

void CCollapsibleContainer::Expand() {
  const CSuspendedUpdates suspended(m_owner);
  m_collapsed = false;
  // The containers below make room first, and only then do the members appear.
  if (m_next != nullptr) m_next->NotifyChange(this);
  ShowEach();
}

// The returned index is the one Expand, Collapse and GetContainer take, and it holds until Flush.
// The container must not be null, as the loops over the set call through each entry unchecked.
int CWidgetContainerController::Add(CAbstractWidgetContainer* container) {
  m_containers.emplace_back(container);
  return static_cast<int>(m_containers.size()) - 1;
}

CAbstractWidgetContainer* CWidgetContainerController::GetContainer(UINT index) const {
  // An index past the end gives null, which Expand and Collapse treat as nothing to do.
  return index < m_containers.size() ? m_containers[index].get() : nullptr;
}

void CWidgetContainerController::Expand(UINT index) {
  if (CAbstractWidgetContainer* container = GetContainer(index)) container->ExpandToggle();
}

void CWidgetContainerController::Collapse(UINT index) {
  if (CAbstractWidgetContainer* container = GetContainer(index)) container->CollapseToggle();
}

void CWidgetContainerController::ExpandEach() {
  for (const auto& container : m_containers) container->ExpandToggle();
}

void CWidgetContainerController::CollapseEach() {
  for (const auto& container : m_containers) container->CollapseToggle();
}

void CWidgetContainerController::SortEach() {
  for (const auto& container : m_containers) container->Sort();
}

void CWidgetContainerController::ResizeEach(int cx, int cy) {
  // Runs from the last container added to the first, the reverse of the other loops here.
  for (auto container = m_containers.rbegin(); container != m_containers.rend(); ++container) {
    (*container)->Resize(cx, cy);
  }
}

// Removes from the back, so containers go in the reverse of the order they were added.
void CWidgetContainerController::Flush() {
  while (!m_containers.empty()) m_containers.pop_back();
}

}  // namespace foldane::CollapsibleNamespace
