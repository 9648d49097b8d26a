// The sheet G-code job (see SheetGCodeJob.h).

#include "engine/jobs/SheetGCodeJob.h"

#include <vector>

#include "engine/CNCConfig.h"
#include "engine/batch/PackedSheet.h"
#include "engine/batch/RectTile.h"
#include "engine/jobs/JobTexts.h"
#include "engine/jobs/ProgramRenumbering.h"
#include "engine/toolpath/Contour.h"
#include "engine/toolpath/CutOrientationEx.h"
#include "engine/toolpath/VirtualMill.h"
#include "mfc/StringFormat.h"
#include "mill/Mill.h"
#include "morvell/FootBuilder.h"
#include "recorddb/Foot.h"

namespace {

// GCODESGENERATED.
constexpr short kContourOnly = 1;
constexpr short kTrimOnly = 2;
constexpr short kMerged = 3;
// PASS_DIRECTION.
constexpr short kMedialLateral = 1;
constexpr short kCombined = 2;
// The outline expansion of an alternate orthotic, tenths.
constexpr double kAltOrthoExpansion = 120.0;

const char* SideText(const CFootBuilder& foot) { return foot.GetLeftRight() == 0 ? jobtext::kLeft : jobtext::kRight; }

}  // namespace

CBatchSheetGCodeProcessor::CBatchSheetGCodeProcessor() = default;

CBatchSheetGCodeProcessor::CBatchSheetGCodeProcessor(std::unique_ptr<CGCodePostProcessor> postProcessor)
    : m_pPostProcessor(std::move(postProcessor)) {}

CBatchSheetGCodeProcessor::~CBatchSheetGCodeProcessor() { StopAndJoin(); }

void CBatchSheetGCodeProcessor::SetPostProcessor(std::unique_ptr<CGCodePostProcessor> postProcessor) {
  m_pPostProcessor = std::move(postProcessor);
}

void CBatchSheetGCodeProcessor::RestoreFeeds(CGCodeWriterValues& values) const {
  values.slowFeed = m_fSlowFeed;
  values.currentFeed = m_fSlowFeed;
  values.fastFeed = m_fFastFeed;
}

void CBatchSheetGCodeProcessor::BeginRun() { m_pending.clear(); }

void CBatchSheetGCodeProcessor::CommitRun() {
  for (SheetPrograms& programs : m_pending) {
    CBasePackedSheet& sheet = *programs.sheet;
    sheet.ResetBlocks(true);
    sheet.ClearFileNames();
    sheet.GetContourBlock().AppendAll(*programs.contour);
    sheet.GetTrimBlock().AppendAll(*programs.trim);
    sheet.SetProgramComplete(true);
  }
  m_pending.clear();
}

void CBatchSheetGCodeProcessor::ProcessSheet() {
  CBasePackedSheet* sheet = GetCurrentSheet();
  if (sheet == nullptr || sheet->IsEmpty()) return;
  CMill* mill = GetVirtualMill();
  CString error;
  if (!ConfigureVirtualMill(mill, error)) {
    Fail(error);
    return;
  }

  // From the sheet's top edge down; the list only names the sheet's tiles.
  CRectTilesList ordered(false);
  ordered.AddAllSortedByTop(sheet->GetTiles());

  auto contour = std::make_unique<CBlockTextArray>(CBasePackedSheet::kContourBlockBytes,
                                                   CBasePackedSheet::kBlockLinesGrowBy);
  auto trim = std::make_unique<CBlockTextArray>(CBasePackedSheet::kTrimBlockBytes, CBasePackedSheet::kBlockLinesGrowBy);
  CGCodeWriterValues values;
  m_pWriter->CopyValues(values);
  CopyFeeds(values);

  const short mode = CCNCConfig::GetReference().GetGCodesGenerated();
  const bool writeContour = mode != kTrimOnly;
  const bool writeTrim = mode != kContourOnly;
  GCodeLineNumber contourLine = 0;
  GCodeLineNumber trimLine = 0;
  if (writeContour) m_pWriter->WriteProgramHeader(*contour, contourLine, values);
  if (writeTrim) {
    if (mode == kMerged) {
      m_pWriter->WriteComment(*trim, trimLine, jobtext::kStartingTrimRun);
    } else {
      m_pWriter->WriteProgramHeader(*trim, trimLine, values);
    }
  }

  int index = 0;
  for (POSITION pos = ordered.HeadPosition(); pos != nullptr; ++index) {
    CBaseRectTile* item = ordered.RetrieveNext(pos);
    SetProgressIndex(index);
    auto* tile = dynamic_cast<CRectTile*>(item);
    if (tile == nullptr) continue;
    CFootBuilder* builder = tile->IsSkip() ? nullptr : PrepareFoot(*mill, *tile);
    if (builder != nullptr) {
      PlaceItem(values, *tile, *builder);
      if (writeContour) ContourTile(*mill, *contour, values, contourLine, *tile, *builder);
      if (writeTrim) TrimItem(*builder, *trim, values, trimLine, *tile);
    }
    RestoreFeeds(values);
    mill->SetFootBuilder(nullptr);
    if (IsCancelled() || HasFailed()) return;
  }

  if (mode == kMerged) {
    AppendRenumbered(*contour, *trim, contourLine);
    trim->Rewind();
  }
  m_pending.push_back({sheet, std::move(contour), std::move(trim)});
}

