#pragma once
// Data a picture view shows: CViewData knows its size and paints itself at
// its natural size, stretched, or around itself (the background beside and
// below it), and prints itself centred on another device. CBitmapDataView
// is such data holding an off-screen picture with a memory context, which
// can also serve as a canvas to draw into.
//
// Printing (ScaleToTarget) enlarges the picture by the ratio of the two
// devices' resolutions in whole numbers, whichever is finer, and centres it
// on the target; the painter scales as it draws, so a printer receives the
// picture's own pixels.

#include <memory>

#include "controls/pannet/Bitmaps.h"
#include "mfc/Geometry.h"
#include "mfcgui/DeviceContext.h"

class CViewData {
 public:
  virtual ~CViewData() = default;

  // Prints the data centred on the target; answers the printed size at
  // (0, 0), or an empty rectangle when there is nothing to print.
  virtual CRect ScaleToTarget(CDC& target) = 0;
  // Paints the data at (0, 0) at its natural size.
  virtual void DisplayView(CDC& dc, CRect& rect) = 0;
  // Paints the data at (0, 0) stretched to the rectangle's size.
  virtual void DisplayScaledView(CDC& dc, CRect& rect) = 0;
  // Fills the parts of the rectangle the data does not cover in the
  // context's background colour.
  virtual void DisplayViewBackground(CDC& dc, CRect& rect) = 0;
  virtual CSize GetDataSize() const = 0;

 protected:
  CViewData() = default;
  CViewData(const CViewData&) = default;
  CViewData& operator=(const CViewData&) = default;
};

class CBitmapDataView : public CViewData {
 public:
  // Empty: 0 x 0, no picture.
  CBitmapDataView();
  // A copy of the bitmap; the memory context is made at the first display.
  explicit CBitmapDataView(const CBitmap& bitmap);
  // A snapshot of the context's area (0, 0) to the size, taken at once.
  CBitmapDataView(CDC& dc, const CSize& size);
  // A copy of the bitmap selected into the context (nothing when none is).
  explicit CBitmapDataView(CDC& dc);
  CBitmapDataView(const CBitmapDataView&) = delete;
  CBitmapDataView& operator=(const CBitmapDataView&) = delete;
  ~CBitmapDataView() override;

  CBitmapEx* GetBitmap() const { return picture_.get(); }
  CSize GetDataSize() const override { return CSize(width_, height_); }

  // Replaces the picture with a white one of the size, compatible with the
  // context, and answers its memory context for the caller to draw into
  // (owned by the data).
  CDC* CreateGraphicCanvas(CDC& dc, const CSize& size);
  // The same at the desktop's size.
  CDC* CreateDefaultCanvas();
  // A hook for data that draws itself: answers the size drawn (0 x 0 here).
  virtual CSize CreateDrawing(CDC* dc);

  void DisplayView(CDC& dc, CRect& rect) override;
  void DisplayScaledView(CDC& dc, CRect& rect) override;
  void DisplayViewBackground(CDC& dc, CRect& rect) override;
  // Prints the picture (its memory context is made when it has none yet).
  CRect ScaleToTarget(CDC& target) override;

  // Prints the source area (0, 0, width, height) centred on the target,
  // enlarged by the whole-number ratio of the devices' resolutions in each
  // direction; answers (0, 0, printed width, printed height).
  static CRect ScaleToTarget(CDC& target, CDC& source, int sourceWidth, int sourceHeight);

 protected:
  // Makes the memory context (compatible with the context, the bitmap
  // selected) when there is none.
  void CreateGraphicObjects(CDC& dc, CBitmap* bitmap);

 private:
  int width_ = 0;
  int height_ = 0;
  std::unique_ptr<CBitmapEx> picture_;
  std::unique_ptr<CDC> memory_;
};
