// The main frame: menu bar, workspace pane, MDI client, command routing.

#include "workstation/shell/MainFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QSettings>
#include <QTimer>
#include <algorithm>

#include "engine/batch/BatchedSheetsController.h"
#include "engine/batch/PackedSheet.h"
#include "engine/nctext/BlockTextArray.h"
#include "mfc/StringFormat.h"
#include "mfcgui/MessageBox.h"
#include "output/gcodepoints/GCodeFile.h"
#include "output/gcodepoints/GCodePoints.h"
#include "output/glscene/MillEndMatrixList.h"
#include "output/glview/MultiMatrixDisplayList.h"
#include "workstation/printing/PrintingOptionsDlg.h"
#include "workstation/services/WaitCursor.h"
#include "workstation/shell/ChildViewSheet.h"
#include "workstation/shell/GLRenderObjectChildView.h"
#include "workstation/windowservices/Prompts.h"
#include "kabrin/FileHelpers.h"
#include "kabrin/PathMap.h"
#include "mfcgui/QtText.h"
#include "mfcgui/Resources.h"
#include "mfcgui/StringTable.h"
#include "mfcgui/Window.h"
#include "workstation/forms/CreateGCodeTestDlg.h"
#include "workstation/shell/AboutDlg.h"
#include "workstation/shell/ChildFrame.h"
#include "workstation/shell/NetworkDialogs.h"
#include "workstation/shell/ProductViews.h"
#include "workstation/shell/SerialTaskDlg.h"
#include "workstation/shell/ShellResources.h"
#include "workstation/shell/TessaranApp.h"
#include "workstation/ui/MsgBoxDlg.h"
#include "workstation/ui/ShowMessageBox.h"
#include "workstation/shell/WorkspacePane.h"

using namespace shell;

// The given factory is used only when it has both an upper and a lower view; with one missing, the
// whole factory is replaced by the product's, so the two are never mixed. Only the MDI client
// exists after construction. The menus, the pane and the command handlers wait for LoadFrame, so
// pane_ stays null until then and the methods that use it test for that.
CMainFrame::CMainFrame(const PaneViewFactory& views)
    : views_(views.upper && views.lower ? views : ProductPaneViews()), mdiClient_(new QMdiArea(this)) {
  setCentralWidget(mdiClient_);
  mdiClient_->setObjectName(QStringLiteral("MDIClient"));
  connect(mdiClient_, &QMdiArea::subWindowActivated, this, [this] { UpdateFrameTitle(); });
  setMinimumSize(kMinimumTrackSize, kMinimumTrackSize);
}

CMainFrame::~CMainFrame() {
  // Child windows still open are hidden as the window goes: no title update
  // may reach the frame by then.
  disconnect(mdiClient_, nullptr, this, nullptr);
  // A normal close has already done this in closeEvent; here it covers a frame that is destroyed
  // without being closed, so the controller keeps no pointer to a dead observer.
  CBatchedSheetsController::GetReference().RemoveBatchObserver(this);
  qApp->removeEventFilter(this);
  if (GetMainWindow() == this) SetMainWindow(nullptr);
}

// The title is kept in title_ apart from the window title, because UpdateFrameTitle rebuilds the
// shown text from it. The pane gets its initial update only after OnCreate has succeeded as a
// whole.
bool CMainFrame::LoadFrame(UINT resourceId) {
  title_ = CStringTable::Load(resourceId);
  setWindowTitle(ToQString(title_));
  if (OnCreate() == -1) return false;
  if (pane_ != nullptr) pane_->OnInitialUpdate();
  return true;
}

