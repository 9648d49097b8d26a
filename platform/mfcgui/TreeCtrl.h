#pragma once
// The tree control of the system over QTreeWidget: items named by handles
// (HTREEITEM, the QTreeWidgetItem itself), each with a text, a normal and a
// selected image of the tree's image list and a pointer-sized value. Items
// are always added as the last child of their parent.
//
// Styles are kept as the platform's numbers: lines at root decorate the top
// level, no-scroll hides the scroll bars; the other bits are kept only.
//
// Notifications: a left-button drag that starts on an item (moved by the
// drag distance with the button held) is reported once as beginDrag with the
// item; Qt's own drag and drop stays off. A right click is reported as
// rightClick with the screen point and changes neither the selection nor
// the current item, as on the platform.
//
// Coordinates: client points are points of the control's viewport, the
// area items are drawn in.

#include <QPoint>
#include <QTreeWidget>
#include <memory>

#include "mfc/Geometry.h"
#include "mfcgui/Gdi.h"
#include "mfcgui/ImageList.h"

using HTREEITEM = QTreeWidgetItem*;
using DWORD_PTR = uintptr_t;

// Tree styles.
inline constexpr DWORD TVS_HASBUTTONS = 0x0001;
inline constexpr DWORD TVS_HASLINES = 0x0002;
inline constexpr DWORD TVS_LINESATROOT = 0x0004;
inline constexpr DWORD TVS_SHOWSELALWAYS = 0x0020;
inline constexpr DWORD TVS_NOSCROLL = 0x2000;

// Expand codes.
inline constexpr UINT TVE_COLLAPSE = 0x0001;
inline constexpr UINT TVE_EXPAND = 0x0002;
inline constexpr UINT TVE_TOGGLE = 0x0003;

// Image lists of a tree.
inline constexpr int TVSIL_NORMAL = 0;

class CTreeCtrl : public QTreeWidget {
  Q_OBJECT

 public:
  explicit CTreeCtrl(QWidget* parent = nullptr);

  DWORD GetStyle() const { return style_; }
  void ModifyStyle(DWORD remove, DWORD add);
  // Redrawing on or off (the platform's WM_SETREDRAW).
  void SetRedraw(bool redraw);

  // The image list is not owned; it must outlive its use by the tree.
  // Answers the one set before.
  CImageList* SetImageList(CImageList* imageList, int kind);
  CImageList* GetImageList(int kind) const;

  // A new last child of the parent (null: a new last top-level item).
  HTREEITEM InsertItem(const CString& text, int image, int selectedImage, HTREEITEM parent = nullptr);
  bool DeleteItem(HTREEITEM item);
  bool DeleteAllItems();
  UINT GetCount() const;

  CString GetItemText(HTREEITEM item) const;
  bool SetItemImage(HTREEITEM item, int image, int selectedImage);
  bool GetItemImage(HTREEITEM item, int& image, int& selectedImage) const;
  bool SetItemData(HTREEITEM item, DWORD_PTR value);
  DWORD_PTR GetItemData(HTREEITEM item) const;

  // The first top-level item; null when the tree is empty.
  HTREEITEM GetRootItem() const;
  HTREEITEM GetParentItem(HTREEITEM item) const;
  HTREEITEM GetChildItem(HTREEITEM item) const;
  HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
  bool ItemHasChildren(HTREEITEM item) const;

  HTREEITEM GetSelectedItem() const;
  // Selects the item (null: nothing) and makes it current.
  bool SelectItem(HTREEITEM item);
  bool Expand(HTREEITEM item, UINT code);

  // The item at a client point; null over empty space.
  HTREEITEM HitTest(CPoint point) const;
  // The client rectangle of an item's row; empty when it is not shown.
  CRect GetItemRect(HTREEITEM item) const;
  // An image list of one image: the item's image and text as the tree
  // draws them; null for a null item.
  std::unique_ptr<CImageList> CreateDragImage(HTREEITEM item);

 signals:
  void beginDrag(QTreeWidgetItem* item);
  void rightClick(QPoint screenPoint);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void ShowImages(HTREEITEM item) const;

  DWORD style_ = 0;
  CImageList* imageList_ = nullptr;
  HTREEITEM pressedItem_ = nullptr;
  QPoint pressedAt_;
  bool dragReported_ = false;
};
