// The scrolling picture view and its frame.

#include "controls/pannet/ScrollingView.h"

#include <QPaintEvent>
#include <QScrollBar>
#include <algorithm>

#include "mfcgui/QtGeometry.h"
#include "mfcgui/QtText.h"
#include "mfcgui/Window.h"

CScrollingView::CScrollingView() {
  setFrameStyle(QFrame::NoFrame);
  // paintEvent fills the whole client area itself, so Qt need not fill it beforehand.
  viewport()->setAutoFillBackground(false);
}

CScrollingView::~CScrollingView() = default;

bool CScrollingView::PreCreateWindow(CREATESTRUCT& create) {
  create.lpszClass = "ZvScrollingView";
  viewport()->setCursor(Qt::ArrowCursor);
  return true;
}

bool CScrollingView::Create(QWidget* parent, DWORD style, const CRect& rect, UINT id) {
  if (parent == nullptr) return false;
  CREATESTRUCT create;
  create.hwndParent = parent;
  create.x = rect.left;
  create.y = rect.top;
  create.cx = rect.Width();
  create.cy = rect.Height();
  create.style = style;
  // Style and rectangle are read back from the structure below, so an override of PreCreateWindow
  // can change them or refuse creation. The parent is taken from the argument instead.
  if (!PreCreateWindow(create)) return false;
  setParent(parent);
  SetControlId(*this, id);
  if (create.style & WS_BORDER) setFrameStyle(QFrame::Box | QFrame::Plain);
  setGeometry(create.x, create.y, create.cx, create.cy);
  // The stored size is applied again because the viewport has just changed; data set before Create
  // keeps its scroll area.
  ResetScrollSize(GetScrollSize());
  setVisible((create.style & WS_VISIBLE) != 0);
  return true;
}

void CScrollingView::SetViewData(CViewData* viewData) {
  if (viewData == nullptr) return;
  // Deletes the data held before. The scroll position is not reset; it only moves if the new
  // ranges no longer contain it.
  data_.reset(viewData);
  ResetScrollSize(data_->GetDataSize());
  viewport()->update();
}

void CScrollingView::SetSelfDelete(bool selfDelete) { setAttribute(Qt::WA_DeleteOnClose, selfDelete); }

bool CScrollingView::IsSelfDelete() const { return testAttribute(Qt::WA_DeleteOnClose); }

void CScrollingView::ResetScrollSize(const CSize& size) {
  scrollWidth_ = size.cx;
  scrollHeight_ = size.cy;
  UpdateScrollBars();
}

void CScrollingView::UpdateScrollBars() {
  const QSize visible = viewport()->size();
  // The range is the part of the data that does not fit: 500 pixels in a viewport of 200 give 0 to
  // 300. Data that fits gives 0 to 0, and Qt pulls a position beyond a new range back into it.
  horizontalScrollBar()->setRange(0, std::max(0, scrollWidth_ - visible.width()));
  verticalScrollBar()->setRange(0, std::max(0, scrollHeight_ - visible.height()));
  horizontalScrollBar()->setPageStep(std::max(1, visible.width()));
  verticalScrollBar()->setPageStep(std::max(1, visible.height()));
  // An area under 100 pixels would give a step of 0 and dead arrow buttons, hence the minimum of
  // 1; a width of 250 gives 2.
  horizontalScrollBar()->setSingleStep(std::max(1, scrollWidth_ / 100));
  verticalScrollBar()->setSingleStep(std::max(1, scrollHeight_ / 100));
}

CSize CScrollingView::GetViewSize() const {
  if (data_) return data_->GetDataSize();
  return CSize(width(), height());
}