// The order matters: the pane must be docked before the window state is restored, and the frame
// joins the batch observers last. A return of -1 leaves before the event filter, the command
// handlers and the observer are set up, with pane_ still null.
int CMainFrame::OnCreate() {
  const QPixmap icon = LoadImageResource(IDI_APPLICATION_ICON, IMAGE_ICON, 0, 0);
  if (!icon.isNull()) setWindowIcon(QIcon(icon));

  // The menu bar.
  QMenuBar* bar = menuBar();
  if (bar == nullptr) return -1;
  for (const MenuPopupTemplate& popup : MainMenu()) {
    QMenu* menu = bar->addMenu(ToQString(popup.text));
    for (const MenuItemTemplate& item : popup.items) {
      // A command number of 0 marks a separator in the menu template.
      if (item.id == 0) {
        menu->addSeparator();
        continue;
      }
      QAction* action = menu->addAction(ToQString(item.text));
      SetCommandId(*action, item.id);
      // The handler holds the number itself, not a reference to the template entry, so it does not
      // depend on how long the template lives.
      const UINT id = item.id;
      connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
    }
    // Item states are worked out each time the menu opens, so nothing has to refresh them when the
    // batch or the active window changes.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenu(*menu); });
  }

  // The workspace pane, docked at the left.
  auto pane = std::make_unique<CWorkspacePane>(views_);
  if (!pane->Create(CStringTable::Load(IDS_WORKSPACE), this, CRect(0, 0, kPaneWidth, 0), IDS_WORKSPACE)) {
    // If creation failed before the pane got a parent, the unique_ptr deletes it on return. With a
    // parent, deleting it here as well would free it twice.
    if (pane->parentWidget() != nullptr) pane.release();  // its dock window, a child of the frame, has it
    return -1;
  }
  pane_ = pane.release();  // its dock window owns it now
  // Relies on Create having made the dock window the pane's direct parent; a further widget
  // between them would make this cast null.
  auto* dock = qobject_cast<QDockWidget*>(pane_->parentWidget());
  addDockWidget(Qt::LeftDockWidgetArea, dock);
  resizeDocks({dock}, {kPaneWidth}, Qt::Horizontal);
  // Comes after the dock is added, since restoreState can only place docks that already exist. A
  // saved layout thereby overrides the first width set just above.
  RestoreWindowState();

  // Idle updates of the pane's tool bar after the operator's input.
  qApp->installEventFilter(this);

  OnCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
  OnCommand(ID_VERIFY_APPLICATION, [this] { OnVerifyApplication(); });
  OnCommand(ID_NETWORK_SETTINGS, [this] { OnNetworkSettings(); });
  OnCommand(ID_GCODE_TEST, [this] { OnCreateGCodeTest(); });
  OnCommand(ID_CLOSE_ALL, [this] { OnCloseAll(); });
  OnCommand(ID_3D_TABLE, [this] { On3DTable(); });
  OnCommand(ID_PRINTING_OPTIONS, [this] { OnPrintingOptions(); });
  OnCommand(ID_OPEN_GCODE_FILE, [this] { OnOpenGCodeFile(); });
  OnCommand(ID_WINDOW_ARRANGE, [this] { OnWindowArrange(); });
  OnCommand(ID_WINDOW_CASCADE, [this] { mdiClient_->cascadeSubWindows(); });
  // The command names the dividing lines, the argument the direction of stacking: horizontal
  // tiling puts the windows one above the other, hence Qt::Vertical.
  OnCommand(ID_WINDOW_TILE_HORZ, [this] { OnWindowTile(Qt::Vertical); });
  OnCommand(ID_WINDOW_TILE_VERT, [this] { OnWindowTile(Qt::Horizontal); });

  // The batch controller comes to life here; the frame watches it until it closes.
  CBatchedSheetsController::GetReference().AddBatchObserver(this);
  return 0;
}

int CMainFrame::GetChildCount() const { return static_cast<int>(mdiClient_->subWindowList().size()); }

// When the result is false, rect is left as the caller passed it.
bool CMainFrame::GetMDIClientRect(CRect& rect) const {
  const QWidget* client = mdiClient_->viewport();
  if (client == nullptr || client->width() <= 0 || client->height() <= 0) return false;
  rect = GetClientRect(*client);
  return true;
}

QMdiSubWindow* CMainFrame::MDIGetActive() const {
  if (QMdiSubWindow* current = mdiClient_->currentSubWindow()) return current;
  const QList<QMdiSubWindow*> children = mdiClient_->subWindowList(QMdiArea::StackingOrder);
  // StackingOrder lists the windows from the bottom up, so the last is the topmost.
  return children.isEmpty() ? nullptr : children.back();
}

