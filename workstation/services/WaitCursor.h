#pragma once
// The wait cursor: CWaitCursor shows it for as long as it lives (guards
// nest; the cursor goes when the last one ends). What shows it is the
// display the window layer installs (window services: the application's
// override cursor); without one the guard shows nothing, so windowless code
// and its tests run the same paths. User-interface thread only.

class CWaitCursorDisplay {
 public:
  virtual ~CWaitCursorDisplay() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;

  // Installs the display (null: none) and answers the one installed before.
  // The caller keeps ownership; a display is uninstalled before it goes.
  static CWaitCursorDisplay* Install(CWaitCursorDisplay* display);
  static CWaitCursorDisplay* Installed();
};

class CWaitCursor {
 public:
  CWaitCursor();
  ~CWaitCursor();
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;

  // Guards alive now.
  static int Depth();

 private:
  // The display this guard showed the cursor on (the one installed when the
  // outermost guard began), so a display changed meanwhile is never hidden
  // without having been shown.
  CWaitCursorDisplay* shownOn_;
};
