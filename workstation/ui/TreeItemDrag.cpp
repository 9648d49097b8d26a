// Dragging one item of a tree out of its view.

#include "workstation/ui/TreeItemDrag.h"

#include <QCursor>

CTreeItemDrag::~CTreeItemDrag() {
  // The image list's drag state is static and would outlive this object, so a drag still running
  // is ended here, before image_ is destroyed.
  if (dragging_) CImageList::EndDrag();
}

bool CTreeItemDrag::Begin(CTreeCtrl& tree, HTREEITEM item) {
  item_ = item;
  if (item == nullptr) return false;
  tree.SelectItem(item);
  image_ = tree.CreateDragImage(item);
  if (image_ == nullptr) return false;
  dragging_ = true;
  const QPoint cursor = QCursor::pos();
  image_->BeginDrag(0, CPoint(0, 0));
  // The null window stands for the desktop, so this point and those given to Move are screen
  // coordinates.
  CImageList::DragEnter(nullptr, CPoint(cursor.x(), cursor.y()));
  return true;
}

void CTreeItemDrag::Move(QPoint screenPoint) { CImageList::DragMove(CPoint(screenPoint.x(), screenPoint.y())); }

HTREEITEM CTreeItemDrag::End(bool drop) {
  dragging_ = false;
  CImageList::DragLeave(nullptr);
  CImageList::EndDrag();
  // Read before item_ is cleared, which would lose the dropped item.
  HTREEITEM item = drop ? item_ : nullptr;
  item_ = nullptr;
  image_.reset();
  return item;
}