// OK in the about box leads on to the password dialog, and OK there to the network settings. Any
// other answer at either step ends the command.
void CMainFrame::OnAppAbout() {
  CAboutDlg about(this);
  if (about.DoModal() != static_cast<int>(IDOK)) return;
  CPasswordDlg password(this);
  if (password.DoModal() != static_cast<int>(IDOK)) return;
  OnNetworkSettings();
}

void CMainFrame::OnNetworkSettings() {
  CConfigDlg settings(this);
  settings.DoModal();
  // The record search's store follows the local-database switch.
  if (settings.SettingsChanged()) RebuildBatch();
}

// Works in two passes: sheet pictures close without a question, then the list is read afresh for
// the remaining windows. With two sheet pictures and one path view open, the pictures go at once
// and the question concerns the path view alone. Each subWindowList call returns its own list, so
// closing windows does not disturb the loop.
void CMainFrame::OnBatchChanged(CBatchObserver* /*sender*/) {
  if (GetChildCount() == 0) return;
  // Sheet pictures never outlive their sheets.
  for (QMdiSubWindow* child : mdiClient_->subWindowList()) {
    if (dynamic_cast<CChildFrameSheet*>(child) != nullptr) child->close();
  }
  QList<QMdiSubWindow*> others;
  for (QMdiSubWindow* child : mdiClient_->subWindowList()) {
    // The visibility test leaves out windows that are hidden but still listed, so they alone do
    // not raise the question.
    if (dynamic_cast<CChildFrameSheet*>(child) == nullptr && child->isVisible()) others.push_back(child);
  }
  if (others.isEmpty()) return;
  CMsgBoxDlg question(this, IDS_DATA_CHANGED, CStringTable::Load(IDS_ATTENTION), IDI_QUESTION);
  // Only No keeps the windows; any other result closes them.
  if (question.DoModal() == IDNO) return;
  for (QMdiSubWindow* child : others) child->close();
}

// The frame refuses drags it started itself, here and in OnDrop.
CBatchObserver* CMainFrame::HitTest(CBatchObserver* sender, int x, int y) {
  if (sender == this) return nullptr;
  return GetWindowRect(*mdiClient_).PtInRect(CPoint(x, y)) ? this : nullptr;
}

CBatchObserver* CMainFrame::OnDrop(CBatchObserver* sender, CBasePackedSheet* sheet) {
  if (sender == this) return nullptr;
  ShowSheetView(sheet);
  // The drop counts as taken even for a null sheet, which ShowSheetView ignores.
  return this;
}

CChildFrame* CMainFrame::OpenChildFrame(std::unique_ptr<CChildView> view, const CString& title) {
  auto* frame = new CChildFrame(std::move(view));  // the MDI client's; deleted when it closes
  frame->setWindowTitle(ToQString(title));
  frame->show();
  frame->setFocus();
  return frame;
}

// The window title is the key: the first sheet picture with the same title is reused, and only
// when the loop finds none is a window made.
void CMainFrame::ShowSheetView(CBasePackedSheet* sheet) {
  if (sheet == nullptr) return;
  const QString title = ToQString(sheet->GetTitle());
  for (QMdiSubWindow* child : mdiClient_->subWindowList()) {
    auto* frame = dynamic_cast<CChildFrameSheet*>(child);
    if (frame == nullptr || frame->windowTitle() != title) continue;
    // The sheet is set again even on a reused window, since equal titles do not mean the same
    // sheet object.
    frame->SetSheet(sheet);
    frame->raise();
    mdiClient_->setActiveSubWindow(frame);
    return;
  }
  CBatchedSheetsController& controller = CBatchedSheetsController::GetReference();
  auto* frame = new CChildFrameSheet(std::make_unique<CChildViewSheet>(sheet, controller), controller.IndexOfSheet(sheet));
  frame->SetTitleFromSheet(*sheet);
  frame->setFocus();
  mdiClient_->setActiveSubWindow(frame);
}

// Ownership passes along a chain: the path to the scene, the scene to the view, the view to the
// child frame.
void CMainFrame::OpenPathView(std::unique_ptr<CSmartPOINT3DList> list, const CString& title) {
  auto scene = std::make_unique<CMultiMatrixDisplayList>(35.0f);
  scene->AddPath(std::move(list));
  OpenChildFrame(std::make_unique<CGLRenderObjectChildView>(std::move(scene)), title);
}

