/*
 * Counts the living guards in one process-wide depth, and lets the outermost one show and hide the
 * cursor on the installed display.
 */
#include "workstation/services/WaitCursor.h"

namespace {

CWaitCursorDisplay* g_display = nullptr;
int g_depth = 0;
CWaitCursorDisplay* g_shownOn = nullptr;

}  // namespace

CWaitCursorDisplay* CWaitCursorDisplay::Install(CWaitCursorDisplay* display) {
  CWaitCursorDisplay* previous = g_display;
  g_display = display;
  return previous;
}

CWaitCursorDisplay* CWaitCursorDisplay::Installed() { return g_display; }

CWaitCursor::CWaitCursor() : shownOn_(nullptr) {
  if (g_depth++ == 0) {
    // Fixed for the whole nest: a display installed later is not shown on until a new outermost
    // guard begins.
    g_shownOn = g_display;
    if (g_shownOn != nullptr) g_shownOn->Show();
  }
  shownOn_ = g_shownOn;
}

CWaitCursor::~CWaitCursor() {
  if (--g_depth == 0) {
    if (shownOn_ != nullptr && shownOn_ == g_display) shownOn_->Hide();
    g_shownOn = nullptr;
  }
}

int CWaitCursor::Depth() { return g_depth; }
