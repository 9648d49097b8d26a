#pragma once
// The owning containers of byte records: an array of records and a map from
// a customer identifier to the customer with its feet.

#include "containers/SmartPtrArray.h"
#include "containers/SmartStringToPtrMap.h"
#include "recorddb/ParentByteRecord.h"

class CSmartByteRecordArray : public CSmartPtrArray<CByteRecord> {
 public:
  explicit CSmartByteRecordArray(bool deleteFlag = true, int growBy = 0) : CSmartPtrArray(deleteFlag, growBy) {}
};

class CSmartIDToRecordMap : public CSmartStringToPtrMap<CParentByteRecord> {
 public:
  explicit CSmartIDToRecordMap(int blockSize = 10, bool deleteFlag = true)
      : CSmartStringToPtrMap(blockSize, deleteFlag) {}
};