// The caller keeps the list object but gets it back empty. Each pass takes the head out and hands
// it to the scene, so the paths keep their order.
void CMainFrame::OpenPathsView(CSmartPOINT3DListsList& lists, const CString& title) {
  auto scene = std::make_unique<CMultiMatrixDisplayList>(50.0f);
  while (!lists.IsEmpty()) scene->AddPath(std::unique_ptr<CSmartPOINT3DList>(lists.Remove(lists.RetrieveHead())));
  OpenChildFrame(std::make_unique<CGLRenderObjectChildView>(std::move(scene)), title);
}

namespace {

// The sheet's contour block and then its trim block as one path.
std::unique_ptr<CSmartPOINT3DList> ReadSheetBlocks(CBasePackedSheet& sheet) {
  auto points = std::make_unique<CSmartPOINT3DList>();
  // Both calls fill the same list, so their order is the order of the path: contour first, then
  // trim.
  ReadGCodePoints(*points, sheet.GetContourBlock(), 1.0f);
  ReadGCodePoints(*points, sheet.GetTrimBlock(), 1.0f);
  return points;
}

}  // namespace

void CMainFrame::ShowSheetGCode(CBasePackedSheet* sheet) {
  if (sheet == nullptr) return;
  // Lives until the method returns, so the wait cursor covers both the reading and the opening of
  // the view.
  const CWaitCursor wait;
  CSmartPOINT3DListsList lists;
  lists.AddAtTail(ReadSheetBlocks(*sheet).release());
  const CString title =
      mfc::FormatString(kTextUnsavedSheet, static_cast<int>(sheet->GetSheetId()));
  OpenPathsView(lists, title);
}

void CMainFrame::ShowEndMillPath(CBasePackedSheet* sheet) {
  if (sheet == nullptr) return;
  auto scene = std::make_unique<CMillEndMatrixList>(ReadSheetBlocks(*sheet).release());
  OpenChildFrame(std::make_unique<CGLRenderObjectChildView>(std::move(scene)), kTextEndMillPath);
}

void CMainFrame::On3DTable() {
  if (CBatchedSheetsController::GetReference().AnyObserverVetoes()) return;
  OpenChildFrame(std::make_unique<CGLRenderObjectChildView>(), kText3DSample);
}

void CMainFrame::OnPrintingOptions() {
  CPrintingOptionsDlg options(this);
  options.DoModal();
}

void CMainFrame::OnOpenGCodeFile() {
  const CString path = GetPathName(kGCodeFilter, kTextOpen, gcodeFolder_.c_str(), false, kabrin::PathForm::kLocal);
  // An empty path means there is no file to open, and the command ends without a message.
  if (path.empty()) return;
  // The extension in any case; the file by its name as chosen.
  if (ToQString(path).toLower().indexOf(QLatin1String(kGCodeExtension)) < 0) {
    MessageBox(this, path + kTextNotGCodeFile, kTextError, MB_OK | MB_ICONERROR);
    return;
  }
  // The chosen path is a local path, read as it stands; only a regular file
  // of a program's size is read.
  auto points = std::make_unique<CSmartPOINT3DList>();
  // The points are used only after kRead. Every failure shows its message and returns, and the
  // unique_ptr then deletes whatever was read.
  switch (ReadGCodeFilePoints(*points, path, 1.0f)) {
    case kabrin::FileRead::kRead:
      break;
    case kabrin::FileRead::kNotRegular:
      MessageBox(this, path + kTextNotRegularFile, kTextError, MB_OK | MB_ICONERROR);
      return;
    case kabrin::FileRead::kTooLarge:
      // The shift by 20 divides by 1048576, turning a limit in bytes into whole megabytes: 8388608
      // would be shown as 8.
      MessageBox(this, path + mfc::FormatString(kTextFileTooLarge, static_cast<int>(kProgramFileLimit >> 20)),
                 kTextError, MB_OK | MB_ICONERROR);
      return;
    case kabrin::FileRead::kMissing:
    case kabrin::FileRead::kUnreadable:
      MessageBox(this, path + kTextWouldNotOpen, kTextError, MB_OK | MB_ICONERROR);
      return;
  }
  // Remembered only after a successful read, so a failed choice does not move the starting folder.
  // For "/data/jobs/part.nc" it becomes "/data/jobs/".
  gcodeFolder_ = QFileInfo(ToQString(path)).absolutePath().toStdString() + "/";
  OpenPathView(std::move(points), path);
}

