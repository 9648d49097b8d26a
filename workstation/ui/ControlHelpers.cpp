// Control placement, combo selection and tree walks.

#include "workstation/ui/ControlHelpers.h"

#include "mfcgui/QtText.h"
#include "mfcgui/Window.h"

void StretchControl(QWidget& /*parent*/, QWidget& child, int width, int height) {
  const CRect rect = GetRectInParent(child);
  // The right edge is width - left, so the right margin equals the left one: left 10 in width 400
  // ends at 390. The bottom edge lands on height itself.
  MoveWindow(child, CRect(rect.left, rect.top, rect.left + width - 2 * rect.left, rect.top + height - rect.top));
}

void StretchControlWidth(QWidget& /*parent*/, QWidget& child, int width) {
  const CRect rect = GetRectInParent(child);
  MoveWindow(child, CRect(rect.left, rect.top, rect.left + width - 2 * rect.left, rect.bottom));
}

void CenterControlHorizontally(QWidget& /*parent*/, QWidget& child, int width) {
  const CRect rect = GetRectInParent(child);
  // Integer division drops the odd pixel: (400 - 51) / 2 is 174. A child wider than the width gets
  // a negative left.
  const int left = (width - rect.Width()) / 2;
  MoveWindow(child, CRect(left, rect.top, left + rect.Width(), rect.bottom));
}

int GetComboSelection(QComboBox* combo, CString& text) {
  if (combo == nullptr) return -1;
  const int index = combo->currentIndex();
  if (index < 0) return -1;
  text = FromQString(combo->itemText(index));
  return index;
}

HTREEITEM GetRootItem(const CTreeCtrl& tree, HTREEITEM item) {
  while (HTREEITEM parent = tree.GetParentItem(item)) item = parent;
  return item;
}

short GetItemDepth(const CTreeCtrl& tree, HTREEITEM item) {
  short depth = 0;
  for (HTREEITEM parent = tree.GetParentItem(item); parent != nullptr; parent = tree.GetParentItem(parent)) ++depth;
  return depth;
}

void ExpandBranch(CTreeCtrl& tree, HTREEITEM item, UINT code) {
  for (; item != nullptr && tree.ItemHasChildren(item); item = tree.GetNextSiblingItem(item)) {
    // The code is applied to the parent first, then to the row that starts with its first child.
    tree.Expand(item, code);
    ExpandBranch(tree, tree.GetChildItem(item), code);
  }
}

// The first child is fetched anew on each round, since a deleted handle could not lead to its next
// sibling.
void DeleteChildItems(CTreeCtrl& tree, HTREEITEM item) {
  while (HTREEITEM child = tree.GetChildItem(item)) tree.DeleteItem(child);
}
