#pragma once
// An owning list of records: while its delete flag is set, destroying the
// list destroys its records.

#include "containers/SmartPtrList.h"
#include "recorddb/DataRecord.h"

class CSmartDataRecordList : public CSmartPtrList<CDataRecord> {
 public:
  explicit CSmartDataRecordList(bool deleteFlag) : CSmartPtrList<CDataRecord>(deleteFlag) {}
  ~CSmartDataRecordList() override;
};

inline CSmartDataRecordList::~CSmartDataRecordList() = default;
