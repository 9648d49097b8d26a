#pragma once
// The installation settings file "installation.ini" in the configuration
// folder. The installer writes it (owner-only); the program only reads it.
// Text lines of the form Key=Value; blank lines and lines starting with ';'
// or '#' are skipped; the key is matched without regard to case, the value is
// taken exactly as written up to the end of the line.
//
//   DefaultPassword=<at most 16 characters>
//
// The default password is the administrator password and the FTP password of
// a fresh installation. Without the file, the key, or with a value longer than
// 16 characters there is no default password. Only a regular file of at most
// 1 MB is read (kabrin/SettingsTextFile.h); anything else counts as no file.

#include "mfc/MfcTypes.h"

namespace configdb {

inline constexpr const char* kInstallationFileName = "installation.ini";
inline constexpr const char* kDefaultPasswordKey = "DefaultPassword";

// The default password of the installation whose configuration folder is
// given (a folder name ending in a separator); empty when there is none.
CString ReadInstallationPassword(const CString& folder);

// The default password the text of an installation file names; empty when
// there is none.
CString ParseInstallationPassword(const CString& text);

}  // namespace configdb
