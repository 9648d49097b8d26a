#pragma once
// Insertion filters: every item that enters the batch passes the
// controller's filter first. The null filter, which changes nothing, is the
// one this system uses; the site filter writes the orthotic type of the
// record's site into each foot.

#include "engine/FootCustomerStruct.h"

class CBatchInsertionFilter {
 public:
  virtual ~CBatchInsertionFilter();
  virtual void FilterItems(CSmartFootCustomerStructList& items) = 0;
  virtual void FilterItem(CFootCustomerStruct& item) = 0;

 protected:
  CBatchInsertionFilter() = default;
  CBatchInsertionFilter(const CBatchInsertionFilter&) = default;
  CBatchInsertionFilter& operator=(const CBatchInsertionFilter&) = default;
};

class CBatchInsertionNullFilter : public CBatchInsertionFilter {
 public:
  ~CBatchInsertionNullFilter() override;
  void FilterItems(CSmartFootCustomerStructList& items) override;
  void FilterItem(CFootCustomerStruct& item) override;
};

// For an item with a foot: the site-prefix table's orthotic type for the
// foot's sex and identifier, written into the foot when it is not negative.
class CBatchInsertionVelkuFilter : public CBatchInsertionFilter {
 public:
  ~CBatchInsertionVelkuFilter() override;
  // Every item in order.
  void FilterItems(CSmartFootCustomerStructList& items) override;
  void FilterItem(CFootCustomerStruct& item) override;
};
