// The client database's hand-over of its old foot file to the converter.

#include <memory>

#include "recorddb/ClientDatabase.h"
#include "recorddb/ClientRecordFiles.h"
#include "recorddb/DatabaseImpl.h"
#include "recorddb/FootConverter.h"

bool CClientDatabase::CheckForUpdates(CFootConverter& converter) {
  // A database whose files did not open, or whose bufferer failed its test,
  // must not be given feet.
  if (error_ != 0) return false;
  auto oldFootFile = std::make_unique<CFootRecordFile>(folder_.c_str(), fileSetName_.c_str());
  if (!oldFootFile->IsCreated()) return false;
  converter.Setup(db_.get(), bufferer_.get(), customerFile_.get(), footDateFile_.get(), componentFile_.get(),
                  oldFootFile.release());
  return true;
}
