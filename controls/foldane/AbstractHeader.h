#pragma once
// What a collapsible container asks of its header: repaint it, keep what it
// draws beside it in place, move it (hidden) to a new place, show it
// toggled (expanded) or not, and answer its rectangle in the owner's client
// coordinates.

#include <QWidget>

#include "mfc/Geometry.h"

namespace foldane::CollapsibleNamespace {

class CAbstractHeader {
 public:
  virtual ~CAbstractHeader() = default;

  virtual void Refresh() = 0;
  virtual void UpdatePosition(QWidget& owner) = 0;
  virtual void ResetLayout(QWidget& owner, int x, int y) = 0;
  virtual void ForceToggle(bool toggled) = 0;
  virtual void GetClientRect(QWidget& owner, CRect& rect) = 0;

 protected:
  CAbstractHeader() = default;
  CAbstractHeader(const CAbstractHeader&) = default;
  CAbstractHeader& operator=(const CAbstractHeader&) = default;
};

}  // namespace foldane::CollapsibleNamespace