CFootBuilder* CBatchSheetGCodeProcessor::PrepareFoot(CMill& mill, CRectTile& tile) {
  CFoot* foot = tile.GetFoot();
  if (foot == nullptr) {
    Fail(mfc::FormatString(jobtext::kTileWithoutFoot, tile.GetListText().c_str()));
    return nullptr;
  }
  auto* builder = new CFootBuilder(*foot, false);
  mill.SetFootBuilder(builder);  // the mill owns it from now on
  mill.SetMinThickness(builder->GetThickness());
  return builder;
}

void CBatchSheetGCodeProcessor::PlaceItem(CGCodeWriterValues& values, const CRectTile& tile,
                                          const CFootBuilder& builder) const {
  const CPoint centre = tile.GetCenter();
  const int heelGap = (tile.GetHeight() - tile.GetFootprintHeight()) / 2 +
                      CRectTile::ComputeMargins(CCNCConfig::GetReference(), tile.IsPositive()).baseHeight / 2;
  const int originY = centre.y + heelGap + builder.GetNegativeExtent();
  values.xOffset = static_cast<float>(centre.x) / values.unitsPerMM + values.xZero;
  values.yOffset = static_cast<float>(originY) / values.unitsPerMM + values.yZero;
}

void CBatchSheetGCodeProcessor::ContourTile(CMill& mill, CBlockTextArray& block, CGCodeWriterValues& values,
                                            GCodeLineNumber& line, CRectTile& tile, CFootBuilder& builder) {
  RestoreFeeds(values);
  const CCNCConfig& config = CCNCConfig::GetReference();
  m_pWriter->WriteComment(block, line,
                          mfc::FormatString(jobtext::kContourPathComment, tile.GetFoot()->GetIDString().c_str(),
                                            SideText(builder))
                              .c_str());

  const auto top = static_cast<unsigned short>(config.GetSheetTopTenthsMM());
  if (tile.IsPositive()) {
    mill.SetCutOrientation(new CPositiveCutEx(config.GetCutHeadRadiusTenthsMM()));
  } else if (tile.IsClipped()) {
    mill.SetCutOrientation(new CNegativeCutClippedEx(top, tile.GetClipFraction(), 0.0));
  } else {
    mill.SetCutOrientation(new CNegativeCutEx(top, tile.IsAltOrtho() ? kAltOrthoExpansion : 0.0));
  }

  std::vector<std::unique_ptr<CContour>> contours;
  const short direction = config.GetPassDirection();
  if (direction == kMedialLateral) {
    contours.push_back(std::make_unique<CSideToSideContour>(&mill, false));
  } else if (direction == kCombined) {
    contours.push_back(std::make_unique<CBackAndForthContour>(&mill));
    contours.push_back(std::make_unique<CSideToSideContour>(&mill, false));
  } else {
    contours.push_back(std::make_unique<CBackAndForthContour>(&mill));
  }
  for (const auto& contour : contours) {
    contour->SetStepSpacing(config.GetStepSpacingTenthsMM());
    contour->WriteGCode(block, *m_pWriter, values, line);
  }
}

void CBatchSheetGCodeProcessor::TrimItem(CFootBuilder& builder, CBlockTextArray& block, CGCodeWriterValues& values,
                                         GCodeLineNumber& line, CRectTile& tile) {
  values.currentFeed = m_fSlowFeed;
  m_pWriter->WriteComment(
      block, line,
      mfc::FormatString(jobtext::kTrimPathComment, tile.GetFoot()->GetIDString().c_str(), SideText(builder)).c_str());
  TrimTile(block, values, line, builder, tile);
}