void CMainFrame::OnVerifyApplication() {
  if (ShowMessageBox(this, IDS_VERIFY_NOW, IDS_START, MB_YESNO | MB_ICONQUESTION) == IDNO) return;
  CVerifyConnectionsDlg verify(CStringTable::Load(IDS_VERIFY_TITLE), this);
  verify.DoModal();
}

void CMainFrame::OnCreateGCodeTest() {
  CCreateGCodeTestDlg dialog(this);
  dialog.DoModal();
}

void CMainFrame::OnCloseAll() {
  // Each active child is destroyed without being asked, until none is left.
  while (QMdiSubWindow* child = MDIGetActive()) {
    // Taken out of the client before it is deleted, so the next MDIGetActive cannot return it and
    // the loop comes to an end.
    mdiClient_->removeSubWindow(child);
    delete child;
  }
}

void CMainFrame::OnWindowArrange() {
  // Minimised windows in a row along the bottom of the client area.
  const QRect client = mdiClient_->viewport()->rect();
  int x = 0;
  for (QMdiSubWindow* child : mdiClient_->subWindowList()) {
    if (!child->isMinimized()) continue;
    // QRect::bottom is the last row inside the rectangle, hence the 1 added. With a client 600
    // high and a window 30 high, 599 - 30 + 1 puts it at 570, and it ends on row 599.
    child->move(x, client.bottom() - child->height() + 1);
    x += child->width();
  }
}

// Minimised windows are neither moved nor counted, so the others share the whole client area.
void CMainFrame::OnWindowTile(Qt::Orientation orientation) {
  QList<QMdiSubWindow*> children;
  for (QMdiSubWindow* child : mdiClient_->subWindowList()) {
    if (!child->isMinimized()) children.push_back(child);
  }
  if (children.isEmpty()) return;
  const QRect client = mdiClient_->viewport()->rect();
  const int count = static_cast<int>(children.size());
  for (int i = 0; i < count; ++i) {
    // A maximised window must return to its normal state before it is given a tile's geometry.
    children[i]->showNormal();
    if (orientation == Qt::Vertical) {  // one above the other
      // Each size is the distance to the next window's edge, so rounding leaves no gap. A height
      // of 100 for three windows gives tops 0, 33 and 66 and heights 33, 33 and 34.
      const int top = client.height() * i / count;
      children[i]->setGeometry(0, top, client.width(), client.height() * (i + 1) / count - top);
    } else {  // side by side
      const int left = client.width() * i / count;
      children[i]->setGeometry(left, 0, client.width() * (i + 1) / count - left, client.height());
    }
  }
}

// Null both when no child window is open and when the active one takes no commands.
CCmdTarget* CMainFrame::ActiveChildTarget() const { return dynamic_cast<CCmdTarget*>(MDIGetActive()); }

bool CMainFrame::ExecuteCommand(UINT id) {
  if (pane_ != nullptr && pane_->ExecuteCommand(id)) return true;
  // The qualified call reaches the frame's own handlers; an unqualified one would call this
  // override again without end.
  if (CCmdTarget::ExecuteCommand(id)) return true;
  if (CCmdTarget* child = ActiveChildTarget(); child != nullptr && child->ExecuteCommand(id)) return true;
  CCmdTarget* application = CTessaranApp::Get();
  const bool handled = application != nullptr && application->ExecuteCommand(id);
  ScheduleToolBarUpdate();
  return handled;
}

// ExecuteCommand, HasCommandHandler and UpdateCommandUI must ask the targets in the same order.
// Otherwise one target could set an item's state while another runs its command.
bool CMainFrame::HasCommandHandler(UINT id) const {
  if (pane_ != nullptr && pane_->HasCommandHandler(id)) return true;
  if (CCmdTarget::HasCommandHandler(id)) return true;
  if (CCmdTarget* child = ActiveChildTarget(); child != nullptr && child->HasCommandHandler(id)) return true;
  const CCmdTarget* application = CTessaranApp::Get();
  return application != nullptr && application->HasCommandHandler(id);
}

