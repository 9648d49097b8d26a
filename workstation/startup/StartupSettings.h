#pragma once
// The settings part of the workstation's start-up, run once, in this order,
// before any window exists:
//
//  ApplyCommandLine
//   1. the start folder gets its separator and becomes the application
//      settings' start-up directory and the CNC configuration's folder; the
//      CNC configuration loads there (its first use) and its boundary-map
//      folder becomes that folder; a boundarymap= folder replaces it;
//   2. the application settings load with the workstation's string encoder
//      (they own it), client/server mode 1;
//   3. a log= value equal (exactly) to the stored administrator logon logs the
//      administrator on; any other value changes nothing and says nothing;
//   4. localdb sets the CNC configuration's local-database flag for this run
//      (not saved); without it the stored flag stays.
//  SetupBoundaryMapFolder
//   the boundary-map folder when it exists, else the default configuration
//   folder (for this check only), goes to the scale-factor table; when
//   neither exists, nothing does and the message to show comes back.

#include "mfc/MfcTypes.h"
#include "workstation/startup/CmdLine.h"

void ApplyCommandLine(const CCmdLine& cmdLine);

// True when a folder was handed to the scale-factor table; otherwise false
// with the message ("Directory '%s' does not exist" with the default folder;
// caption "Boundary Maps").
bool SetupBoundaryMapFolder(CString& missingMessage);
