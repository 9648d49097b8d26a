/*
 * Moves the mill's values between the caller and the record in a configuration folder. Both calls
 * open the database anew, so the object keeps nothing but the folder name. Loading copies the
 * shared fields out; saving reads the record first, lays those fields over it and writes it back.
 */
#include "mill/ConfigFolderMillConfigStore.h"

#include <algorithm>

#include "configdb/ConfigDatabase.h"
#include "configdb/MillConfRecord.h"

namespace tornvik {

namespace {

// The fields both forms share, copied in either direction.
template <class From, class To>
void CopyShared(const From& from, To& to) {
  to.SerialNumber = from.SerialNumber;
  to.ModelNumber = from.ModelNumber;
  // Arrays are copied by the source's length, so the target must be at least as long in either
  // direction.
  std::copy(std::begin(from.Origin1), std::end(from.Origin1), std::begin(to.Origin1));
  std::copy(std::begin(from.Origin2), std::end(from.Origin2), std::begin(to.Origin2));
  to.CalPlateThickness = from.CalPlateThickness;
  std::copy(std::begin(from.CalPlane), std::end(from.CalPlane), std::begin(to.CalPlane));
  std::copy(std::begin(from.LoadCurve), std::end(from.LoadCurve), std::begin(to.LoadCurve));
  to.XDelay = from.XDelay;
  to.YDelay = from.YDelay;
  to.ZDelay = from.ZDelay;
  to.PerimeterStepSlice = from.PerimeterStepSlice;
}

}  // namespace

CConfigFolderMillConfigStore::CConfigFolderMillConfigStore(const char* folder) : folder_(folder == nullptr ? "" : folder) {}

bool CConfigFolderMillConfigStore::Load(MillConfigValues& values) {
  CConfigDatabase db(folder_.c_str());
  CMillConfRecord record;
  // A failed read returns before the copy and leaves the caller's values as they were.
  if (db.RetrieveRecord(record) != 0) return false;
  db_MillConfiguration stored;
  record.GetData(&stored);
  CopyShared(stored, values);
  return true;
}

bool CConfigFolderMillConfigStore::Save(const MillConfigValues& values) {
  CConfigDatabase db(folder_.c_str());
  CMillConfRecord record;
  db_MillConfiguration stored;
  // When no record can be read, the fields not copied below keep what a fresh db_MillConfiguration
  // holds.
  if (db.RetrieveRecord(record) == 0) record.GetData(&stored);
  CopyShared(values, stored);
  CMillConfRecord updated(stored);
  return db.InsertRecord(updated) == 0;
}

}  // namespace tornvik
