#pragma once
// The mill configuration kept in the "MillConf" file of a configuration
// folder (by default the mill's own data folder). The default store of new
// hardware models is one of these over the mill's data folder.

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
