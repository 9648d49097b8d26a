/*
 * Makes the batch's layout and insertion filter on demand and hands them to the caller to own. The
 * settings are read again for each layout, so no choice is cached here.
 */
#include "engine/batch/ProductVariant.h"

#include "engine/CNCConfig.h"
#include "engine/batch/FixedPositionBatchedSheets.h"
#include "engine/batch/InsertionFilters.h"
#include "engine/batch/PackedBatchedSheets.h"

std::unique_ptr<CBaseBatchedSheets> CProductVariant::CreateBatchedSheets() const {
  const CCNCConfig& config = CCNCConfig::GetReference();
  const int32_t width = config.GetSheetWidthTenthsMM();
  const int32_t length = config.GetSheetLengthTenthsMM();
  // Any nonzero type, negative ones included, selects the fixed rows; the pairs per row and the
  // row length are passed to that layout alone.
  if (config.GetBatchType() != 0) {
    return std::make_unique<CFixedPositionBatchedSheets>(width, length, config.GetPairsPerRow(),
                                                         config.GetRowLength());
  }
  return std::make_unique<CPackedBatchedSheets>(width, length);
}

std::unique_ptr<CBatchInsertionFilter> CProductVariant::CreateInsertionFilter() const {
  return std::make_unique<CBatchInsertionNullFilter>();
}

bool CProductVariant::UsesLocalDatabase() const { return CCNCConfig::GetReference().GetUseLocalDatabase(); }
