#pragma once
// The windowless helpers of the workstation's user interface in one include:
// paths, texts and rounding, the site prefix of a record identifier and the
// socket start-up record.

#include "engine/SitePrefixTable.h"  // GetSitePrefix
#include "netclient/SocketStartup.h"
#include "workstation/services/PathHelpers.h"
#include "workstation/services/TextHelpers.h"

// The process-wide start-up record of the socket layer (fixed values: POSIX
// sockets need no start-up).
const corvane::SocketStartupRecord* GetSocketStartupData();
