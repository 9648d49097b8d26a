#pragma once
// The MDI child windows of the workstation. CChildFrame is the frame of
// every child window: it holds exactly one view derived from CChildView,
// sizes itself from the view's aspect ratio and the MDI client's height,
// cascades by one caption height per window already open, routes commands
// to its view first, and lets the view add items to its system menu and
// handle them. The frame is made in its constructor; it is deleted when it
// is closed, and deletes its view.
//
// CChildFrameSheet is the frame of a sheet picture window (ChildViewSheet.h);
// it keeps the sheet's index in the batch.
//
// CChildView is the plain drawing window all child views derive from: it
// fills its client area with RGB(100, 200, 200) unless a derived view draws
// something else.

#include <QMdiSubWindow>
#include <memory>

#include "mfc/Geometry.h"
#include "mfcgui/CmdTarget.h"
#include "mfcgui/DeviceContext.h"

class CBasePackedSheet;
class CMainFrame;

class CChildView : public QWidget, public CCmdTarget {
  Q_OBJECT

 public:
  static constexpr COLORREF kBodyColor = 0x00C8C864;  // RGB(100, 200, 200)

  CChildView();
  ~CChildView() override;

  // Makes the view a visible, bordered child of the frame's client area with
  // the id; false when it cannot be made.
  virtual bool Create(QWidget* parent, UINT id);

  virtual void DrawBody(CDC* dc);
  // Width over height of the picture the view shows.
  virtual float GetAspectRatio() { return 1.0f; }
  virtual void Reserved() {}
  // Items the view adds to its frame's system menu (their actions carry
  // their command numbers).
  virtual void AddSystemMenuItems(QMenu* /*systemMenu*/) {}
  // A system-menu command; true when the view handled it.
  virtual bool HandleSystemCommand(UINT /*id*/, LPARAM /*param*/, QMenu* /*systemMenu*/) { return false; }

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class CChildFrame : public QMdiSubWindow, public CCmdTarget {
  Q_OBJECT

 public:
  static constexpr UINT kCloseCommand = 57602;

  // Takes the view over and makes the frame window at once in the main
  // frame's MDI client (the program's main window).
  explicit CChildFrame(std::unique_ptr<CChildView> view);
  ~CChildFrame() override;

  CChildView* GetView() const { return view_.get(); }
  // Window text := the sheet's title ("BATCH %d SHEET %lu %s").
  void SetTitleFromSheet(const CBasePackedSheet& sheet);
  // A sheet picture's view takes the sheet (and redraws), the frame its
  // title; other views are left alone.
  void SetSheet(CBasePackedSheet* sheet);
  // False when the view could not be made (the frame then shows nothing).
  bool IsCreated() const { return created_; }

  // The view first, then the frame's own handlers.
  bool ExecuteCommand(UINT id) override;
  bool HasCommandHandler(UINT id) const override;
  bool UpdateCommandUI(CCmdUI& item) override;

  // The caption height the frames cascade by.
  static int CaptionHeight(const QWidget& frame);

 protected:
  void focusInEvent(QFocusEvent* event) override;

 private:
  // Creation of the window: the view, then its system-menu items; -1 when
  // the view cannot be made.
  int OnCreate();
  // A triggered system-menu item: the view first, then the frame's own.
  void OnSysCommand(UINT id);

  std::unique_ptr<CChildView> view_;
  bool created_ = false;
};

class CChildFrameSheet : public CChildFrame {
  Q_OBJECT

 public:
  CChildFrameSheet(std::unique_ptr<CChildView> view, int sheetIndex)
      : CChildFrame(std::move(view)), sheetIndex_(sheetIndex) {}
  int GetSheetIndex() const { return sheetIndex_; }

 private:
  int sheetIndex_;
};
