/*
 * Builds the viewer's window in two steps: the constructor sets only the window's own properties,
 * and OnCreate then makes the splitter, which can fail. Drops and focus are passed on to the
 * splitter, so their handlers allow for it being null until OnCreate has succeeded. The context
 * menu leads to the About dialog, and the caller owns either once it is made.
 */
#include "viewer/app/MainFrame.h"

#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

#include "mfcgui/Resources.h"
#include "viewer/app/SplitterWnd3Way.h"
#include "viewer/app/ViewerTexts.h"

namespace glimrow {

namespace {

constexpr int kSmallest = 300;
constexpr int kStartWidth = 1200;
constexpr int kStartHeight = 800;

// Loads the picture anew on each call; a QPixmap needs the QApplication to exist first.
QPixmap ProgramIcon() { return QPixmap(ResourcePath(RT_ICON, IDR_MAINFRAME)); }

}  // namespace

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
  setObjectName("mainframe");
  setWindowTitle(QString::fromUtf8(kTitle));
  setWindowIcon(QIcon(ProgramIcon()));
  setMinimumSize(kSmallest, kSmallest);
  resize(kStartWidth, kStartHeight);
  setAcceptDrops(true);
}

// A second call after success returns false and leaves the splitter alone; after a failure
// splitter_ is still null, so another call may try again.
bool CMainFrame::OnCreate() {
  if (splitter_ != nullptr) return false;
  auto splitter = std::make_unique<CSplitterWnd3Way>(this);
  splitter->resize(size());
  if (!splitter->CreatePanes(this)) return false;
  // Until here the unique_ptr deletes the splitter on failure; from here the frame owns it as its
  // central widget.
  splitter_ = splitter.release();
  setCentralWidget(splitter_);
  return true;
}

void CMainFrame::OnDropFiles(const QStringList& paths) {
  if (splitter_ == nullptr) return;
  const QString first = paths.isEmpty() ? QString() : paths.constFirst();
  splitter_->LoadDroppedFile(first.toStdString());
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  // One load at a time: while a file loads, nothing more can be dropped.
  if (splitter_ != nullptr && splitter_->IsLoading()) return;
  // Qt sends dropEvent only for a drag that was accepted here.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  QStringList paths;
  // toLocalFile is empty for a URL that is no local file; such an entry keeps its place in the
  // list.
  for (const QUrl& url : event->mimeData()->urls()) paths.append(url.toLocalFile());
  event->acceptProposedAction();
  OnDropFiles(paths);
}

void CMainFrame::focusInEvent(QFocusEvent* event) {
  QMainWindow::focusInEvent(event);
  if (splitter_ != nullptr) splitter_->setFocus();
}

QMenu* CMainFrame::MakeContextMenu() {
  auto* menu = new QMenu(this);
  menu->addSeparator();
  QAction* about = menu->addAction(QString::fromUtf8(kAbout));
  about->setObjectName(QString::number(ID_APP_ABOUT));
  connect(about, &QAction::triggered, this, &CMainFrame::OnAppAbout);
  return menu;
}

void CMainFrame::contextMenuEvent(QContextMenuEvent* event) {
  // Deletes the menu once exec returns; as a child of the frame it would otherwise stay until the
  // frame goes.
  std::unique_ptr<QMenu> menu(MakeContextMenu());
  menu->exec(event->globalPos());
}

QDialog* CMainFrame::MakeAboutDialog() {
  auto* dialog = new QDialog(this);
  dialog->setObjectName(QString::number(IDD_ABOUTBOX));
  dialog->setWindowTitle(QString::fromUtf8(kAbout));
  auto* icon = new QLabel(dialog);
  icon->setObjectName("icon");
  icon->setPixmap(ProgramIcon());
  auto* title = new QLabel(QString::fromUtf8(kTitle), dialog);
  title->setObjectName("title");
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, dialog);
  connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  auto* row = new QHBoxLayout;
  row->addWidget(icon);
  row->addWidget(title, 1);
  auto* column = new QVBoxLayout(dialog);
  // The row was made without a parent; addLayout hands it to the column, which the dialog owns.
  column->addLayout(row);
  column->addWidget(buttons);
  return dialog;
}

void CMainFrame::OnAppAbout() {
  std::unique_ptr<QDialog> dialog(MakeAboutDialog());
  dialog->exec();
}

}  // namespace glimrow
