// The tree control: items, images, values, navigation and notifications.

#include "mfcgui/TreeCtrl.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "mfcgui/QtGeometry.h"
#include "mfcgui/QtText.h"

namespace {

// Each item keeps its value and its two image indexes in column 0 under these roles. Indexes are
// stored rather than pictures so that the icons can be built again when the image list changes.
constexpr int kDataRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kSelectedImageRole = Qt::UserRole + 2;

}  // namespace

CTreeCtrl::CTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setColumnCount(1);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setDragEnabled(false);
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  // The column grows with its widest row and is not stretched to the view, so long texts bring up
  // the horizontal scroll bar.
  header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  header()->setStretchLastSection(false);
}

void CTreeCtrl::ModifyStyle(DWORD remove, DWORD add) {
  // Removal comes before adding, so a bit in both arguments ends up set. Example: 0x2004 with
  // remove 0x2000 and add 0x0001 gives 0x0005. The Qt settings below are then derived from the
  // whole new style, not from the changed bits.
  style_ = (style_ & ~remove) | add;
  setRootIsDecorated((style_ & TVS_LINESATROOT) != 0);
  const Qt::ScrollBarPolicy policy = (style_ & TVS_NOSCROLL) ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
  setVerticalScrollBarPolicy(policy);
  setHorizontalScrollBarPolicy(policy);
}

void CTreeCtrl::SetRedraw(bool redraw) { setUpdatesEnabled(redraw); }

CImageList* CTreeCtrl::SetImageList(CImageList* imageList, int kind) {
  if (kind != TVSIL_NORMAL) return nullptr;
  CImageList* previous = imageList_;
  imageList_ = imageList;
  if (imageList_ != nullptr) setIconSize(ToQSize(imageList_->GetImageSize()));
  // Items hold finished icons, so each one must be rebuilt from its stored indexes; with a null
  // list this clears them.
  for (QTreeWidgetItemIterator it(this); *it != nullptr; ++it) ShowImages(*it);
  return previous;
}

CImageList* CTreeCtrl::GetImageList(int kind) const { return kind == TVSIL_NORMAL ? imageList_ : nullptr; }

HTREEITEM CTreeCtrl::InsertItem(const CString& text, int image, int selectedImage, HTREEITEM parent) {
  auto* item = new QTreeWidgetItem(QStringList(ToQString(text)));
  item->setData(0, kImageRole, image);
  item->setData(0, kSelectedImageRole, selectedImage);
  item->setData(0, kDataRole, QVariant::fromValue<qulonglong>(0));
  if (parent != nullptr) {
    parent->addChild(item);
  } else {
    addTopLevelItem(item);
  }
  // Must follow the setData calls above, because ShowImages reads the indexes back from the item.
  ShowImages(item);
  return item;
}

bool CTreeCtrl::DeleteItem(HTREEITEM item) {
  if (item == nullptr) return false;
  // The item's destructor takes it out of the tree and deletes its whole subtree, so handles to
  // the item and to its descendants are dead afterwards.
  delete item;
  return true;
}

bool CTreeCtrl::DeleteAllItems() {
  clear();
  return true;
}

UINT CTreeCtrl::GetCount() const {
  UINT count = 0;
  // Visits every item, those under collapsed parents included, so the cost grows with the tree.
  // The cast is there because the iterator takes a non-const tree; the walk changes nothing.
  for (QTreeWidgetItemIterator it(const_cast<CTreeCtrl*>(this)); *it != nullptr; ++it) ++count;
  return count;
}

CString CTreeCtrl::GetItemText(HTREEITEM item) const { return item == nullptr ? CString() : FromQString(item->text(0)); }

bool CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage) {
  if (item == nullptr) return false;
  item->setData(0, kImageRole, image);
  item->setData(0, kSelectedImageRole, selectedImage);
  ShowImages(item);
  return true;
}

bool CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const {
  if (item == nullptr) return false;
  image = item->data(0, kImageRole).toInt();
  selectedImage = item->data(0, kSelectedImageRole).toInt();
  return true;
}

bool CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR value) {
  if (item == nullptr) return false;
  // Stored as a 64-bit number, wide enough for a pointer. The tree never frees what the value may
  // point to.
  item->setData(0, kDataRole, QVariant::fromValue<qulonglong>(value));
  return true;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const {
  return item == nullptr ? 0 : static_cast<DWORD_PTR>(item->data(0, kDataRole).toULongLong());
}

HTREEITEM CTreeCtrl::GetRootItem() const { return topLevelItem(0); }

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM item) const { return item == nullptr ? nullptr : item->parent(); }

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM item) const {
  if (item == nullptr) return topLevelItem(0);
  return item->child(0);
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM item) const {
  if (item == nullptr) return nullptr;
  // Top-level items have no parent item, so their position comes from the tree itself. An index
  // past the end yields null: the second of two children has index 1, and child(2) is null.
  if (QTreeWidgetItem* parent = item->parent()) return parent->child(parent->indexOfChild(item) + 1);
  return topLevelItem(indexOfTopLevelItem(item) + 1);
}

bool CTreeCtrl::ItemHasChildren(HTREEITEM item) const { return item != nullptr && item->childCount() > 0; }

