#pragma once
// Folders that hold settings or credentials are readable by their owner only.

#include "mfc/MfcTypes.h"

namespace configdb {

// Creates every missing folder of the path with owner-only rights (0700);
// folders that exist keep theirs. True when the folder exists afterwards.
bool CreateOwnerOnlyFolder(const CString& folder);

// For record-file constructors: creates the folder owner-only when asked,
// before the record file would create it, and hands the folder on.
inline const char* OwnerOnlyFolderFor(const char* folder, bool createFolder) {
  if (createFolder) CreateOwnerOnlyFolder(folder);
  return folder;
}

}  // namespace configdb
