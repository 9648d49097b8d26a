#pragma once
// Foldane's collapsible forms: a form's child windows are grouped in bands
// (containers) stacked from top to bottom, each linked to the one below it
// (SetNext). Whenever a band's height changes, the band below moves its
// windows up or down (NotifyChange) and tells the next one, so the bands
// close up. A collapsible container has a header whose click collapses or
// expands it. A controller owns the containers of one form.
//
// A collapse or an expand runs down the chain with the owner's updates
// suspended, so the form repaints once, at the end.
//
// Ownership: a container owns its positioners (never their windows); the
// controller owns its containers; a container owns neither its header nor
// the next container. All coordinates are the owner's client coordinates.

#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "controls/foldane/AbstractHeader.h"
#include "controls/foldane/WidgetPositioners.h"
#include "mfc/Geometry.h"
#include "mfcgui/Gdi.h"

namespace foldane::CollapsibleNamespace {

// A vector of pointers that deletes its elements when cleared or destroyed
// while it owns them.
template <class T>
class CPtrVector {
 public:
  explicit CPtrVector(bool ownsElements = true) : m_ownsElements(ownsElements) {}
  CPtrVector(const CPtrVector&) = delete;
  CPtrVector& operator=(const CPtrVector&) = delete;
  virtual ~CPtrVector() { Clear(); }

  void Add(T* element) { m_elements.push_back(element); }
  void Clear() {
    std::vector<T*> elements;
    elements.swap(m_elements);
    if (m_ownsElements) {
      for (T* element : elements) delete element;
    }
  }
  size_t GetCount() const { return m_elements.size(); }
  bool IsEmpty() const { return m_elements.empty(); }
  T* operator[](size_t index) const { return m_elements[index]; }
  T* Front() const { return m_elements.front(); }
  T* Back() const { return m_elements.back(); }
  bool OwnsElements() const { return m_ownsElements; }
  void SetOwnsElements(bool owns) { m_ownsElements = owns; }

  typename std::vector<T*>::iterator begin() { return m_elements.begin(); }
  typename std::vector<T*>::iterator end() { return m_elements.end(); }
  typename std::vector<T*>::const_iterator begin() const { return m_elements.begin(); }
  typename std::vector<T*>::const_iterator end() const { return m_elements.end(); }

 private:
  std::vector<T*> m_elements;
  bool m_ownsElements;
};

class CAbstractWidgetContainer {
 public:
  CAbstractWidgetContainer(const CAbstractWidgetContainer&) = delete;
  CAbstractWidgetContainer& operator=(const CAbstractWidgetContainer&) = delete;
  virtual ~CAbstractWidgetContainer();

  void SetOwner(QWidget& owner) { m_owner = &owner; }
  QWidget* GetOwner() const { return m_owner; }
  // The container below this one (not owned).
  void SetNext(CAbstractWidgetContainer* next) { m_next = next; }
  CAbstractWidgetContainer* GetNext() const { return m_next; }

  // Append at the end: a window (held by a new CWndPositioner), a
  // positioner (taken over), arrays of either.
  void Insert(QWidget& window);
  void Insert(CAbstractWidgetPositioner* positioner);
  void Insert(CAbstractWidgetPositioner** positioners, int count);
  void Insert(QWidget** windows, int count);
  int GetCount() const { return static_cast<int>(m_positioners.GetCount()); }

  // The container above changed its height: move the windows to follow it.
  virtual void NotifyChange(CAbstractWidgetContainer* changed) = 0;
  // Hides every window and fits it to the owner's new size.
  virtual void Resize(int cx, int cy);
  virtual void SetHeader(CollapsibleNamespace::CAbstractHeader& /*header*/) {}
  // Orders the positioners by the bottom edges of their windows, ascending.
  virtual void Sort();
  // With an owner: the last window's rectangle (empty without windows);
  // without an owner the rectangle is left as it is.
  virtual void GetRect(CRect& rect);
  virtual void ExpandToggle() {}
  virtual void CollapseToggle() {}
  virtual void Collapse() {}
  virtual void Expand() {}
  virtual bool IsCollapsed() const { return true; }
  virtual CString GetClassNameA() const { return "CAbstractWidgetContainer"; }

  // The gap between a container and the one above it (16 by default).
  static int GetMargin();
  static void SetMargin(int margin);

