// Image lists: adding masked bitmaps, reading images, the drag image.

#include "mfcgui/ImageList.h"

#include <QLabel>
#include <algorithm>
#include <QPointer>

namespace {

// The one drag image of the program.
struct DragState {
  // A copy of the list's image, so a drag under way doesn't depend on the list keeping it.
  QImage image;
  CPoint hotSpot;
  // Goes null by itself when the label is destroyed, so the null tests below hold whoever deletes
  // the window.
  QPointer<QLabel> window;
};

DragState& Drag() {
  static DragState state;
  return state;
}

}  // namespace

bool CImageList::Create(int width, int height, UINT /*flags*/, int /*initial*/, int /*grow*/) {
  if (created_ || width <= 0 || height <= 0) return false;
  created_ = true;
  width_ = width;
  height_ = height;
  return true;
}

// Leaves width_ and height_ as they were; clearing created_ is what lets Create run again with
// another size.
bool CImageList::DeleteImageList() {
  if (!created_) return false;
  images_.clear();
  created_ = false;
  return true;
}

int CImageList::Add(const CBitmap* bitmap, COLORREF mask) {
  return bitmap == nullptr ? -1 : Add(bitmap->GetImage(), mask);
}

// Cuts the image into pieces of width_ from the left. With a width of 16, a bitmap 40 wide gives
// pieces at 0 and 16, and the last 8 columns are dropped.
int CImageList::Add(const QImage& image, COLORREF mask) {
  if (!created_ || image.isNull() || image.width() < width_) return -1;
  QImage source = image.convertToFormat(QImage::Format_ARGB32);
  if (mask != CLR_INVALID) {
    // Alpha is cleared on both sides, so the comparison sees only the colour. A match becomes 0,
    // which is fully transparent in ARGB32.
    const QRgb masked = ToQColor(mask).rgb() & 0x00FFFFFF;
    for (int y = 0; y < source.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(source.scanLine(y));
      for (int x = 0; x < source.width(); ++x) {
        if ((line[x] & 0x00FFFFFF) == masked) line[x] = 0;
      }
    }
  }
  const int first = GetImageCount();
  for (int left = 0; left + width_ <= source.width(); left += width_) {
    QImage piece(width_, height_, QImage::Format_ARGB32);
    piece.fill(Qt::transparent);
    // A bitmap lower than the image size fills only the upper rows, leaving the rest transparent;
    // a taller one is cut at height_.
    const QImage part = source.copy(left, 0, width_, std::min(height_, source.height()));
    for (int y = 0; y < part.height(); ++y) {
      std::copy_n(reinterpret_cast<const QRgb*>(part.constScanLine(y)), width_, reinterpret_cast<QRgb*>(piece.scanLine(y)));
    }
    images_.push_back(piece);
  }
  return first;
}

QPixmap CImageList::GetImage(int index) const {
  if (index < 0 || index >= GetImageCount()) return QPixmap();
  return QPixmap::fromImage(images_[static_cast<size_t>(index)]);
}

bool CImageList::BeginDrag(int index, CPoint hotSpot) {
  if (index < 0 || index >= GetImageCount()) return false;
  // The label gets its pixmap only when it is made, so one left from an earlier drag must go or
  // DragEnter would show the old picture.
  EndDrag();
  Drag().image = images_[static_cast<size_t>(index)];
  Drag().hotSpot = hotSpot;
  return true;
}

// Works only after BeginDrag has set an image. The window is made at the first call and reused
// after a DragLeave.
bool CImageList::DragEnter(QWidget* /*lock*/, CPoint screenPoint) {
  DragState& drag = Drag();
  if (drag.image.isNull()) return false;
  if (drag.window == nullptr) {
    drag.window = new QLabel(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                          Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
    drag.window->setAttribute(Qt::WA_TranslucentBackground);
    drag.window->setAttribute(Qt::WA_ShowWithoutActivating);
    drag.window->setPixmap(QPixmap::fromImage(drag.image));
    drag.window->resize(drag.image.size());
  }
  drag.window->show();
  return DragMove(screenPoint);
}

bool CImageList::DragMove(CPoint screenPoint) {
  DragState& drag = Drag();
  if (drag.window == nullptr) return false;
  // With the hot spot at (5, 8), the screen point (300, 200) puts the window's corner at (295,
  // 192).
  drag.window->move(screenPoint.x - drag.hotSpot.x, screenPoint.y - drag.hotSpot.y);
  return true;
}

bool CImageList::DragLeave(QWidget* /*lock*/) {
  DragState& drag = Drag();
  if (drag.window == nullptr) return false;
  // Only hidden: image and hot spot stay, so DragEnter can show it again without another
  // BeginDrag.
  drag.window->hide();
  return true;
}

void CImageList::EndDrag() {
  DragState& drag = Drag();
  // Deleting null does nothing, so this may run with no drag under way, as BeginDrag does.
  delete drag.window;
  drag.image = QImage();
  drag.hotSpot = CPoint();
}

QWidget* CImageList::GetDragWindow() {
  DragState& drag = Drag();
  return drag.window != nullptr && drag.window->isVisible() ? drag.window.data() : nullptr;
}
