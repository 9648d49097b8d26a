// The sheet picture window.

#include "workstation/shell/ChildViewSheet.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPalette>

#include "engine/CNCConfig.h"
#include "engine/batch/PackedSheet.h"
#include "engine/batch/RectTile.h"
#include "mfcgui/QtGeometry.h"
#include "mfcgui/Window.h"

// Paints one sheet into a child window and tracks the item under the mouse. Painting reports each
// drawn rectangle to StoreDrawnRect, and both hit testing and the hover box read that list, so an
// item can be hovered only after it was painted. Releasing the cached picture also clears the list
// and the hovered item, which keeps the three in step. Mouse tracking is switched on because Qt
// otherwise sends move events only while a button is held.
CChildViewSheet::CChildViewSheet(CBasePackedSheet* sheet, CBatchedSheetsController& controller)
    : CSheetDraw<CChildViewSheet>(sheet), m_controller(controller) {
  setMouseTracking(true);
}

CChildViewSheet::~CChildViewSheet() = default;

bool CChildViewSheet::Create(QWidget* parent, UINT id) {
  if (!CChildView::Create(parent, id)) return false;
  m_leaveTimer.start(kLeaveTimerMs, this);
  return true;
}

float CChildViewSheet::GetAspectRatio() {
  const CCNCConfig& config = CCNCConfig::GetReference();
  return config.GetSheetWidth() / config.GetSheetLength();
}

bool CChildViewSheet::IsSheetCurrent() const { return m_controller.HoldsSheet(GetSheet()); }

void CChildViewSheet::DrawBody(CDC* dc) {
  const CRect client = GetClientRect(*this);
  if (!IsSheetCurrent()) {
    // Nothing of a sheet that is gone: no picture, no item.
    ReleaseMemoryDC();
    dc->FillSolidRect(client, ColorRefFromQColor(palette().color(QPalette::Window)));
    return;
  }
  Draw(*dc, client);
  // Drawn over the finished picture on the target itself, so removing the box takes no more than a
  // repaint.
  if (m_pHovered != nullptr) DrawHoverBox(*dc);
}

CRect CChildViewSheet::HoverBoxRect(const CRect& drawn) {
  CRect box = drawn;
  // For example (10, 40)-(60, 90) becomes (10, 15)-(85, 90), while (10, 10)-(60, 90), too near the
  // top, becomes (10, 10)-(85, 115).
  box.right += kHoverGrowth;
  if (box.top < kHoverGrowth) {
    box.bottom += kHoverGrowth;
  } else {
    box.top -= kHoverGrowth;
  }
  return box;
}

void CChildViewSheet::DrawHoverBox(CDC& dc) {
  CRect drawn;
  if (!GetDrawnRect(m_pHovered, drawn)) return;
  const CRect box = HoverBoxRect(drawn);
  dc.FillSolidRect(box, kHoverFill);
  dc.FrameRect(box, kHoverFrame);
  const std::unique_ptr<CFont> font = CreateLabelFont(kHoverFontHeight);
  CFont* previous = dc.SelectObject(font.get());
  dc.TextOut(box.left + 2, box.bottom - 2, m_pHovered->GetCustomerID());
  // The old font goes back before the local one is destroyed, or the device context would keep a
  // deleted font selected.
  dc.SelectObject(previous);
}

bool CChildViewSheet::GetDrawnRect(const CBaseRectTile* tile, CRect& rect) const {
  for (const auto& [drawnTile, drawnRect] : m_drawn) {
    if (drawnTile != tile) continue;
    rect = drawnRect;
    return true;
  }
  return false;
}

void CChildViewSheet::OnMouseAt(const CPoint& point) {
  if (GetSheet() == nullptr) return;
  if (!IsSheetCurrent()) {
    ForgetItems();
    return;
  }
  CRect drawn;
  // Moving within the hovered item ends here, without a repaint per mouse move. Where items
  // overlap, the one already hovered keeps the box.
  if (m_pHovered != nullptr && GetDrawnRect(m_pHovered, drawn) && drawn.PtInRect(point)) return;
  RemoveHoverBox();
  const CRectTilesList& tiles = GetSheet()->GetTiles();
  POSITION pos = tiles.HeadPosition();
  while (CBaseRectTile* tile = tiles.RetrieveNext(pos)) {
    // Items without a rectangle in the current picture are skipped; of several under the point,
    // the first in tile order wins.
    if (!GetDrawnRect(tile, drawn) || !drawn.PtInRect(point)) continue;
    m_pHovered = tile;
    update();
    return;
  }
}

void CChildViewSheet::RemoveHoverBox() {
  if (m_pHovered == nullptr) return;
  m_pHovered = nullptr;
  update();
}

void CChildViewSheet::RefreshPicture() {
  update();
}

// Requests no repaint, since DrawBody can reach it through ReleaseMemoryDC in the middle of
// painting.
void CChildViewSheet::ForgetItems() {
  m_pHovered = nullptr;
  m_drawn.clear();
}

void CChildViewSheet::StoreDrawnRect(CBaseRectTile* tile, const CRect& rect) { m_drawn.emplace_back(tile, rect); }

void CChildViewSheet::mouseMoveEvent(QMouseEvent* event) {
  OnMouseAt(FromQPoint(event->position().toPoint()));
  CChildView::mouseMoveEvent(event);
}

void CChildViewSheet::leaveEvent(QEvent* event) {
  RemoveHoverBox();
  CChildView::leaveEvent(event);
}

void CChildViewSheet::resizeEvent(QResizeEvent* event) {
  const std::lock_guard<std::mutex> lock(m_resizeLock);
  m_leaveTimer.stop();
  RemoveHoverBox();
  // The picture and its rectangles belong to the old size; kept, they would make the mouse hit
  // items at their former places.
  ReleaseMemoryDC();
  update();
  CChildView::resizeEvent(event);
  // A resize before Create has set a parent does not start the timer.
  if (parentWidget() != nullptr) m_leaveTimer.start(kLeaveTimerMs, this);
}

void CChildViewSheet::timerEvent(QTimerEvent* event) {
  if (event->timerId() != m_leaveTimer.timerId()) {
    CChildView::timerEvent(event);
    return;
  }
  m_leaveTimer.stop();
  // The cursor position is in screen coordinates, hence the window rectangle and not the client
  // one.
  if (m_pHovered != nullptr && !GetWindowRect(*this).PtInRect(FromQPoint(QCursor::pos()))) RemoveHoverBox();
  m_leaveTimer.start(kLeaveTimerMs, this);
}
