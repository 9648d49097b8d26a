#pragma once
// The wait cursor of the workstation's windows: the application's override
// cursor while a CWaitCursor guard (workstation/services/WaitCursor.h) lives.
// The program installs it once at start-up; tests install it for a test.

#include "workstation/services/WaitCursor.h"

class CApplicationWaitCursor : public CWaitCursorDisplay {
 public:
  void Show() override;
  void Hide() override;
};

// Installs the application's wait cursor for as long as it lives, and puts
// the display installed before back.
class CApplicationWaitCursorInstallation {
 public:
  CApplicationWaitCursorInstallation();
  ~CApplicationWaitCursorInstallation();
  CApplicationWaitCursorInstallation(const CApplicationWaitCursorInstallation&) = delete;
  CApplicationWaitCursorInstallation& operator=(const CApplicationWaitCursorInstallation&) = delete;

 private:
  CApplicationWaitCursor display_;
  CWaitCursorDisplay* previous_;
};
