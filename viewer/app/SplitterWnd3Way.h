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

#include <QSplitter>

#include "mfc/MfcTypes.h"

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
  // Empties the NC and PIM panes' edit controls (each only when it exists).
  void ClearPanes();

  CMainFormView* MainPane() const;
  CEditFormView* NCPane() const;
  CFagorEditFormView* PIMPane() const;
  QSplitter* Nested() const { return nested_; }

 private:
  QSplitter* nested_ = nullptr;
};

}  // namespace glimrow
