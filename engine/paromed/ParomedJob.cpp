/*
 * Computes a block of text matrices for each sheet a run visits and holds it in m_pending until
 * the run is complete. BeginRun empties the list, ProcessSheet adds one entry per finished sheet,
 * and CommitRun replaces the sheets' own blocks with the results. The sheets are borrowed, so they
 * must outlive the run.
 */
#include "engine/paromed/ParomedJob.h"

#include "engine/FootCustomerStruct.h"
#include "engine/batch/PackedSheet.h"
#include "engine/batch/RectTile.h"
#include "engine/paromed/FootBuilderEx.h"
#include "recorddb/Customer.h"
#include "recorddb/Foot.h"

// Stopped here rather than left to a base destructor, while m_pending and this class's overrides
// still exist for the worker.
CBatchSheetParomedProcessor::~CBatchSheetParomedProcessor() { StopAndJoin(); }

void CBatchSheetParomedProcessor::BeginRun() { m_pending.clear(); }

void CBatchSheetParomedProcessor::ProcessSheet() {
  CBasePackedSheet* sheet = GetCurrentSheet();
  if (sheet == nullptr || sheet->IsEmpty()) return;

  auto matrices = std::make_unique<CBlockTextArray>(CBasePackedSheet::kContourBlockBytes,
                                                    CBasePackedSheet::kBlockLinesGrowBy);
  const CRectTilesList& tiles = sheet->GetTiles();
  int index = 0;
  for (POSITION pos = tiles.HeadPosition(); pos != nullptr; ++index) {
    CBaseRectTile* tile = tiles.RetrieveNext(pos);
    SetProgressIndex(index);
    auto* rectTile = dynamic_cast<CRectTile*>(tile);
    CFootCustomerStruct* item = rectTile != nullptr ? rectTile->GetFootCustomer(false) : nullptr;
    CFoot* foot = rectTile != nullptr ? rectTile->GetFoot() : nullptr;
    CCustomer* customer = item != nullptr ? item->GetCustomer() : nullptr;
    if (foot != nullptr && customer != nullptr) {
      CFootBuilderEx builder(*foot);
      builder.WriteParomedMatrixFile(*customer, CFootBuilderEx::kJobResolution, *matrices);
    }
    // Returning before the entry is added drops the matrices of the half-done sheet with their
    // unique_ptr.
    if (IsCancelled()) return;
  }
  m_pending.emplace_back(sheet, std::move(matrices));
}

void CBatchSheetParomedProcessor::CommitRun() {
  for (auto& [sheet, matrices] : m_pending) {
    // The old program must go first, since the matrices are appended to the contour block.
    sheet->ResetBlocks(true);
    sheet->ClearFileNames();
    sheet->GetContourBlockAsWritten().AppendAll(*matrices);
    sheet->SetPIMState(CBasePackedSheet::PIM_PAROMED);
    sheet->SetProgramComplete(true);
  }
  m_pending.clear();
}
