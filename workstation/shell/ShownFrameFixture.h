#pragma once
// The main frame of the shell's tests, made as the program makes it: the
// program's main window, loaded from menu 128, as large as the screen (the
// pane ignores sizes beyond the desktop) and shown. It stops being the main
// window when it goes.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <memory>

#include "mfcgui/Window.h"
#include "testsupport/WidgetImages.h"
#include "workstation/shell/MainFrame.h"
#include "workstation/shell/ShellResources.h"

namespace shelltest {

class ShownFrame {
 public:
  ShownFrame() : frame_(std::make_unique<CMainFrame>()) {
    SetMainWindow(frame_.get());
    loaded_ = frame_->LoadFrame(shell::IDR_MAINFRAME);
    EXPECT_TRUE(loaded_);
    frame_->resize(QGuiApplication::primaryScreen()->availableGeometry().size());
    testsupport::ShowAndExpose(*frame_);
  }
  ~ShownFrame() {
    frame_.reset();
    SetMainWindow(nullptr);
  }
  ShownFrame(const ShownFrame&) = delete;
  ShownFrame& operator=(const ShownFrame&) = delete;

  bool IsLoaded() const { return loaded_; }
  CMainFrame* get() const { return frame_.get(); }
  CMainFrame* operator->() const { return frame_.get(); }

 private:
  std::unique_ptr<CMainFrame> frame_;
  bool loaded_ = false;
};

}  // namespace shelltest
