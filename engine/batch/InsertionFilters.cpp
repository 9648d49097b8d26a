/*
 * Passes batch items through unchanged or gives their feet the orthotic type found for their sex
 * and identifier; the list form runs the single-item form on each entry.
 */
#include "engine/batch/InsertionFilters.h"

#include "engine/SitePrefixTable.h"
#include "recorddb/Foot.h"

CBatchInsertionFilter::~CBatchInsertionFilter() = default;

CBatchInsertionNullFilter::~CBatchInsertionNullFilter() = default;

void CBatchInsertionNullFilter::FilterItems(CSmartFootCustomerStructList&) {}

void CBatchInsertionNullFilter::FilterItem(CFootCustomerStruct&) {}

CBatchInsertionVelkuFilter::~CBatchInsertionVelkuFilter() = default;

void CBatchInsertionVelkuFilter::FilterItems(CSmartFootCustomerStructList& items) {
  for (POSITION pos = items.HeadPosition(); pos != nullptr;) FilterItem(*items.RetrieveNext(pos));
}

void CBatchInsertionVelkuFilter::FilterItem(CFootCustomerStruct& item) {
  CFoot* foot = item.GetFoot();
  if (foot == nullptr) return;
  const CString id = foot->GetIDString();
  const short type = CSitePrefixTable::GetReference().GetOrthoTypeForRecord(foot->GetSex(), id.c_str());
  // A negative answer leaves the foot's existing type in place.
  if (type >= 0) foot->SetOType(type);
}
