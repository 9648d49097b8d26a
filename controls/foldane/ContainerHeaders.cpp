// Headers that collapse and expand containers, with separators and in tab
// groups.

#include "controls/foldane/ContainerHeaders.h"

#include <algorithm>

#include "mfcgui/QtGeometry.h"

namespace foldane {

using CollapsibleNamespace::CAbstractWidgetContainer;
using CollapsibleNamespace::SetWindowRectInOwner;
using CollapsibleNamespace::WindowRectInOwner;

CTogglingStaticContainerHeader::CTogglingStaticContainerHeader(QWidget* parent)
    : CTogglingFontStaticWithText(parent, 4) {}

// A null caption counts as empty. When the arrows do not load, the caption has already been
// replaced but the header is not fitted to it.
bool CTogglingStaticContainerHeader::InitializeWithText(const char* caption) {
  m_caption = caption != nullptr ? caption : "";
  const rcid_pairs arrows = rcid_pairs::GetThemePairArrows(header_configurations::GetColorTheme());
  if (!LoadBitmaps(arrows.first, arrows.second, false)) return false;
  SetFitSize(nullptr, nullptr);
  return true;
}

// Works like InitializeWithText, but hands SetFitSize a heavier font as its first argument, with
// the height taken from the header configuration.
bool CTogglingStaticContainerHeader::InitializeWithTextEnhancedFont(const char* caption) {
  m_caption = caption != nullptr ? caption : "";
  const rcid_pairs arrows = rcid_pairs::GetThemePairArrows(header_configurations::GetColorTheme());
  if (!LoadBitmaps(arrows.first, arrows.second, false)) return false;
  const _font_options bold(header_configurations::GetBoldFontHeight(), 600, 0, "");
  SetFitSize(&bold, nullptr);
  return true;
}

// Links both ways, so that the container can reach its header. With null the header has no
// container, and ForceToggle then changes only the header itself.
void CTogglingStaticContainerHeader::SetContainer(CAbstractWidgetContainer* container) {
  m_container = container;
  if (m_container != nullptr) m_container->SetHeader(*this);
}

// Goes through the virtual ForceToggle, so derived headers apply their own rules, and answers the
// state that results.
bool CTogglingStaticContainerHeader::Toggle() {
  ForceToggle(!m_toggled);
  return m_toggled;
}

void CTogglingStaticContainerHeader::ForceToggle(bool toggled) {
  CTogglingStatic::ForceToggle(toggled);
  if (m_container == nullptr) return;
  if (toggled) {
    m_container->Expand();
  } else {
    m_container->Collapse();
  }
}

void CTogglingStaticContainerHeader::Refresh() {
  show();
  update();
  // Paints at once instead of waiting for the event loop, as update alone would.
  repaint();
}

// Moves the header without changing its size and leaves it hidden until Refresh shows it again.
void CTogglingStaticContainerHeader::ResetLayout(QWidget& owner, int x, int y) {
  hide();
  SetWindowRectInOwner(owner, *this, CRect(CPoint(x, y), CSize(width(), height())));
}

bool CTogglingContainerHeaderWithSeparator::InitializeWithTextAndSeparator(const char* caption, CStatic& separator) {
  // Only the address is kept, so the separator stays the caller's and must outlive its use here.
  m_separator = &separator;
  return InitializeWithText(caption);
}

bool CTogglingContainerHeaderWithSeparator::InitializeWithTextEnhancedFontAndSeparator(const char* caption,
                                                                                        CStatic& separator) {
  m_separator = &separator;
  return InitializeWithTextEnhancedFont(caption);
}

void CTogglingContainerHeaderWithSeparator::UpdatePosition(QWidget& owner) { UpdateSeparatorPos(owner); }

void CTogglingContainerHeaderWithSeparator::UpdateSeparatorPos(QWidget& owner) {
  if (m_separator == nullptr) return;
  const CRect header = WindowRectInOwner(owner, *this);
  const CRect separator = WindowRectInOwner(owner, *m_separator);
  const int top = header.bottom + 4;
  // Repaints the strip right of the header, down to the separator's old bottom edge, before the
  // separator is moved.
  owner.update(ToQRect(CRect(header.right, top, owner.width(), separator.bottom)));
  // Leaves the header's left margin on both sides and 4 pixels more on the right: with a left edge
  // of 10 and an owner 300 wide, the width is 276, from 10 to 286.
  SetWindowRectInOwner(owner, *m_separator,
                       CRect(CPoint(header.left, top), CSize(owner.width() - 2 * header.left - 4, separator.Height())));
  m_separator->raise();
}

// The header has to move first, because UpdatePosition places the separator from the header's new
// rectangle. Both stay hidden until Refresh.
void CTogglingContainerHeaderWithSeparator::ResetLayout(QWidget& owner, int x, int y) {
  CTogglingStaticContainerHeader::ResetLayout(owner, x, y);
  if (m_separator != nullptr) m_separator->hide();
  UpdatePosition(owner);
}

void CTogglingContainerHeaderWithSeparator::Refresh() {
  CTogglingStaticContainerHeader::Refresh();
  if (m_separator == nullptr) return;
  m_separator->show();
  m_separator->repaint();
}

CTabGroupTogglingStaticHeader::CTabGroupTogglingStaticHeader(QWidget* parent) : CTogglingStaticContainerHeader(parent) {}

// The group holds plain pointers to its members, so a header must leave it before it goes. The
// group itself is shared and lives as long as a member still refers to it.
CTabGroupTogglingStaticHeader::~CTabGroupTogglingStaticHeader() {
  if (m_group) m_group->Remove(this);
}

// Starts a group with this header selected; false when it already has one. The selection is set
// directly, so nothing is toggled, expanded or collapsed yet.
bool CTabGroupTogglingStaticHeader::SetGroupOwner() {
  if (m_group) return false;
  m_group = std::make_shared<CTabHeaderGroup>();
  m_group->Add(this);
  m_group->m_selected = this;
  return true;
}

// This header must already be in a group and the other in none, so a header belongs to at most one
// group.
bool CTabGroupTogglingStaticHeader::AddToGroup(CTabGroupTogglingStaticHeader& other) {
  if (!m_group || other.m_group) return false;
  m_group->Add(&other);
  other.m_group = m_group;
  return true;
}

// Reaches the whole group, whichever member is asked; a header without a group sets only its own
// parent.
void CTabGroupTogglingStaticHeader::SetGroupParentContainer(CAbstractWidgetContainer& container) {
  if (!m_group) {
    SetParentContainer(&container);
    return;
  }
  for (CTabGroupTogglingStaticHeader* member : m_group->m_headers) member->SetParentContainer(&container);
}

bool CTabGroupTogglingStaticHeader::InitializeSmall(const char* caption) {
  m_caption = caption != nullptr ? caption : "";
  const rcid_pairs buttons = rcid_pairs::GetStockSmall();
  if (!LoadBitmaps(buttons.first, buttons.second, false)) return false;
  const _font_options selected(1.0F, 600, 1, "");
  SetFitSize(nullptr, &selected);
  return true;
}

// A header without a parent container counts as having an expanded one.
bool CTabGroupTogglingStaticHeader::IsParentCollapsed() const {
  return m_parentContainer != nullptr && m_parentContainer->IsCollapsed();
}

bool CTabGroupTogglingStaticHeader::IsSelected() const { return !m_group || m_group->GetSelected() == this; }

// A tab that is on stays on when clicked; it goes off only when another member is selected. The
// answer is therefore always true.
bool CTabGroupTogglingStaticHeader::Toggle() {
  if (!m_toggled) ForceToggle(true);
  return true;
}

// The argument is not used: either value selects this tab, and the group turns the others off.
void CTabGroupTogglingStaticHeader::ForceToggle(bool /*toggled*/) {
  if (m_group) {
    m_group->SetSelected(this);
  } else {
    ForceToggleContainer(true);  // the only member of a group of its own
  }
}

// The header takes the toggled state even under a collapsed parent, while its container stays
// collapsed. Show can expand it later.
void CTabGroupTogglingStaticHeader::ForceToggleContainer(bool toggled) {
  CTogglingStatic::ForceToggle(toggled);
  if (m_container == nullptr) return;
  if (toggled && !IsParentCollapsed()) {
    m_container->Expand();
  } else {
    m_container->Collapse();
  }
}

void CTabGroupTogglingStaticHeader::Show() {
  Refresh();
  if (!IsParentCollapsed() && m_container != nullptr && IsSelected()) m_container->Expand();
}

// Only the selected tab's container is collapsed. The group's selection is kept, so a later Show
// can expand the same container again.
void CTabGroupTogglingStaticHeader::Hide() {
  hide();
  if (m_container != nullptr && IsSelected()) m_container->Collapse();
}

void CTabGroupTogglingStaticHeader::Refresh() {
  // The base Refresh calls show, which would bring the tab up inside a collapsed parent.
  if (IsParentCollapsed()) return;
  CTogglingStaticContainerHeader::Refresh();
}

void CTabGroupTogglingStaticHeader::SpaceEvenly(QWidget& owner, int gap) {
  if (m_group) m_group->SpaceEvenly(owner, gap);
}

void CTabHeaderGroup::Remove(CTabGroupTogglingStaticHeader* header) {
  std::erase(m_headers, header);
  // Clears the selection so that it does not point to a header that is gone; no other tab takes
  // its place.
  if (m_selected == header) m_selected = nullptr;
}

// Turns the other members off before the chosen one goes on, so their containers are collapsed by
// the time its own expands. With null all of them end up off.
void CTabHeaderGroup::SetSelected(CTabGroupTogglingStaticHeader* header) {
  m_selected = header;
  for (CTabGroupTogglingStaticHeader* member : m_headers) {
    if (member == header) continue;
    // The qualified call skips the tab's own ForceToggle, which would call SetSelected again and
    // never end.
    member->CTogglingStatic::ForceToggle(false);
    if (member->m_container != nullptr) member->m_container->Collapse();
  }
  if (header == nullptr) return;
  header->CTogglingStatic::ForceToggle(true);
  if (header->m_container == nullptr) return;
  if (header->IsParentCollapsed()) {
    header->m_container->Collapse();
  } else {
    header->m_container->Expand();
  }
}

// The first header stays where it is and the others follow it in list order, keeping their top and
// width. If the first ends at 60, the gap is 5 and the next is 40 wide, they start at 65 and 110.
void CTabHeaderGroup::SpaceEvenly(QWidget& owner, int gap) {
  if (m_headers.size() < 2) return;
  int x = WindowRectInOwner(owner, *m_headers.front()).right + gap;
  for (size_t i = 1; i < m_headers.size(); ++i) {
    CTabGroupTogglingStaticHeader& member = *m_headers[i];
    CRect rect = WindowRectInOwner(owner, member);
    rect.MoveToX(x);
    SetWindowRectInOwner(owner, member, rect);
    x += rect.Width() + gap;
  }
}

CTabStaticHeaderPositioner::CTabStaticHeaderPositioner(CTabGroupTogglingStaticHeader& header,
                                                       CAbstractWidgetContainer& container)
    : CWndPositioner(header), m_header(&header), m_container(&container) {}

// Two checks apply: the container given here must be expanded, and the header's own Show then
// looks at its parent container.
void CTabStaticHeaderPositioner::Show() {
  if (m_header == nullptr || m_container->IsCollapsed()) return;
  m_header->Show();
}

// Unlike Show it does not ask about the container, so the tab is hidden even when that is already
// collapsed.
void CTabStaticHeaderPositioner::Hide() {
  if (m_header != nullptr) m_header->Hide();
}

}  // namespace foldane
