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
//   4. localdb sets the local-database flag of the loaded CNC configuration;
//      without it the loaded flag stays. The start-up does not store the
//      flag, but the next save of the configuration (an option form's Apply,
//      the network settings) stores it with the rest, and later starts keep
//      it without the switch.
//  SetupBoundaryMapFolder
//   the boundary-map folder when it exists, else the default configuration
//   folder (for this check only), goes to the scale-factor table; when
//   neither exists, nothing does and the message to show comes back. A
//   folder whose insole database is missing or empty first gets the default
//   one (a damaged one is left for the batch to report).

#include "mfc/MfcTypes.h"
#include "workstation/startup/CmdLine.h"

void ApplyCommandLine(const CCmdLine& cmdLine);

// True when a folder was handed to the scale-factor table; otherwise false
// with the message ("Directory '%s' does not exist" with the default folder;
// caption "Boundary Maps").
bool SetupBoundaryMapFolder(CString& missingMessage);