 protected:
  CAbstractWidgetContainer() = default;
  explicit CAbstractWidgetContainer(QWidget& owner) : m_owner(&owner) {}

  static QWidget* WindowOf(const CAbstractWidgetPositioner& positioner) { return positioner.Get(); }
  void ShowEach();
  void HideEach();

  CPtrVector<CAbstractWidgetPositioner> m_positioners;
  QPointer<QWidget> m_owner;
  CAbstractWidgetContainer* m_next = nullptr;
};

// A band that is always open, spaced below the band above.
class CBaseWidgetContainer : public CAbstractWidgetContainer {
 public:
  // Spacing 4 either way.
  CBaseWidgetContainer() = default;
  explicit CBaseWidgetContainer(QWidget& owner) : CAbstractWidgetContainer(owner) {}

  // Moves the first window's top to the changed container's bottom + margin
  // + spacing and the others with it, tells the next container, then shows
  // every window.
  void NotifyChange(CAbstractWidgetContainer* changed) override;
  // Fits every window to the owner's new size and shows it.
  void Resize(int cx, int cy) override;
  bool IsCollapsed() const override { return false; }
  CString GetClassNameA() const override { return "CBaseWidgetContainer"; }

  int GetSpacing() const { return m_spacing; }
  void SetSpacing(int spacing) { m_spacing = spacing; }

 private:
  int m_spacing = 4;
};

// A band under a header, collapsed (only the header shown) after
// construction.
class CCollapsibleContainer : public CAbstractWidgetContainer {
 public:
  CCollapsibleContainer() = default;
  explicit CCollapsibleContainer(QWidget& owner) : CAbstractWidgetContainer(owner) {}

  // Moves the header to the changed container's bottom + margin and the
  // windows with it, tells the next container, refreshes the header and
  // shows the windows when expanded. Needs an owner and a header.
  void NotifyChange(CAbstractWidgetContainer* changed) override;
  // Keeps the header's companions in place and repaints it; then as the
  // abstract container when collapsed, fits every window when expanded.
  void Resize(int cx, int cy) override;
  void SetHeader(CollapsibleNamespace::CAbstractHeader& header) override { m_header = &header; }
  CollapsibleNamespace::CAbstractHeader* GetHeader() const { return m_header; }
  // With an owner and a header: the header's rectangle, reaching down to the
  // last window's bottom while expanded.
  void GetRect(CRect& rect) override;
  // Through the header, which shows the matching image.
  void ExpandToggle() override;
  void CollapseToggle() override;
  // Hides the windows and lets the containers below close up (nobody is
  // told when there are no windows).
  void Collapse() override;
  // Lets the containers below move down, then shows the windows.
  void Expand() override;
  bool IsCollapsed() const override { return m_collapsed; }
  CString GetClassNameA() const override { return "CCollapsibleContainer"; }

  // Moves the header to (x, y) and the windows down by dy, all hidden.
  virtual void ResetLayout(int x, int y, int dy);

 private:
  CollapsibleNamespace::CAbstractHeader* m_header = nullptr;
  bool m_collapsed = true;
};

// The containers of one form, owned, in the order they were added.
class CWidgetContainerController {
 public:
  CWidgetContainerController() = default;
  CWidgetContainerController(const CWidgetContainerController&) = delete;
  CWidgetContainerController& operator=(const CWidgetContainerController&) = delete;
  virtual ~CWidgetContainerController() { Flush(); }

  // Takes the container over; answers its index.
  int Add(CAbstractWidgetContainer* container);
  // The container at an index; null when there is none.
  CAbstractWidgetContainer* GetContainer(UINT index) const;
  int GetCount() const { return static_cast<int>(m_containers.size()); }
  bool IsEmpty() const { return m_containers.empty(); }

  // ExpandToggle / CollapseToggle of the container at the index; nothing
  // for an index out of range.
  void Expand(UINT index);
  void Collapse(UINT index);
  void ExpandEach();
  void CollapseEach();
  void SortEach();
  // From the last container to the first.
  void ResizeEach(int cx, int cy);
  // Deletes the containers from the last to the first.
  void Flush();
  void TraceEachType() const {}

 private:
  std::vector<std::unique_ptr<CAbstractWidgetContainer>> m_containers;
};

}  // namespace foldane::CollapsibleNamespace
