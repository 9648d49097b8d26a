#pragma once
// Filters that keep only the latest feet of a customer's foot list.

#include "recorddb/ClientSearches.h"

class CFoot;

// Keeps, of a list of feet, the latest foot of one side (or of each side).
// The latest is the one with the greatest date; among equal dates the first
// in the list stays. Every foot not kept is deleted.
template <class TList, class TFoot>
class FilterLatestFeetTempl {
 public:
  explicit FilterLatestFeetTempl(short side = 0) : side_(side) {}
  virtual ~FilterLatestFeetTempl() = default;

 protected:
  // The latest foot whose side is side_, followed by the latest of any other
  // side, each only when there was one.
  void Filter(TList& list) { Keep(list, [this](short which) { return which == side_; }, true); }
  // Only the latest foot whose side is which.
  void Filter(TList& list, short which) {
    Keep(list, [which](short side) { return side == which; }, false);
  }

  short side_;

 private:
  template <class Matches>
  static void Keep(TList& list, Matches matches, bool keepOthers) {
    TFoot* latest = nullptr;
    TFoot* latestOther = nullptr;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
      auto* foot = static_cast<TFoot*>(list.GetNext(pos));
      TFoot*& slot = matches(foot->GetWhichFoot()) ? latest : latestOther;
      if (slot == nullptr || foot->GetDate() > slot->GetDate()) slot = foot;
    }
    if (!keepOthers) latestOther = nullptr;
    while (!list.IsEmpty()) {
      auto* foot = static_cast<TFoot*>(list.RemoveHead());
      if (foot != latest && foot != latestOther) delete foot;
    }
    if (latest != nullptr) list.AddTail(latest);
    if (latestOther != nullptr) list.AddTail(latestOther);
  }
};

// The latest left and right feet (which = -1), or the latest foot of one side.
class CSearchLatestLeftRightFilter : public FilterLatestFeetTempl<CSmartByteRecordList, CFoot> {
 public:
  CSearchLatestLeftRightFilter() : CSearchLatestLeftRightFilter(-1) {}
  explicit CSearchLatestLeftRightFilter(short which) : which_(which) {}
  ~CSearchLatestLeftRightFilter() override = default;

  // Reads the feet the search finds into list and filters them; 0.
  virtual short RetrieveMatchingRecords(CSearchType& search, CClientDatabase& db, CSmartByteRecordList& list);

 private:
  short which_;
};