HTREEITEM CTreeCtrl::GetSelectedItem() const {
  const QList<QTreeWidgetItem*> selected = selectedItems();
  return selected.isEmpty() ? nullptr : selected.first();
}

bool CTreeCtrl::SelectItem(HTREEITEM item) {
  if (item == nullptr) {
    clearSelection();
    return true;
  }
  setCurrentItem(item);
  item->setSelected(true);
  return true;
}

bool CTreeCtrl::Expand(HTREEITEM item, UINT code) {
  if (item == nullptr) return false;
  // The codes are compared whole, not as bits: TVE_TOGGLE (3) equals TVE_COLLAPSE | TVE_EXPAND.
  // Any other code leaves the item as it is and answers false.
  switch (code) {
    case TVE_EXPAND:
      item->setExpanded(true);
      return true;
    case TVE_COLLAPSE:
      item->setExpanded(false);
      return true;
    case TVE_TOGGLE:
      item->setExpanded(!item->isExpanded());
      return true;
    default:
      return false;
  }
}

HTREEITEM CTreeCtrl::HitTest(CPoint point) const { return itemAt(QPoint(point.x, point.y)); }

CRect CTreeCtrl::GetItemRect(HTREEITEM item) const {
  if (item == nullptr) return CRect();
  return FromQRect(visualItemRect(item));
}

std::unique_ptr<CImageList> CTreeCtrl::CreateDragImage(HTREEITEM item) {
  if (item == nullptr) return nullptr;
  const QFontMetrics metrics(font());
  const QString text = item->text(0);
  const QPixmap icon = imageList_ == nullptr ? QPixmap() : imageList_->GetImage(item->data(0, kImageRole).toInt());
  const int gap = icon.isNull() ? 0 : 2;
  // Icon, a gap of 2 when there is an icon, the text and 2 spare pixels. A 4 x 3 icon with a text
  // 30 wide and 14 high gives 4 + 2 + 30 + 2 = 38 by 14, with the icon's top at (14 - 3) / 2 = 5.
  const int width = icon.width() + gap + metrics.horizontalAdvance(text) + 2;
  const int height = std::max(icon.height(), metrics.height());
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(Qt::white);
  {
    // The inner block ends the painter before the image is handed to the list.
    QPainter painter(&image);
    if (!icon.isNull()) painter.drawPixmap(0, (height - icon.height()) / 2, icon);
    painter.setFont(font());
    painter.setPen(Qt::black);
    painter.drawText(QRect(icon.width() + gap, 0, width - icon.width() - gap, height), Qt::AlignVCenter | Qt::AlignLeft,
                     text);
  }
  auto dragImage = std::make_unique<CImageList>();
  dragImage->Create(width, height, ILC_COLOR32 | ILC_MASK, 1, 0);
  // Added without a mask colour, so the white background stays part of the drag image.
  dragImage->Add(image, CLR_INVALID);
  return dragImage;
}

void CTreeCtrl::ShowImages(HTREEITEM item) const {
  QIcon icon;
  if (imageList_ != nullptr) {
    const QPixmap normal = imageList_->GetImage(item->data(0, kImageRole).toInt());
    const QPixmap selected = imageList_->GetImage(item->data(0, kSelectedImageRole).toInt());
    // An index without a picture gives a null pixmap, which is left out. With no list the icon
    // stays empty, and setting it removes the one shown before.
    if (!normal.isNull()) icon.addPixmap(normal, QIcon::Normal);
    if (!selected.isNull()) icon.addPixmap(selected, QIcon::Selected);
  }
  item->setIcon(0, icon);
}

void CTreeCtrl::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    // Kept from QTreeWidget, whose press handling would select the item; the click is reported
    // later by contextMenuEvent.
    event->accept();
    return;
  }
  if (event->button() == Qt::LeftButton) {
    pressedAt_ = event->position().toPoint();
    dragReported_ = false;
  }
  QTreeWidget::mousePressEvent(event);
}

void CTreeCtrl::mouseMoveEvent(QMouseEvent* event) {
  // The distance is |dx| + |dy| from the press: with a drag distance of 10, a move by (6, 4) is
  // enough.
  if ((event->buttons() & Qt::LeftButton) && !dragReported_ &&
      (event->position().toPoint() - pressedAt_).manhattanLength() >= QApplication::startDragDistance()) {
    // Looks up the item where the button went down, not the one now under the pointer. A press
    // over empty space finds none, and the move goes on to QTreeWidget.
    if (QTreeWidgetItem* item = itemAt(pressedAt_)) {
      // Set before the signal, so that moves arriving while a slot runs cannot report the drag
      // again.
      dragReported_ = true;
      emit beginDrag(item);
      return;
    }
  }
  // Once a drag is reported, further moves are withheld from QTreeWidget until the button is
  // released, so they cannot change the selection.
  if (dragReported_) return;
  QTreeWidget::mouseMoveEvent(event);
}

void CTreeCtrl::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) dragReported_ = false;
  QTreeWidget::mouseReleaseEvent(event);
}

void CTreeCtrl::contextMenuEvent(QContextMenuEvent* event) {
  event->accept();
  emit rightClick(event->globalPos());
}
