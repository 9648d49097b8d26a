/*
 * Brings the viewer up: builds the main frame, keeps it only once its panes could be made, shows
 * it and then passes on a file argument.
 */
#include "viewer/app/GlimrowApp.h"

#include <QApplication>
#include <QString>

#include "viewer/app/MainFrame.h"
#include "viewer/app/SplitterWnd3Way.h"
#include "viewer/app/ViewerTexts.h"

namespace glimrow {

CGlimrowApp::CGlimrowApp() : strings_(kViewerStrings) {}

// Defined here because the unique_ptr's deleter needs CMainFrame complete.
CGlimrowApp::~CGlimrowApp() = default;

bool CGlimrowApp::InitInstance(int argc, char** argv) {
  QApplication::setApplicationName(QString::fromUtf8(kTitle));
  auto frame = std::make_unique<CMainFrame>();
  if (!frame->OnCreate()) return false;
  frame_ = std::move(frame);
  frame_->show();
  if (argc > 1 && argv[1] != nullptr && argv[1][0] != '\0') frame_->Splitter()->LoadDroppedFile(argv[1]);
  return true;
}

}  // namespace glimrow
