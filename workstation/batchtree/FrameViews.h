#pragma once
// What the batch commands ask of the program's main window: sheet pictures
// and 3-D views opened in its client area. The main frame implements it;
// the commands find it as the main window (none: the command shows nothing).

#include <memory>

#include "mfc/MfcTypes.h"

class CBasePackedSheet;
class CSmartPOINT3DList;

class CFrameViews {
 public:
  virtual ~CFrameViews() = default;

  // Activates the sheet's picture window, or opens one.
  virtual void ShowSheetView(CBasePackedSheet* sheet) = 0;
  // A 3-D view of one path, under the title.
  virtual void OpenPathView(std::unique_ptr<CSmartPOINT3DList> list, const CString& title) = 0;
  // A 3-D view of the sheet's unsaved contour and trim programs.
  virtual void ShowSheetGCode(CBasePackedSheet* sheet) = 0;

  // The main window's, null when the main window has none.
  static CFrameViews* Get();
};