CPoint CScrollingView::GetScrollPosition() const {
  return CPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void CScrollingView::OnInitialUpdate() { ResetScrollSize(GetScrollSize()); }

void CScrollingView::OnPrepareDC(CDC& dc) const {
  const CPoint position = GetScrollPosition();
  // The origin moves against the scrolling: at position 30 the data's column 30 lands on the left
  // edge of the viewport.
  dc.SetViewportOrg(-position.x, -position.y);
}

void CScrollingView::OnDraw(CDC* dc) {
  if (dc == nullptr) return;
  OnPrepareDC(*dc);
  CRect client = GetClientRect(*viewport());
  if (data_) {
    data_->DisplayView(*dc, client);
  } else {
    // OnPrepareDC has already shifted the origin; it goes back to zero so that the fill covers the
    // client area exactly.
    dc->SetViewportOrg(0, 0);
    dc->FillSolidRect(client, dc->GetBkColor());
  }
}

void CScrollingView::paintEvent(QPaintEvent* /*event*/) {
  CPaintDC dc(viewport());
  CRect client = GetClientRect(*viewport());
  // Erasing: beside the data through the data once after a resize of the
  // frame, otherwise in the window colour.
  if (backgroundPending_ && data_) {
    // The flag is good for one painting. Without data it stays set, so the first painting after
    // data arrives still uses the data's background.
    data_->DisplayViewBackground(dc, client);
    backgroundPending_ = false;
  } else {
    dc.FillSolidRect(client, GetSysColor(COLOR_WINDOW));
    // Without data, OnDraw fills with the context's background colour, so this makes the empty
    // view white.
    dc.SetBkColor(RGB(255, 255, 255));
  }
  if (data_) {
    OnPrepareDC(dc);
    data_->DisplayView(dc, client);
  } else {
    // Only the view without data is painted through OnDraw; with data, an override of OnDraw is
    // not called from here.
    OnDraw(&dc);
  }
}

void CScrollingView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

// The distances are not needed, because the next painting reads the position from the scroll bars.
void CScrollingView::scrollContentsBy(int /*dx*/, int /*dy*/) { viewport()->update(); }

CScrollFrameWnd::CScrollFrameWnd(CScrollingView* view, bool selfDelete)
    : view_(view != nullptr ? view : new CScrollingView) {
  view_->setParent(this);  // the frame's child from now on
  view_->hide();
  setAttribute(Qt::WA_DeleteOnClose, selfDelete);
  setAttribute(Qt::WA_NoSystemBackground);
}

CScrollFrameWnd::CScrollFrameWnd(bool selfDelete) : CScrollFrameWnd(nullptr, selfDelete) {}

CScrollFrameWnd::~CScrollFrameWnd() = default;

bool CScrollFrameWnd::Create(const CString& title, const CRect& rect, QWidget* parent) {
  // Qt::Window keeps the frame a window of its own; setParent without it would embed the frame in
  // the parent.
  if (parent != nullptr) setParent(parent, Qt::Window);
  setWindowTitle(ToQString(title));
  if (!rect.IsRectEmpty()) setGeometry(ToQRect(rect));
  if (OnCreate() != 0) return false;
  // OnCreate gives the view the frame's own rectangle, so a frame at (100, 80) would have its view
  // offset by that much inside it. This moves the view to (0, 0).
  PlaceView();
  return true;
}

int CScrollFrameWnd::OnCreate() {
  if (!icon_.isNull()) setWindowIcon(icon_);
  if (view_ == nullptr) return -1;
  return view_->Create(this, WS_CHILD | WS_VISIBLE | WS_BORDER, FromQRect(geometry()), kViewId) ? 0 : -1;
}

void CScrollFrameWnd::SetViewData(CViewData* viewData) {
  if (view_ != nullptr) view_->SetViewData(viewData);
}

void CScrollFrameWnd::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceView();
}

void CScrollFrameWnd::PlaceView() {
  if (view_ == nullptr) return;
  // Set before the geometry changes, so that the painting caused by the resize already finds the
  // flag.
  view_->SetBackgroundPending();
  view_->setGeometry(0, 0, width(), height());
}

void CScrollFrameWnd::ResizeToView() {
  if (view_ == nullptr) return;
  const CSize size = view_->GetViewSize();
  // The size change leads to resizeEvent, which fits the view to the frame. Without data the size
  // is the view's own.
  resize(size.cx, size.cy);
  show();
}
