#pragma once
// A small picture viewer: CScrollingView shows one CViewData at its natural
// size and scrolls over it; CScrollFrameWnd is a frame window holding one
// such view that can size itself to the data.
//
// Ownership: the view owns its data (deleted when replaced and with the
// view). The view and the frame use Qt's parent ownership only: a frame's
// view is its child and goes with it, so nothing is deleted twice. A
// self-deleting view or frame deletes itself when its window is closed; one
// that is not stays until its owner deletes it.

#include <QAbstractScrollArea>
#include <QIcon>
#include <QPointer>
#include <memory>

#include "controls/pannet/ViewData.h"
#include "mfc/Geometry.h"
#include "mfcgui/DeviceContext.h"
#include "mfcgui/WindowStyles.h"

class CScrollingView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  CScrollingView();
  ~CScrollingView() override;

  // Makes the view a child of the parent with the style (WS_VISIBLE shows
  // it, WS_BORDER draws a border), rectangle and id; false when the
  // preparation refuses or there is no parent.
  bool Create(QWidget* parent, DWORD style, const CRect& rect, UINT id);

  // Takes the data over (a null pointer is ignored, the data kept), deletes
  // the data before and scrolls over the new data's size.
  void SetViewData(CViewData* viewData);
  CViewData* GetViewData() const { return data_.get(); }
  void SetSelfDelete(bool selfDelete);
  bool IsSelfDelete() const;

  // Scrolls over an area of that size (pixels; a page the visible part, a
  // line a hundredth of the area).
  void ResetScrollSize(const CSize& size);
  // The data's size, or the window's size when there is no data.
  CSize GetViewSize() const;
  CPoint GetScrollPosition() const;

  virtual void OnInitialUpdate();
  // Paints the view into a context: the data at the scroll position, or
  // the context's background colour over the client area without data.
  virtual void OnDraw(CDC* dc);

  // The next painting fills the background beside the data through the
  // data (the frame sets it after a resize).
  void SetBackgroundPending() { backgroundPending_ = true; }
  bool IsBackgroundPending() const { return backgroundPending_; }

 protected:
  CSize GetScrollSize() const { return CSize(scrollWidth_, scrollHeight_); }
  // The view's preparation: double clicks, the arrow cursor and the window
  // colour behind the data. False refuses creation.
  virtual bool PreCreateWindow(CREATESTRUCT& create);
  // Moves the context's origin by the scroll position.
  void OnPrepareDC(CDC& dc) const;

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void UpdateScrollBars();

  int scrollWidth_ = 0;
  int scrollHeight_ = 0;
  bool backgroundPending_ = false;
  std::unique_ptr<CViewData> data_;
};

class CScrollFrameWnd : public QWidget {
  Q_OBJECT

 public:
  // The view becomes the frame's child at once; a null view gives the frame
  // a view of its own.
  CScrollFrameWnd(CScrollingView* view, bool selfDelete);
  explicit CScrollFrameWnd(bool selfDelete);
  ~CScrollFrameWnd() override;

  // Makes the frame window (title, rectangle when not empty, the parent it
  // stays above) and then its view (OnCreate).
  bool Create(const CString& title, const CRect& rect = CRect(), QWidget* parent = nullptr);

  // The small icon set when the frame is made.
  void InstallIcon(const QIcon& icon) { icon_ = icon; }
  CScrollingView* GetViewWnd() const { return view_; }
  void SetViewData(CViewData* viewData);
  // Sizes the frame so that its client area is the view's size (keeping its
  // place) and shows it.
  void ResizeToView();

  // The id of the frame's view.
  static constexpr UINT kViewId = 123;

 protected:
  // Sets the icon and makes the view (visible, bordered) at the frame's
  // window rectangle; the next size change places it. 0 when made.
  virtual int OnCreate();
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PlaceView();

  QPointer<CScrollingView> view_;
  QIcon icon_;
};
