#pragma once
// The viewer's application object: the string table, the application's
// name ("GCode Viewer"; nothing is stored under it), the main frame with its
// panes, shown. A file given on the command line is loaded as if dropped.

#include <memory>

#include "mfcgui/StringTable.h"

namespace glimrow {

class CMainFrame;

class CGlimrowApp {
 public:
  CGlimrowApp();
  ~CGlimrowApp();

  // False when the frame or its panes cannot be made (the program ends).
  // A file argument (the first one) is loaded after the frame shows.
  bool InitInstance(int argc, char** argv);
  CMainFrame* MainFrame() const { return frame_.get(); }

 private:
  CStringTableRegistration strings_;
  std::unique_ptr<CMainFrame> frame_;
};

}  // namespace glimrow
