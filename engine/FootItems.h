#pragma once
// Foot items: one scanned foot with its customer, the unit in which chosen
// feet go from the record search to the batch, where every tile owns one.
//
// An item holds its two records by pointer and never frees them itself:
// whoever owns an item deletes its foot and its customer, then the item. The
// owning list CSmartFootCustomerStructList does exactly that for every item
// it destroys (foot first, then customer, then the item); with its owning
// flag cleared it only lets go of them.

#include "containers/SmartPtrList.h"

class CClientFootReportEx;
class CCustomer;
class CFoot;

struct CFootCustomerStruct {
  // Takes both records over; the orthotic type is the foot's, -1 without a foot.
  CFootCustomerStruct(CCustomer* customerRecord, CFoot* footRecord);

  // A new extended report (the caller owns it) of the customer's names,
  // identifier, covering, density and style and the foot's size, side, sex,
  // date, remote number, comment and thickness; null when the item lacks its
  // foot or its customer.
  CClientFootReportEx* CreateFootReport() const;

  CFoot* foot;
  CCustomer* customer;
  // The foot's orthotic type when the item was made.
  short OType;
};

template <>
struct CSmartPtrDestroy<CFootCustomerStruct> {
  static void Destroy(CFootCustomerStruct* item);
};

class CSmartFootCustomerStructList : public CSmartPtrList<CFootCustomerStruct> {
 public:
  explicit CSmartFootCustomerStructList(bool deleteFlag = true) : CSmartPtrList<CFootCustomerStruct>(deleteFlag) {}
  ~CSmartFootCustomerStructList() override = default;
};
