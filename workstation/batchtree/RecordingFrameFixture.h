#pragma once
// A main window for the batch commands' tests: it stands in for the main
// frame's views and records what the commands ask of it (sheet pictures,
// sheets' unsaved programs, paths with their titles). It is the program's
// main window while it lives.

#include <QWidget>
#include <memory>
#include <vector>

#include "mfcgui/Window.h"
#include "output/gcodepoints/Point3D.h"
#include "workstation/batchtree/FrameViews.h"

namespace batchtreetest {

class RecordingFrame : public QWidget, public CFrameViews {
 public:
  RecordingFrame() { SetMainWindow(this); }
  ~RecordingFrame() override { SetMainWindow(nullptr); }
  void ShowSheetView(CBasePackedSheet* sheet) override { shown.push_back(sheet); }
  void OpenPathView(std::unique_ptr<CSmartPOINT3DList> list, const CString& title) override {
    paths.push_back(std::move(list));
    titles.push_back(title);
  }
  void ShowSheetGCode(CBasePackedSheet* sheet) override { programs.push_back(sheet); }

  std::vector<CBasePackedSheet*> shown;     // sheet pictures
  std::vector<CBasePackedSheet*> programs;  // unsaved programs
  std::vector<std::unique_ptr<CSmartPOINT3DList>> paths;
  std::vector<CString> titles;  // of the paths
};

}  // namespace batchtreetest
