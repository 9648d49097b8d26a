// The settings part of the workstation's start-up.

#include "workstation/startup/StartupSettings.h"

#include "configdb/ApplicationSettings.h"
#include "engine/CNCConfig.h"
#include "kabrin/FileHelpers.h"
#include "mfc/StringFormat.h"
#include "morvell/DefaultInsoleDatabase.h"
#include "morvell/ScaleFactorTable.h"
#include "workstation/scramblers/BitEncoder.h"
#include "workstation/services/PathHelpers.h"
#include "workstation/startup/StartupTexts.h"

void ApplyCommandLine(const CCmdLine& cmdLine) {
  CString startFolder = cmdLine.m_sStartFolder;
  if (!startFolder.empty()) {
    AppendBackslash(startFolder);
    // The start folder goes in before the first GetReference call below, because the settings and
    // the CNC configuration load on first use and read from the folder set by then.
    CApplicationSettings::SetStartupDirectory(startFolder.c_str());
    CCNCConfig::SetConfigFolder(startFolder.c_str());
    CCNCConfig::GetReference().SetBMFolder(startFolder.c_str());
  }
  if (!cmdLine.m_sBoundaryMapFolder.empty()) CCNCConfig::GetReference().SetBMFolder(cmdLine.m_sBoundaryMapFolder.c_str());

  CApplicationSettings& settings = CApplicationSettings::GetReference();
  settings.InstallVS(new CBitEncoderVirtualStr);
  settings.SetIsClientServer(1);
  // An empty logon, given or stored, matches nothing.
  if (settings.MatchesAdminLogon(cmdLine.m_sLogValue)) {
    settings.SetAdminLoggedOn(true);
  }
  if (cmdLine.m_bUseLocalDb) CCNCConfig::GetReference().SetUseLocalDatabase(true);
}

bool SetupBoundaryMapFolder(CString& missingMessage) {
  CString folder = CCNCConfig::GetReference().GetBMFolder();
  if (VerifyPath(folder.c_str()) == 0) folder = CCmdLine::kDefaultStartFolder;
  // Checks whichever folder was chosen above, so this fails only when the default is missing too,
  // which is why the message names the default folder.
  if (VerifyPath(folder.c_str()) == 0) {
    missingMessage = mfc::FormatString(startup::kTextDirectoryDoesNotExist, CCmdLine::kDefaultStartFolder);
    return false;
  }
  // The database is put in place before the scale-factor table is pointed at the folder.
  InstallDefaultInsoleDatabase(folder.c_str());
  CScaleFactorTable::GetRef().SetDatabaseDirectory(folder.c_str());
  return true;
}
