#pragma once
// A foot item: one scanned foot with a private copy of its customer, the unit
// in which feet travel from the record search into the batch, and the
// owning list of items.
//
// Ownership: an item owns its two records and deletes them with itself,
// the foot first, then the customer. So every owner (the owning item list,
// a tile) frees an item and its records by deleting the item; a list whose
// owning flag is cleared only forgets its items.
//
// The item keeps the orthotic type the foot had when the item was made
// (-1 without a foot); a tile may write another type into the foot and
// restores this one through SetFootOrthoType(kRestoreOrthoType).

#include <cstdint>
#include <memory>

#include "containers/SmartPtrList.h"

class CCustomer;
class CFoot;
class CClientFootReportEx;
struct LABEL_STRUCT;

class CFootCustomerStruct {
 public:
  // The type that restores the stored orthotic type (0xFFFF as a 16-bit value).
  static constexpr short kRestoreOrthoType = -1;
  // The identifier, names and the thickness of placeholder records.
  static constexpr const char* kPlaceholderText = "--------";
  static constexpr short kPlaceholderThickness = 20;

  // Takes both records over; either may be null. The stored orthotic type
  // is the foot's, or -1 without a foot.
  CFootCustomerStruct(CCustomer* customer, CFoot* foot);
  ~CFootCustomerStruct();
  CFootCustomerStruct(const CFootCustomerStruct&) = delete;
  CFootCustomerStruct& operator=(const CFootCustomerStruct&) = delete;

  CFoot* GetFoot() const { return m_pFoot.get(); }
  CCustomer* GetCustomer() const { return m_pCustomer.get(); }
  short GetOType() const { return m_nOType; }

  // Replaces both records by placeholders: a customer with first name, last
  // name and identifier "--------", sex 2, the shoe size and thickness 20;
  // a foot of that size and side, sex 0, date 0, the orthotic type,
  // thickness 20, identifier "--------" and every pin height 0. The stored
  // orthotic type stays.
  void MakePlaceholder(short side, short oType, short size);
  // False without a foot or when the foot already has the type. The type
  // kRestoreOrthoType writes the stored type back (unless that is itself
  // -1); any other type is written into the foot.
  bool SetFootOrthoType(short oType);
  // A new label record of the customer's texts and the foot's thickness,
  // side, sex, size and date, shipped at shipTime; null without both records.
  std::unique_ptr<LABEL_STRUCT> CreateLabel(int32_t shipTime) const;
  // The same, shipped now.
  std::unique_ptr<LABEL_STRUCT> CreateLabel() const;
  // A new extended client-foot report of the item; null without both records.
  std::unique_ptr<CClientFootReportEx> CreateFootReport() const;

 private:
  std::unique_ptr<CFoot> m_pFoot;
  std::unique_ptr<CCustomer> m_pCustomer;
  short m_nOType;
};

// An owning list of foot items: flushing it while it owns its items deletes
// each item with its foot and customer.
using CSmartFootCustomerStructList = CSmartPtrList<CFootCustomerStruct>;
