#pragma once
// A view whose whole client area is a tab control on one of four sides
// (1 top, 2 bottom, 3 left, 4 right). A derived view adds its pages in
// InstallTabPages, which runs once the tab control exists; the pages are
// children of the view and belong to whoever created them: the view does not
// delete them, and nobody deletes the view when its window goes but its
// owner.

#include <QWidget>

#include "controls/pannet/TabWndCtrl.h"
#include "mfcgui/Window.h"

class CTabCtrlView : public QWidget {
  Q_OBJECT

 public:
  // The window class the platform registered such views under.
  static constexpr const char* kClassName = "ctabctrlview";

  explicit CTabCtrlView(int side = 1);
  ~CTabCtrlView() override;

  // Creates the view's window as a child of the parent: the view's own
  // preparation (client edge, no border, arrow cursor), then the tab control
  // on the stored side and the pages. False (and no window) when the side is
  // not 1..4 or the tab control could not be made.
  bool Create(QWidget* parent, const CRect& rect = CRect(), UINT id = AFX_IDW_PANE_FIRST);

  bool ActivateChildWnd(QWidget* page) { return m_tabCtrl.ActivateWindow(page); }
  bool RemoveChildWnd(QWidget* page) { return m_tabCtrl.RemoveWindow(page); }
  int GetNumTabPages() const { return m_tabCtrl.GetNumPages(); }
  // The tab under a screen point; -1 when none.
  int TabHit(const CPoint& screenPoint) const;
  virtual CSize GetMinSize() const { return CSize(0, 0); }

  int GetSide() const { return side_; }
  DWORD GetStyle() const { return style_; }
  DWORD GetExStyle() const { return exStyle_; }
  CTabWndCtrl& GetTabCtrl() { return m_tabCtrl; }

 protected:
  // The derived view creates and adds its pages here.
  virtual void InstallTabPages() = 0;
  bool CreateTabCtrl();

  void resizeEvent(QResizeEvent* event) override;
  // The tab control and the page cover the client area: nothing is erased.
  void paintEvent(QPaintEvent* event) override;

  CTabWndCtrl m_tabCtrl;
  CFont m_font;  // empty; a derived view may create it

 private:
  int16_t side_;
  DWORD style_ = 0x50800000;
  DWORD exStyle_ = 0;
};
