#pragma once
// Placing controls inside their form, reading a combo box's selection, and
// walking the tree control. Rectangles are in the parent's client
// coordinates.

#include <QComboBox>
#include <QWidget>

#include "mfc/MfcTypes.h"
#include "mfcgui/TreeCtrl.h"

// Keeps the child's left and top; width := width - 2 x left, height :=
// height - top.
void StretchControl(QWidget& parent, QWidget& child, int width, int height);
// Keeps left, top and height; width := width - 2 x left.
void StretchControlWidth(QWidget& parent, QWidget& child, int width);
// x := (width - the child's width) / 2; top and size kept.
void CenterControlHorizontally(QWidget& parent, QWidget& child, int width);

// The index of the selection with its text; -1, text untouched, when nothing
// is selected (or there is no combo box).
int GetComboSelection(QComboBox* combo, CString& text);

// The top-level ancestor of the item (the item itself at the top).
HTREEITEM GetRootItem(const CTreeCtrl& tree, HTREEITEM item);
// The number of ancestors: 0 for a top-level item.
short GetItemDepth(const CTreeCtrl& tree, HTREEITEM item);
// Applies the expand code to the item and to its branch, then does the same
// for its following siblings; the walk along a row of siblings stops at the
// first one without children.
void ExpandBranch(CTreeCtrl& tree, HTREEITEM item, UINT code);
// Deletes every child of the item.
void DeleteChildItems(CTreeCtrl& tree, HTREEITEM item);
