#pragma once
// The tab control of a tab view: one page window per tab, the shown page
// fitted into the control's display area. The pages are children of the view
// that holds the control (siblings of the control), created and deleted by
// their owner; the control keeps guarded pointers, so a page deleted while
// listed or current is never touched. A page removed while shown stays
// current and visible until another page is activated, which hides it.
//
// The control is created on one of four sides (CreateTop ... CreateRight);
// its window id is the numeric value of its own address, stored at creation.
// The tabs are a QTabBar inside the control; the rest of the control is the
// display area (TCM_ADJUSTRECT), framed as a tab widget's pane.

#include <QPointer>
#include <QWidget>
#include <vector>

#include "mfc/Geometry.h"
#include "mfcgui/Gdi.h"
#include "mfcgui/WindowStyles.h"

class QTabBar;

// Tab control styles.
inline constexpr DWORD TCS_BOTTOM = 0x0002;
inline constexpr DWORD TCS_RIGHT = 0x0002;
inline constexpr DWORD TCS_HOTTRACK = 0x0040;
inline constexpr DWORD TCS_VERTICAL = 0x0080;
inline constexpr DWORD TCS_TOOLTIPS = 0x4000;

class CTabWndCtrl : public QWidget {
  Q_OBJECT

 public:
  CTabWndCtrl();
  ~CTabWndCtrl() override;

  // Create the control as a child of the parent with the side's base style,
  // plus the added and less the removed styles; nonzero on success.
  int CreateTop(QWidget* parent, DWORD add = 0, DWORD remove = 0);
  int CreateBottom(QWidget* parent, DWORD add = 0, DWORD remove = 0);
  int CreateLeft(QWidget* parent, DWORD add = 0, DWORD remove = 0);
  int CreateRight(QWidget* parent, DWORD add = 0, DWORD remove = 0);

  UINT GetID() const { return id_; }
  DWORD GetStyle() const { return style_; }
  bool IsCreated() const { return created_; }
  int GetNumPages() const { return static_cast<int>(pages_.size()); }
  // The pages in tab order (null where a page was deleted).
  std::vector<QWidget*> GetPages() const;
  // The page shown last (null before the first activation or once deleted).
  QWidget* GetCurrentPage() const { return current_.data(); }

  // Appends the page with a text tab (the empty text for a null label) and
  // answers its index; the page is neither shown nor moved.
  int AddWnd(QWidget& page, const char* label);
  // Hides the current page and shows the page at the index in the display
  // area; false and nothing changed for an index outside the pages. The
  // selected tab is left as it is.
  bool ActivateWindow(int index);
  // Selects the page's tab and activates it; false when it is not a page.
  bool ActivateWindow(QWidget* page);
  // Deletes the page's tab and forgets the page; the window is neither
  // hidden nor destroyed and the current page does not change. False when it
  // is not a page or the tab cannot be deleted.
  bool RemoveWindow(QWidget* page);
  // Moves the control to (0, 0, cx, cy) and fits the current page.
  void Resize(const CSize& size) { Resize(size.cx, size.cy); }
  void Resize(int cx, int cy);

  // Tab control messages.
  int GetCurSel() const;
  int SetCurSel(int index);
  int GetItemCount() const;
  // The tab under a point in the control's client coordinates; -1 none.
  int HitTest(const CPoint& point) const;
  // The display area of a client rectangle (TCM_ADJUSTRECT with false).
  CRect AdjustRect(const CRect& client) const;
  QTabBar* GetTabBar() const { return tabs_; }

 protected:
  // Fits a page into the display area and shows it; nothing for a null page,
  // a page that is not a child window, or while the control is 0 x 0.
  void FitChild(QWidget* page);
  // The tab control's own selection change: shows the selected tab's page.
  void OnSelchange();

  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  int Create(QWidget* parent, DWORD base, DWORD add, DWORD remove);
  void PlaceTabs();
  int IndexOf(const QWidget* page) const;

  QTabBar* tabs_;  // child of the control
  std::vector<QPointer<QWidget>> pages_;
  QPointer<QWidget> current_;
  UINT id_ = 0;
  DWORD style_ = 0;
  bool created_ = false;
};
