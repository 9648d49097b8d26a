#pragma once
// The record batch maker: divides a pool of sized records into sets whose
// total size fits a maximum, taking for each set the best-filling subset it
// finds. A record is a CSize: cx its identifier, cy its size.
//
// A set is searched over every subset size k from 1 to the pool's size; a
// candidate qualifies when its total lies in 1..maximum and replaces the best
// so far when its total is greater, or equal with more records (the first
// found among equals). Candidates of size k: every single record (k = 1),
// every pair (k = 2), and for k >= 3 every first record a, every position
// b >= a, the k - 2 records after b and one record c after that run. A
// running total above the maximum ends the test of a candidate.
//
// When no subset qualifies (a record larger than the maximum, or of size 0)
// no set list is made; with report failure set, the notifier is told "an
// optimal subset was NOT found".

#include <memory>

#include "mfc/Geometry.h"
#include "mfc/MfcTypes.h"
#include "mfc/PtrArray.h"
#include "containers/SmartPtrArray.h"
#include "containers/SmartPtrList.h"

// Copies of the records of one set.
class CRecordSet : public CSmartPtrArray<CSize> {
 public:
  explicit CRecordSet(int growBy = 0) : CSmartPtrArray<CSize>(true, growBy) {}
  ~CRecordSet() override = default;
};

// The sets made from one pool, with the range they were made for.
class CRecordSetList : public CSmartPtrList<CRecordSet> {
 public:
  explicit CRecordSetList(CSize range) : CSmartPtrList<CRecordSet>(true), m_range(range) {}
  ~CRecordSetList() override = default;

  CSize GetRange() const { return m_range; }
  void SetRange(CSize range) { m_range = range; }
  // The number of records in all the sets.
  int GetRecordCount() const;

 private:
  CSize m_range;
};

// An owning list of records.
class CRecordList : public CSmartPtrList<CSize> {
 public:
  CRecordList() : CSmartPtrList<CSize>(true) {}
  ~CRecordList() override = default;
};

class CRecordBatchMaker {
 public:
  // range.cx is handed to the result list; range.cy is the largest total
  // size of one set.
  CRecordBatchMaker(CSize range, bool reportFailure);
  virtual ~CRecordBatchMaker() = default;

  CSize GetRange() const { return m_range; }
  void SetRange(CSize range) { m_range = range; }

  // The sets of the records (copied, in input order); null for an empty
  // input or when some record cannot be placed.
  std::unique_ptr<CRecordSetList> MakeSets(const CPtrArray<CSize>& records) const;

 private:
  CSize m_range;
  bool m_bReportFailure;
};
