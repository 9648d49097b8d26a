#pragma once
// The sheet picture window: a child view that draws one sheet's layout (the
// sheet drawing of output/SheetDraw.h, cached at the window's size) and,
// while the mouse rests on an item, a small box with the item's customer
// id beside it.
//
// The window holds a raw pointer to its sheet. Before it draws or looks
// for an item under the mouse it checks that the batch controller still
// holds that sheet; a sheet the batch no longer holds (the layout is
// replaced before the main frame closes the sheet windows, and a message
// shown in between lets them repaint) is never touched: the window then
// paints only its background.
//
// Hover box of an item drawn in rectangle r: r widened by 25 pixels to the
// right and grown by 25 pixels upwards (downwards when r.top < 25), filled
// with RGB(250, 255, 250) in a red frame RGB(250, 10, 20), the customer id
// written upwards in the label font of height 14 from (r.left + 2,
// r.bottom - 2). The box goes when the mouse leaves the item or the window,
// when the window is resized, and at the latest at the next check of timer
// 8932 (every second) once the cursor is outside the window.
//
// The rectangles in which the items were drawn are kept by the window, in
// the sheet's tile order; they never go into the tiles, whose geometry is
// the batch's layout.

#include <QBasicTimer>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/batch/BatchedSheetsController.h"
#include "mfcgui/ColorRef.h"
#include "workstation/printing/SheetDraw.h"
#include "workstation/shell/ChildFrame.h"

class CBaseRectTile;

// The sheet drawing mixed into a window: the owner repaints, forgets its
// hovered item when the cached picture goes, and keeps the drawn rectangles.
template <class Owner>
class CSheetDraw : public CBaseSheetDraw {
 public:
  explicit CSheetDraw(CBasePackedSheet* sheet) : CBaseSheetDraw(sheet) {}
  void Refresh() override { static_cast<Owner*>(this)->RefreshPicture(); }
  void ReleaseMemoryDC() override {
    static_cast<Owner*>(this)->ForgetItems();
    CBaseSheetDraw::ReleaseMemoryDC();
  }
  void OnItemDrawn(CBaseRectTile* tile, const CRect& rect) override {
    static_cast<Owner*>(this)->StoreDrawnRect(tile, rect);
  }
};

class CChildViewSheet : public CChildView, public CSheetDraw<CChildViewSheet> {
  Q_OBJECT

 public:
  static constexpr int kLeaveTimer = 8932;
  static constexpr int kLeaveTimerMs = 1000;
  static constexpr COLORREF kHoverFill = RGB(250, 255, 250);
  static constexpr COLORREF kHoverFrame = RGB(250, 10, 20);
  static constexpr int kHoverGrowth = 25;
  static constexpr int kHoverFontHeight = 14;

  // A window of the sheet of the controller's batch (the process-wide one
  // by default).
  explicit CChildViewSheet(CBasePackedSheet* sheet,
                           CBatchedSheetsController& controller = CBatchedSheetsController::GetReference());
  ~CChildViewSheet() override;

  // Makes the window and starts the leave check.
  bool Create(QWidget* parent, UINT id) override;
  // The sheet's picture (or the background alone for a sheet the batch no
  // longer holds), then the hover box.
  void DrawBody(CDC* dc) override;
  // SHEET_WIDTH / SHEET_LENGTH of the CNC configuration.
  float GetAspectRatio() override;

  // True while the batch holds the window's sheet.
  bool IsSheetCurrent() const;
  CBaseRectTile* GetHoveredItem() const { return m_pHovered; }
  // The rectangle an item of the sheet was last drawn in; false when it was
  // not drawn in the current picture.
  bool GetDrawnRect(const CBaseRectTile* tile, CRect& rect) const;
  // The box shown for an item drawn in the rectangle.
  static CRect HoverBoxRect(const CRect& drawn);
  // The mouse at a client point: the item under it becomes the hovered one.
  void OnMouseAt(const CPoint& point);
  // Removes the box (none: nothing).
  void RemoveHoverBox();

  // The drawing's hooks.
  void RefreshPicture();
  void ForgetItems();
  void StoreDrawnRect(CBaseRectTile* tile, const CRect& rect);

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  void DrawHoverBox(CDC& dc);

  CBatchedSheetsController& m_controller;
  CBaseRectTile* m_pHovered = nullptr;
  std::vector<std::pair<CBaseRectTile*, CRect>> m_drawn;  // in tile order
  std::mutex m_resizeLock;
  QBasicTimer m_leaveTimer;
};