bool CMainFrame::UpdateCommandUI(CCmdUI& item) {
  if (pane_ != nullptr && pane_->UpdateCommandUI(item)) return true;
  if (CCmdTarget::UpdateCommandUI(item)) return true;
  if (CCmdTarget* child = ActiveChildTarget(); child != nullptr && child->UpdateCommandUI(item)) return true;
  CCmdTarget* application = CTessaranApp::Get();
  return application != nullptr && application->UpdateCommandUI(item);
}

void CMainFrame::UpdateMenu(QMenu& menu) {
  for (QAction* action : menu.actions()) {
    const UINT id = GetCommandId(*action);
    if (action->isSeparator() || id == 0) continue;
    CCmdUI item;
    item.m_nID = id;
    item.m_pAction = action;
    item.m_pMenu = &menu;
    // The frame passes itself as the target, so the item goes through UpdateCommandUI above.
    item.DoUpdate(this, true);
  }
}

// Gathers many requests into one update: the first sets the flag and starts a zero timer, and
// later ones return until the event loop has run it. Passing the frame as the timer's context
// drops the call if the frame is destroyed first.
void CMainFrame::ScheduleToolBarUpdate() {
  if (toolBarUpdatePending_ || pane_ == nullptr) return;
  toolBarUpdatePending_ = true;
  QTimer::singleShot(0, this, [this] {
    // Cleared before the update, so a request made while the tool bar is updating schedules
    // another one.
    toolBarUpdatePending_ = false;
    if (pane_ != nullptr) pane_->UpdateToolBar();
  });
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
      ScheduleToolBarUpdate();
      break;
    default:
      break;
  }
  // The filter only watches: the event goes on to its receiver unless the base class stops it.
  return QMainWindow::eventFilter(watched, event);
}

// Builds the text from title_ each time rather than from the current window title, so child titles
// do not pile up.
void CMainFrame::UpdateFrameTitle() {
  QString title = ToQString(title_);
  if (QMdiSubWindow* child = mdiClient_->activeSubWindow(); child != nullptr && !child->windowTitle().isEmpty()) {
    title += QStringLiteral(" - ") + child->windowTitle();
  }
  setWindowTitle(title);
}

void CMainFrame::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // ActivationChange arrives on losing activation as well as on gaining it; isActiveWindow picks
  // out the gain.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && !isMinimized() && pane_ != nullptr) {
    pane_->RedrawViews();
  }
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // Leaves the observers first, so a batch change after closing cannot bring up the question about
  // open views.
  CBatchedSheetsController::GetReference().RemoveBatchObserver(this);
  SaveWindowState();
  QMainWindow::closeEvent(event);
}

// Saving and restoring both use this path. As the file is named by the product title, changing
// that string starts a new file and leaves the old layout unread.
QString CMainFrame::RegistryPath() {
  return QString::fromStdString(kabrin::DataRoot()) + QStringLiteral("/registry/") +
         ToQString(CStringTable::Load(IDS_TITLE)) + QStringLiteral(".ini");
}

void CMainFrame::SaveWindowState() {
  const QString path = RegistryPath();
  const QString folder = path.left(path.lastIndexOf(QLatin1Char('/')));
  // Without the folder the state is not saved, and the window still closes.
  if (!CreateOwnerOnlyDirectoryPath(folder.toLocal8Bit().toStdString())) return;
  {
    QSettings registry(path, QSettings::IniFormat);
    registry.setValue(QStringLiteral("Frame/Geometry"), saveGeometry());
    registry.setValue(QStringLiteral("Frame/State"), saveState());
    registry.sync();
  }
  // Set after the QSettings object is gone, so its last write is done and the rights apply to the
  // finished file.
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void CMainFrame::RestoreWindowState() {
  if (!QFile::exists(RegistryPath())) return;
  const QSettings registry(RegistryPath(), QSettings::IniFormat);
  // A missing value reads as an empty array, which restoreGeometry and restoreState reject,
  // leaving the window as OnCreate laid it out.
  restoreGeometry(registry.value(QStringLiteral("Frame/Geometry")).toByteArray());
  restoreState(registry.value(QStringLiteral("Frame/State")).toByteArray());
}
