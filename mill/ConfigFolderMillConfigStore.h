#pragma once
// The mill configuration kept in the "MillConf" file of a configuration
// folder (by default the mill's own data folder). A program installs one with
// SetDefaultMillConfigStore so that new hardware models load and save there.

#include "mfc/MfcTypes.h"
#include "mill/MillConfigStore.h"

namespace tornvik {

class CConfigFolderMillConfigStore : public CMillConfigStore {
 public:
  explicit CConfigFolderMillConfigStore(const char* folder = kMillConfigFolder);

  // False when the folder has no readable mill configuration.
  bool Load(MillConfigValues& values) override;
  // Rewrites the file's configuration with these values; the stored fields
  // the values do not cover keep what the file held.
  bool Save(const MillConfigValues& values) override;

 private:
  CString folder_;
};

}  // namespace tornvik
