#pragma once
// The text-matrix job: for every tile of a sheet, in the sheet's list order,
// the foot's text matrix (CFootBuilderEx, one cell a millimetre) in place of
// G-code. Skip tiles of fixed layouts are written like any other tile, from
// their placeholder records.
//
// The matrices of a run are kept aside and handed to the sheets only when
// the run completes: each sheet's contour block then holds its matrices,
// its file names are empty, its blocks are marked as matrices (PIM state 1)
// and its program as complete. A cancelled or failed run leaves every sheet
// (blocks, file names, state) as it was.
//
// CMultiSheetParomedTask runs the job over every sheet of a borrowed array.

#include <memory>
#include <utility>
#include <vector>

#include "engine/batch/BatchProcess.h"
#include "engine/batch/MultiBatchSheetTask.h"
#include "engine/nctext/BlockTextArray.h"

class CBatchSheetParomedProcessor : public CBatchProcess {
 public:
  CBatchSheetParomedProcessor() = default;
  ~CBatchSheetParomedProcessor() override;

  // The matrices of the current sheet's tiles, kept for the end of the run.
  void ProcessSheet() override;

 protected:
  void BeginRun() override;
  void CommitRun() override;

 private:
  // Sheets of this run (borrowed) and their matrices, in processing order.
  std::vector<std::pair<CBasePackedSheet*, std::unique_ptr<CBlockTextArray>>> m_pending;
};

class CMultiSheetParomedTask : public CMultiBatchSheetTaskTempl<CBatchSheetParomedProcessor> {
 public:
  explicit CMultiSheetParomedTask(CBasePackedSheetArray* sheets)
      : CMultiBatchSheetTaskTempl<CBatchSheetParomedProcessor>(sheets) {}
};
