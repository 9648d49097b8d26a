#pragma once
// The messages the shell shows: a text and a caption with the style of the
// system's message box (64 information, 16 error, 36 Yes/No question); the
// answer is the button pressed (1 OK, 6 Yes, 7 No). Without an owner the main
// window owns the box.
//
// Tests answer the messages instead of a window: while an answerer is
// installed, every message goes to it and its answer is the result.

#include <QWidget>
#include <functional>

#include "mfc/MfcTypes.h"

struct ShellMessage {
  CString text;
  CString caption;
  unsigned style = 0;
};

int ShowShellMessage(QWidget* owner, const CString& text, const CString& caption, unsigned style);

class CScopedShellMessageAnswerer {
 public:
  explicit CScopedShellMessageAnswerer(std::function<int(const ShellMessage&)> answerer);
  ~CScopedShellMessageAnswerer();
  CScopedShellMessageAnswerer(const CScopedShellMessageAnswerer&) = delete;
  CScopedShellMessageAnswerer& operator=(const CScopedShellMessageAnswerer&) = delete;

 private:
  std::function<int(const ShellMessage&)> previous_;
};
