#pragma once
// The main frame: the workstation's one top-level window. A menu bar (menu
// 128), the docked pane "Workspace" (450 pixels wide at first) and the MDI
// client area in whose windows sheet pictures and 3-D views open. The
// frame's title is the product title, with the active child window's title
// added.
//
// Commands are routed first to the workspace pane (which offers them to the
// batch tree, then to the tab view), then to the frame's own handlers, then
// to the active child window, then to the application. A menu's items are
// updated through the same routing when it opens; an item nobody handles is
// disabled.
//
// The frame opens the windows of its client area: sheet pictures (one per
// sheet title) and 3-D views of tool paths, of opened G-code files and of
// the empty mill table.
//
// The frame watches the batch: a change of the batch closes the sheet
// picture windows and, when other windows are open, asks "Data has changed
// .... close all associated Views?" (a remembered answer is used) and closes
// them unless the answer is No; the client area is a drop target for sheets
// dragged out of the batch tree. A change the network settings report
// rebuilds the batch.
//
// The frame answers the registered show message through the application's
// activation channel. Its window state (placement, docking) is kept in the
// application's registry file; nothing of the program's own is saved when
// it closes.

#include <QMainWindow>
#include <QMdiArea>
#include <memory>

#include "engine/batch/BatchObservers.h"
#include "mfc/Geometry.h"
#include "mfcgui/CmdTarget.h"
#include "workstation/batchtree/FrameViews.h"
#include "workstation/shell/PaneView.h"

class QMdiSubWindow;
class CChildFrame;
class CChildView;
class CSmartPOINT3DListsList;
class CWorkspacePane;

class CMainFrame : public QMainWindow, public CCmdTarget, public CBatchSheetObserver, public CFrameViews {
  Q_OBJECT

 public:
  static constexpr int kPaneWidth = 450;
  static constexpr int kMinimumTrackSize = 300;

  // The pane's views come from the factory (the product's policy when none
  // is given).
  explicit CMainFrame(const PaneViewFactory& views = PaneViewFactory());
  ~CMainFrame() override;

  // Makes the frame: title from the string of the resource id, icon, menu
  // bar, the docked workspace pane; then the frame's initial update. False
  // when the menu bar or the pane cannot be made.
  bool LoadFrame(UINT resourceId);

  // The windows of the MDI client, and its client rectangle (false when the
  // client has no size yet).
  int GetChildCount() const;
  bool GetMDIClientRect(CRect& rect) const;
  QMdiArea& GetMDIClient() { return *mdiClient_; }
  // The active child window: the MDI client's current one, or else the
  // topmost; null when there is none.
  QMdiSubWindow* MDIGetActive() const;
  CWorkspacePane* GetWorkspacePane() const { return pane_; }

  // Updates every item of the menu through the command routing.
  void UpdateMenu(QMenu& menu);

  void OnBatchChanged(CBatchObserver* sender) override;
  CBatchObserver* HitTest(CBatchObserver* sender, int x, int y) override;
  // A sheet dropped on the client area opens (or activates) its picture.
  CBatchObserver* OnDrop(CBatchObserver* sender, CBasePackedSheet* sheet) override;

  // ---- views of the client area ------------------------------------------------------
  // The sheet picture window whose title is the sheet's title (exact case)
  // takes the sheet again and comes to the top; without one a new window
  // opens for the sheet and takes the focus.
  void ShowSheetView(CBasePackedSheet* sheet) override;
  // A 3-D view (scale 35) of the path, taken over, under the title.
  void OpenPathView(std::unique_ptr<CSmartPOINT3DList> list, const CString& title) override;
  // A 3-D view (scale 50) of every path of the list, taken out of it from
  // its head until it is empty.
  void OpenPathsView(CSmartPOINT3DListsList& lists, const CString& title);
  // Under the wait cursor: the sheet's contour block and then its trim
  // block read into one path (scale 1.0), in a view titled "Unsaved Sheet
  // %d" with the sheet's number.
  void ShowSheetGCode(CBasePackedSheet* sheet) override;
  // The same path with the ball end mill drawn along it, titled "end mill
  // path". Nothing in the workstation opens it.
  void ShowEndMillPath(CBasePackedSheet* sheet);

  bool ExecuteCommand(UINT id) override;
  bool HasCommandHandler(UINT id) const override;
  bool UpdateCommandUI(CCmdUI& item) override;

  // The application's registry file (window state only) below the data
  // root, named by the product title.
  static QString RegistryPath();

 protected:
  // Creation after the window exists; -1 ends it.
  virtual int OnCreate();
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  void OnAppAbout();
  void OnVerifyApplication();
  void OnNetworkSettings();
  // Command 32875 (no menu item): the G-code test dialog, modal.
  void OnCreateGCodeTest();
  void OnCloseAll();
  // Command 32880: the empty mill table in a view titled "3d Sample",
  // unless an observer vetoes.
  void On3DTable();
  // Command 32876: the printing options, modal.
  void OnPrintingOptions();
  // Command 32812 (no menu item): a ".nc" file chosen by the operator in a
  // 3-D view titled by its path. The extension is found in any case; the
  // file is opened by its name as chosen. The folder of the last file
  // opened is where the next choice starts.
  void OnOpenGCodeFile();
  void OnWindowArrange();
  void OnWindowTile(Qt::Orientation orientation);

 private:
  CCmdTarget* ActiveChildTarget() const;
  void UpdateFrameTitle();
  void SaveWindowState();
  void RestoreWindowState();
  void ScheduleToolBarUpdate();
  // A new child frame of the view under the title, shown and focused.
  CChildFrame* OpenChildFrame(std::unique_ptr<CChildView> view, const CString& title);

  PaneViewFactory views_;
  QMdiArea* mdiClient_;         // owned by the frame's window
  CWorkspacePane* pane_ = nullptr;  // owned by its dock window
  CString title_;
  CString gcodeFolder_;  // of the last G-code file opened: a local path
  bool toolBarUpdatePending_ = false;
};
