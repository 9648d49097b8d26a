#pragma once
// The image list of the system: images of one size, kept in the order they
// were added and named by their index, as trees and other controls show
// them. A bitmap added with a mask colour has every pixel of that colour
// made transparent; a bitmap wider than the image size gives one image per
// image width, left to right.
//
// Dragging: one drag image for the whole program, as the platform had. It
// is shown in a frameless window of its own above every other window, its
// hot spot at the screen point given, from DragEnter until DragLeave.

#include <QImage>
#include <QPixmap>
#include <vector>

#include "mfc/Geometry.h"
#include "mfcgui/ColorRef.h"
#include "mfcgui/Gdi.h"

class QWidget;

// Creation flags.
inline constexpr UINT ILC_MASK = 0x0001;
inline constexpr UINT ILC_COLOR32 = 0x0020;

class CImageList {
 public:
  CImageList() = default;
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;
  virtual ~CImageList() = default;

  // An empty list of images of that size (every image keeps its alpha, so
  // the flags, the initial capacity and the growth change nothing). False
  // when the size is not positive or the list was made before.
  bool Create(int width, int height, UINT flags, int initial, int grow);
  bool DeleteImageList();
  bool IsCreated() const { return created_; }

  // Adds the bitmap's images; mask CLR_INVALID keeps every pixel. Answers
  // the index of the first image added, -1 when nothing was added (no list,
  // an empty bitmap, a bitmap narrower than one image).
  int Add(const CBitmap* bitmap, COLORREF mask);
  int Add(const QImage& image, COLORREF mask);

  int GetImageCount() const { return static_cast<int>(images_.size()); }
  CSize GetImageSize() const { return CSize(width_, height_); }
  // The image of an index; null outside the list.
  QPixmap GetImage(int index) const;

  // The drag image: BeginDrag takes the list's image of the index and the
  // hot spot inside it; false when there is no such image.
  bool BeginDrag(int index, CPoint hotSpot);
  // Shows the drag image with its hot spot at the screen point. The window
  // the drag is locked to is not needed: the drag image floats above every
  // window.
  static bool DragEnter(QWidget* lock, CPoint screenPoint);
  static bool DragMove(CPoint screenPoint);
  static bool DragLeave(QWidget* lock);
  // Ends the drag: the drag image goes.
  static void EndDrag();
  // The window showing the drag image while one is shown; null otherwise.
  static QWidget* GetDragWindow();

 private:
  bool created_ = false;
  int width_ = 0;
  int height_ = 0;
  // Images, not pixmaps: a list may outlive the application (a process-wide
  // list), and only images may be destroyed without one.
  std::vector<QImage> images_;
};
