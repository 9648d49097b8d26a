#pragma once
// Headers that drive collapsible containers:
//  - CTogglingStaticContainerHeader: a click expands (toggled) or collapses
//    its container; the arrow pair of the current colour theme.
//  - CTogglingContainerHeaderWithSeparator: keeps a separator line 4 pixels
//    below itself across the owner.
//  - CTabGroupTogglingStaticHeader: tab headers side by side in a group in
//    which exactly one is selected and only its container is open; a click
//    on the selected header does nothing. The group is shared by its
//    members (it lives while any of them does, and a member leaves it when
//    deleted). A header without a group acts as a group of its own; one
//    without a parent container as if that container were expanded.
//  - CTabStaticHeaderPositioner: a container's positioner for a tab header.

#include <QPointer>
#include <memory>
#include <vector>

#include "controls/foldane/TogglingStatics.h"
#include "controls/foldane/WidgetContainers.h"

namespace foldane {

class CTogglingStaticContainerHeader : public CTogglingFontStaticWithText {
 public:
  explicit CTogglingStaticContainerHeader(QWidget* parent = nullptr);

  // The caption and the theme's arrows; both fonts the window font at
  // weight 400. False when an image does not load.
  bool InitializeWithText(const char* caption);
  // The same with a caption font scaled by the bold font height, weight
  // 600, for both states.
  bool InitializeWithTextEnhancedFont(const char* caption);
  // Drives the container from now on (and gives it this header).
  void SetContainer(CollapsibleNamespace::CAbstractWidgetContainer* container);
  CollapsibleNamespace::CAbstractWidgetContainer* GetContainer() const { return m_container; }

  // Flips, repaints and expands (toggled) or collapses the container.
  bool Toggle() override;
  void ForceToggle(bool toggled) override;
  // Shows the header and repaints it at once.
  void Refresh() override;
  void UpdatePosition(QWidget& /*owner*/) override {}
  // Hides the header and moves it to (x, y) of the owner.
  void ResetLayout(QWidget& owner, int x, int y) override;

 protected:
  CollapsibleNamespace::CAbstractWidgetContainer* m_container = nullptr;
};

class CTogglingContainerHeaderWithSeparator : public CTogglingStaticContainerHeader {
 public:
  explicit CTogglingContainerHeaderWithSeparator(QWidget* parent = nullptr)
      : CTogglingStaticContainerHeader(parent) {}

  bool InitializeWithTextAndSeparator(const char* caption, CStatic& separator);
  bool InitializeWithTextEnhancedFontAndSeparator(const char* caption, CStatic& separator);

  // Moves the separator to 4 pixels below the header, from the header's
  // left across the owner less twice that left and 4 pixels, its height
  // kept, on top of its siblings.
  void UpdatePosition(QWidget& owner) override;
  void UpdateSeparatorPos(QWidget& owner);
  void ResetLayout(QWidget& owner, int x, int y) override;
  void Refresh() override;

 private:
  QPointer<CStatic> m_separator;
};

class CTabHeaderGroup;

class CTabGroupTogglingStaticHeader : public CTogglingStaticContainerHeader {
 public:
  explicit CTabGroupTogglingStaticHeader(QWidget* parent = nullptr);
  ~CTabGroupTogglingStaticHeader() override;

  // Makes a group with this header as its first and selected member; false
  // when the header has a group already.
  bool SetGroupOwner();
  // Adds the other header to this header's group; false when this header
  // has none or the other has one.
  bool AddToGroup(CTabGroupTogglingStaticHeader& other);
  // The container whose collapse hides the whole tab row, for every member.
  void SetGroupParentContainer(CollapsibleNamespace::CAbstractWidgetContainer& container);
  CTabHeaderGroup* GetGroup() const { return m_group.get(); }
  CollapsibleNamespace::CAbstractWidgetContainer* GetParentContainer() const { return m_parentContainer; }

  // The caption with the stock chevron buttons, underlined at weight 600
  // while selected.
  bool InitializeSmall(const char* caption);

  // Selects this header unless it is selected; answers true.
  bool Toggle() override;
  // Selects this header in its group (the argument is not used).
  void ForceToggle(bool toggled) override;
  // Sets the state; the container expands when that is true and the parent
  // container is open, else collapses.
  void ForceToggleContainer(bool toggled);
  // Shows the header, and opens its container when it is the selected one
  // and the parent container is open.
  void Show();
  // Hides the header, and closes its container when it is the selected one.
  void Hide();
  // Nothing while the parent container is collapsed.
  void Refresh() override;
  // Lays the group's members out side by side (CTabHeaderGroup::SpaceEvenly).
  void SpaceEvenly(QWidget& owner, int gap);

  bool IsSelected() const;

 protected:
  void SetParentContainer(CollapsibleNamespace::CAbstractWidgetContainer* container) {
    m_parentContainer = container;
  }
  bool IsParentCollapsed() const;

 private:
  friend class CTabHeaderGroup;

  std::shared_ptr<CTabHeaderGroup> m_group;
  CollapsibleNamespace::CAbstractWidgetContainer* m_parentContainer = nullptr;
};

class CTabHeaderGroup {
 public:
  CTabHeaderGroup() = default;
  CTabHeaderGroup(const CTabHeaderGroup&) = delete;
  CTabHeaderGroup& operator=(const CTabHeaderGroup&) = delete;

  // Selects the header: every other member is shown not toggled and its
  // container collapsed; the selected one toggled, its container expanded
  // unless the parent container is collapsed.
  void SetSelected(CTabGroupTogglingStaticHeader* header);
  CTabGroupTogglingStaticHeader* GetSelected() const { return m_selected; }
  const std::vector<CTabGroupTogglingStaticHeader*>& GetHeaders() const { return m_headers; }

  // With at least two members: every member after the first is moved
  // (top and size kept) to x, starting at the first's right edge + gap,
  // and x advances by its width + gap.
  void SpaceEvenly(QWidget& owner, int gap);

 private:
  friend class CTabGroupTogglingStaticHeader;
  void Add(CTabGroupTogglingStaticHeader* header) { m_headers.push_back(header); }
  void Remove(CTabGroupTogglingStaticHeader* header);

  std::vector<CTabGroupTogglingStaticHeader*> m_headers;
  CTabGroupTogglingStaticHeader* m_selected = nullptr;
};

class CTabStaticHeaderPositioner : public CollapsibleNamespace::CWndPositioner {
 public:
  CTabStaticHeaderPositioner(CTabGroupTogglingStaticHeader& header,
                             CollapsibleNamespace::CAbstractWidgetContainer& container);

  // The header's Show, unless the container is collapsed.
  void Show() override;
  // The header's Hide.
  void Hide() override;

 private:
  QPointer<CTabGroupTogglingStaticHeader> m_header;
  CollapsibleNamespace::CAbstractWidgetContainer* m_container;
};

}  // namespace foldane
