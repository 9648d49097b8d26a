#pragma once
// The viewer's client area: a horizontal splitter with the viewer pane on
// the left (70 % of the width at start) and, nested on the right, a
// vertical splitter with the NC pane above the PIM pane (half the height
// each at start).
//
// A dropped file ("PIM" or "NC" anywhere in its upper-cased extension; both
// count as NC) is loaded: the window's title becomes its path, the viewer
// shows its points; a PIM file empties the NC pane and shows unchanged in
// the PIM pane; an NC file shows in the NC pane (in inches when the box is
// checked and the program is metric) and its PIM program in the PIM pane,
// made from the inch lines whenever the whole program converts to inches,
// whatever the box says. A wrong extension ("PIM or NC file types only",
// "invalid") or a file that cannot be read ("<path> file error", "error")
// changes nothing.
//
// The file is loaded by a CProgramLoad: LoadDroppedFile checks the
// extension and returns while the load runs; the panes change when it has
// read the file, and LoadFinished is signalled at its end. One load at a
// time: while one runs (IsLoading), another drop is refused.

#include <QSplitter>

#include <memory>

#include "mfc/MfcTypes.h"
#include "viewer/app/ProgramLoad.h"

namespace glimrow {

class CMainFormView;
class CEditFormView;
class CFagorEditFormView;

class CSplitterWnd3Way : public QSplitter {
  Q_OBJECT

 public:
  explicit CSplitterWnd3Way(QWidget* parent = nullptr);

  // Makes the three panes in the parent frame's client area; false when a
  // step fails.
  bool CreatePanes(QWidget* parentFrame);
  void LoadDroppedFile(const CString& path);
  bool IsLoading() const { return load_ != nullptr; }
  // The running load (null when none).
  CProgramLoad* Load() const { return load_.get(); }
  // How the loads pace themselves (tests shorten the steps).
  void SetLoadPacing(const LoadPacing& pacing) { pacing_ = pacing; }
  // Empties the NC and PIM panes' edit controls (each only when it exists).
  void ClearPanes();

  CMainFormView* MainPane() const;
  CEditFormView* NCPane() const;
  CFagorEditFormView* PIMPane() const;
  QSplitter* Nested() const { return nested_; }

 signals:
  void LoadFinished();

 private:
  void OnProgramRead(const CString& path, bool isNC);
  void EndLoad();

  QSplitter* nested_ = nullptr;
  LoadPacing pacing_;
  std::unique_ptr<CProgramLoad> load_;
};

}  // namespace glimrow
