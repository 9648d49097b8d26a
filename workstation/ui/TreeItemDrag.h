#pragma once
// Dragging one item of a tree out of its view: the tree's drag image of
// the item follows the cursor over the desktop until the owner ends the
// drag, dropped or not. The owner grabs and releases the mouse; this
// class holds the item, the image and the image list's drag state.

#include <QPoint>
#include <memory>

#include "mfcgui/ImageList.h"
#include "mfcgui/TreeCtrl.h"

class CTreeItemDrag {
 public:
  CTreeItemDrag() = default;
  CTreeItemDrag(const CTreeItemDrag&) = delete;
  CTreeItemDrag& operator=(const CTreeItemDrag&) = delete;
  ~CTreeItemDrag();

  // Selects the item and starts dragging its image at the cursor; false
  // (no drag) without an item or an image of it.
  bool Begin(CTreeCtrl& tree, HTREEITEM item);
  bool IsDragging() const { return dragging_; }
  // Moves the image to a screen point.
  void Move(QPoint screenPoint);
  // Ends the drag; the dragged item when it was dropped, otherwise null.
  HTREEITEM End(bool drop);

 private:
  std::unique_ptr<CImageList> image_;
  HTREEITEM item_ = nullptr;
  bool dragging_ = false;
};
