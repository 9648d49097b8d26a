/*
 * Reads the folder's installation file and leaves the search for the password to
 * ParseInstallationPassword; a failed read gives an empty password.
 */
#include "configdb/InstallationSettings.h"

#include "kabrin/SettingsTextFile.h"

namespace configdb {

CString ReadInstallationPassword(const CString& folder) {
  CString text;
  if (kabrin::ReadSettingsTextFile(folder + kInstallationFileName, text) != kabrin::SettingsTextRead::kRead) {
    return CString();
  }
  return ParseInstallationPassword(text);
}

}  // namespace configdb
