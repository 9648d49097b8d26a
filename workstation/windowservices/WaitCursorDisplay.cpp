/*
 * Shows and hides the wait cursor through Qt's override cursor, and registers that display for the
 * lifetime of an installation object.
 */
#include "workstation/windowservices/WaitCursorDisplay.h"

#include <QCursor>
#include <QGuiApplication>

void CApplicationWaitCursor::Show() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

void CApplicationWaitCursor::Hide() { QGuiApplication::restoreOverrideCursor(); }

CApplicationWaitCursorInstallation::CApplicationWaitCursorInstallation()
    : previous_(CWaitCursorDisplay::Install(&display_)) {}

CApplicationWaitCursorInstallation::~CApplicationWaitCursorInstallation() {
  // Restores the earlier display only while this one is still installed, so a display installed
  // later is not displaced.
  if (CWaitCursorDisplay::Installed() == &display_) CWaitCursorDisplay::Install(previous_);
}
