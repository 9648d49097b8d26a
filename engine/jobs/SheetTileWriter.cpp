// The programs of one item of a sheet (see SheetTileWriter.h).

#include "engine/jobs/SheetTileWriter.h"

#include <memory>
#include <vector>

#include "engine/CNCConfig.h"
#include "engine/batch/RectTile.h"
#include "engine/jobs/JobTexts.h"
#include "engine/toolpath/Contour.h"
#include "engine/toolpath/CutOrientationEx.h"
#include "mfc/StringFormat.h"
#include "mill/Mill.h"
#include "morvell/FootBuilder.h"
#include "recorddb/Foot.h"

namespace {

// PASS_DIRECTION.
constexpr short kMedialLateral = 1;
// ContourTile compares the configured direction only with these two values. Whatever else is set,
// 0 included, gives the back-and-forth contour alone.
constexpr short kCombined = 2;
// The outline expansion of an alternate orthotic, tenths.
constexpr double kAltOrthoExpansion = 120.0;

const char* SideText(const CFootBuilder& foot) { return foot.GetLeftRight() == 0 ? jobtext::kLeft : jobtext::kRight; }

}  // namespace

// The mill is held by reference and must outlive this writer.
CSheetTileWriter::CSheetTileWriter(CMill& mill, const CGCodeProcessor& job) : m_mill(mill) { CopySetupOf(job); }

// Undoes whatever feed changes an earlier pass left in the working values, since the same values
// are handed on from item to item.
void CSheetTileWriter::RestoreFeeds(CGCodeWriterValues& values) const {
  values.slowFeed = m_fSlowFeed;
  values.currentFeed = m_fSlowFeed;
  values.fastFeed = m_fFastFeed;
}

// The foot is checked before anything is touched, so a refused tile leaves the blocks, the
// counters and the mill unchanged. The foot model then has to be on the mill before ContourTile
// runs, because the contours are computed from that mill.
bool CSheetTileWriter::WriteTile(CRectTile& tile, CGCodeWriterValues& values, CBlockTextArray* contour,
                                 GCodeLineNumber& contourLine, CBlockTextArray* trim, GCodeLineNumber& trimLine,
                                 CString& error) {
  CFoot* foot = tile.GetFoot();
  if (foot == nullptr) {
    error = mfc::FormatString(jobtext::kTileWithoutFoot, tile.GetListText().c_str());
    return false;
  }
  auto* builder = new CFootBuilder(*foot, false);
  m_mill.SetFootBuilder(builder);  // the mill owns it from now on
  m_mill.SetMinThickness(builder->GetThickness());
  // Both programs use these offsets, so the item is placed once, ahead of them and while the foot
  // model is still as constructed.
  PlaceItem(values, tile, *builder);
  if (contour != nullptr) ContourTile(*contour, values, contourLine, tile, *builder);
  if (trim != nullptr) TrimItem(*builder, *trim, values, trimLine, tile);
  // Takes the item's model off the mill so that it is not carried into the next item. The builder
  // pointer must not be used after this.
  m_mill.SetFootBuilder(nullptr);
  return true;
}

// Works in whole tenths and truncates each half on its own: a height gap of 301 and a base margin
// of 75 give 150 + 37 = 187, not 188.
CPoint CSheetTileWriter::ItemOrigin(const CRectTile& tile, const CFootBuilder& builder) {
  const CPoint centre = tile.GetCenter();
  const int heelGap = (tile.GetHeight() - tile.GetFootprintHeight()) / 2 +
                      CRectTile::ComputeMargins(CCNCConfig::GetReference(), tile.IsPositive()).baseHeight / 2;
  return CPoint(centre.x, centre.y + heelGap + builder.GetNegativeExtent());
}

// Turns sheet units into machine units: at 10 units per mm, an origin X of 2000 becomes 200 plus X
// zero.
void CSheetTileWriter::PlaceItem(CGCodeWriterValues& values, const CRectTile& tile,
                                 const CFootBuilder& builder) const {
  const CPoint origin = ItemOrigin(tile, builder);
  values.xOffset = static_cast<float>(origin.x) / values.unitsPerMM + values.xZero;
  values.yOffset = static_cast<float>(origin.y) / values.unitsPerMM + values.yZero;
}

void CSheetTileWriter::ContourTile(CBlockTextArray& block, CGCodeWriterValues& values, GCodeLineNumber& line,
                                   CRectTile& tile, CFootBuilder& builder) {
  RestoreFeeds(values);
  const CCNCConfig& config = CCNCConfig::GetReference();
  m_pWriter->WriteComment(block, line,
                          mfc::FormatString(jobtext::kContourPathComment, tile.GetFoot()->GetIDString().c_str(),
                                            SideText(builder))
                              .c_str());

  const auto top = static_cast<unsigned short>(config.GetSheetTopTenthsMM());
  // Positive is tested first, so a positive tile never gets a clipped cut. The alternate expansion
  // applies only when the tile is neither positive nor clipped.
  if (tile.IsPositive()) {
    m_mill.SetCutOrientation(new CPositiveCutEx(config.GetCutHeadRadiusTenthsMM()));
  } else if (tile.IsClipped()) {
    m_mill.SetCutOrientation(new CNegativeCutClippedEx(top, tile.GetClipFraction(), 0.0));
  } else {
    m_mill.SetCutOrientation(new CNegativeCutEx(top, tile.IsAltOrtho() ? kAltOrthoExpansion : 0.0));
  }

  std::vector<std::unique_ptr<CContour>> contours;
  const short direction = config.GetPassDirection();
  if (direction == kMedialLateral) {
    contours.push_back(std::make_unique<CSideToSideContour>(&m_mill, false));
  } else if (direction == kCombined) {
    // Both contours go into the same block in this order and share one line counter, so the
    // side-to-side lines follow on.
    contours.push_back(std::make_unique<CBackAndForthContour>(&m_mill));
    contours.push_back(std::make_unique<CSideToSideContour>(&m_mill, false));
  } else {
    contours.push_back(std::make_unique<CBackAndForthContour>(&m_mill));
  }
  for (const auto& contour : contours) {
    contour->SetStepSpacing(config.GetStepSpacingTenthsMM());
    contour->WriteGCode(block, *m_pWriter, values, line);
  }
}

void CSheetTileWriter::TrimItem(CFootBuilder& builder, CBlockTextArray& block, CGCodeWriterValues& values,
                                GCodeLineNumber& line, CRectTile& tile) {
  // The contours may have left another current feed in the shared values.
  values.currentFeed = m_fSlowFeed;
  m_pWriter->WriteComment(
      block, line,
      mfc::FormatString(jobtext::kTrimPathComment, tile.GetFoot()->GetIDString().c_str(), SideText(builder)).c_str());
  TrimTile(block, values, line, builder, tile);
}
