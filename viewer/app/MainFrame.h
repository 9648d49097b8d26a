#pragma once
// The viewer's one window: no menu bar, our own icon, never smaller than
// 300 x 300 pixels, the three-way splitter as its client area. Files
// dropped on it go to the splitter, the first one only; while the splitter
// loads a file, nothing can be dropped. Its context menu
// offers "About" (57664) below a separator, which shows the About dialog:
// the program icon and the title "GCode Viewer".

#include <QMainWindow>

#include "mfc/MfcTypes.h"

class QDialog;

namespace glimrow {

class CSplitterWnd3Way;

class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  explicit CMainFrame(QWidget* parent = nullptr);

  // The splitter and its panes; false when they cannot be made.
  bool OnCreate();
  CSplitterWnd3Way* Splitter() const { return splitter_; }

  // The first of the dropped paths goes to the splitter whole, as it stands
  // (an empty path when there is none); the others are ignored.
  void OnDropFiles(const QStringList& paths);
  // The About dialog, modal.
  void OnAppAbout();
  // The About dialog as OnAppAbout shows it (owned by the caller).
  QDialog* MakeAboutDialog();
  // The frame's context menu as it is offered.
  QMenu* MakeContextMenu();

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  CSplitterWnd3Way* splitter_ = nullptr;
};

}  // namespace glimrow
