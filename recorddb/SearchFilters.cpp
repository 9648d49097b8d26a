/*
 * Fetches the feet matching a search, then thins the list to the latest ones.
 */
#include "recorddb/SearchFilters.h"

#include "recorddb/ClientDatabase.h"
#include "recorddb/Foot.h"
#include "recorddb/SmartByteRecordList.h"

short CSearchLatestLeftRightFilter::RetrieveMatchingRecords(CSearchType& search, CClientDatabase& db,
                                                            CSmartByteRecordList& list) {
  db.RetrieveMatchingFeet(search, list);
  if (which_ == -1) {
    // side_ is still its default 0 here, so the latest foot of side 0 comes first.
    Filter(list);
  } else {
    Filter(list, which_);
  }
  return 0;
}
