// The main window's views, found through the program's main window.

#include "workstation/batchtree/FrameViews.h"

#include "mfcgui/Window.h"

CFrameViews* CFrameViews::Get() { return dynamic_cast<CFrameViews*>(GetMainWindow()); }
