// The trim passes of a G-code job (see GCodeProcessor.h).

#include <memory>

#include "engine/CNCConfig.h"
#include "engine/FeedRateRamps.h"
#include "engine/LandingZone.h"
#include "engine/PathGeometry.h"
#include "engine/PointListHelpers.h"
#include "engine/batch/RectTile.h"
#include "engine/jobs/GCodeProcessor.h"
#include "engine/jobs/JobTexts.h"
#include "engine/nctext/BlockTextArray.h"
#include "mfc/StringFormat.h"
#include "morvell/FootBuilder.h"

namespace {

// Turns an item's insole boundary into trim moves. TrimTile chooses the clipped, positive or
// negative route, which gets its path from CTrimBuilder or BuildOffsetPath and passes it to
// SingleTrim or MultiPassTrim. These two frame the cutting with WriteApproach and WriteRetract.
// The writer values travel by value, so changes stay local, while the line counter is a shared
// reference and runs on through the block. A missing boundary, or a missing or empty path, writes
// no lines.
constexpr int kRampSteps = 3;
constexpr double kRampStepGrowth = 1.5;
constexpr double kLandingLengthFactor = 1.3;
constexpr double kToeLandingFactor = 1.0;
constexpr double kHeelLandingFactor = 0.15;
constexpr short kToePlungeType = 4;

// Keeps the part of the path below trunc(fraction x its Y extent).
void ClipAtFraction(CShortPointList2d& path, float fraction) {
  if (path.GetCount() == 0) return;
  CPointListExtents extents;
  PointListExtents(path.GetPoints(), path.GetCount(), extents);
  // The limit is a height above Y 0, not above the lowest point: a path from Y -50 to 2950 with
  // fraction 0.5 is cut at 1500.
  ClipPointListAtY(path, static_cast<int>(fraction * static_cast<float>(extents.maxY - extents.minY)));
}

}  // namespace

void CGCodeProcessor::TrimTile(CBlockTextArray& block, CGCodeWriterValues values, GCodeLineNumber& line,
                               CFootBuilder& foot, const CBaseRectTile& tile) {
  CInsoleBoundary* boundary = foot.GetBoundary();
  if (boundary == nullptr) return;
  TRIM_PASS_INFO info;
  info.side = foot.GetLeftRight();
  // An alternate orthotic asks for its landing zone here, which makes CTrimBuilder return a path
  // even for a type that does not plunge.
  info.landingZone = tile.IsAltOrtho();
  if (tile.IsClipped()) {
    ClippedTrim(block, values, line, *boundary, info, tile.GetClipFraction());
  } else if (tile.IsPositive()) {
    PositiveTrim(block, values, line, *boundary, info);
  } else {
    NegativeTrim(block, values, line, *boundary, info);
  }
}

// The tool radius comes back already signed, so the cutter radius is multiplied by the direction
// to push the same way: with direction -1, radii of 127 and 60 give -187. The result may be null,
// which callers must check.
std::unique_ptr<CShortPointList2d> CGCodeProcessor::BuildOffsetPath(CInsoleBoundary& boundary, bool addCutterRadius,
                                                                    float z, int direction) const {
  const CCNCConfig& config = CCNCConfig::GetReference();
  int distance = config.GetTrimToolRadiusTenthsMM(z, direction);
  if (addCutterRadius) distance += config.GetCutHeadRadiusTenthsMM() * direction;
  const short distance16 = static_cast<short>(distance);
  return m_bTopCurve ? OffsetInsoleTopCurve(boundary, distance16, CTrimBuilder::kThinningTenths)
                     : OffsetInsoleBottomCurve(boundary, distance16, CTrimBuilder::kThinningTenths);
}

// Counts doublings of the path in MultiPassTrim, not laps: 2 means four laps, 1 means two. For 0,
// a positive item switches to SingleTrim, while a negative one still gets a single ramped descent.
int CGCodeProcessor::PassCountForTrimType(int passType) {
  if (passType == 0) return 2;
  if (passType == 1) return 1;
  return 0;
}

// The path is widened by the cutter radius and clipped before the pass type is looked at, so
// ramped and single passes follow the same outline.
void CGCodeProcessor::PositiveTrim(CBlockTextArray& block, CGCodeWriterValues values, GCodeLineNumber& line,
                                   CInsoleBoundary& boundary, TRIM_PASS_INFO info) {
  const CCNCConfig& config = CCNCConfig::GetReference();
  std::unique_ptr<CShortPointList2d> path = BuildOffsetPath(boundary, true, values.minimumZ, info.direction);
  if (path == nullptr) return;
  ClipAtFraction(*path, config.GetPcntClipPositives());
  const int passes = PassCountForTrimType(config.GetTrimPassType());
  if (passes > 0) {
    MultiPassTrim(block, values, line, *path, passes);
  } else {
    SingleTrim(block, values, line, *path, info);
  }
}

// Clipped items take one pass whatever the trim type. The builder's path is used if there is one;
// otherwise the plain offset path is reversed and closed here, as the builder does for a plunge.
// Clipping comes last, so the fraction is measured on the finished offset path.
void CGCodeProcessor::ClippedTrim(CBlockTextArray& block, CGCodeWriterValues values, GCodeLineNumber& line,
                                  CInsoleBoundary& boundary, TRIM_PASS_INFO info, float clipFraction) {
  std::unique_ptr<CShortPointList2d> path = CTrimBuilder().Build(boundary, info, values);
  if (path == nullptr) {
    path = BuildOffsetPath(boundary, false, values.minimumZ, info.direction);
    if (path == nullptr) return;
    ReverseCurve2d(*path, true);
  }
  ClipAtFraction(*path, clipFraction);
  SingleTrim(block, values, line, *path, info);
}

void CGCodeProcessor::NegativeTrim(CBlockTextArray& block, CGCodeWriterValues values, GCodeLineNumber& line,
                                   CInsoleBoundary& boundary, TRIM_PASS_INFO info) {
  std::unique_ptr<CShortPointList2d> path = CTrimBuilder().Build(boundary, info, values);
  if (path != nullptr) {
    SingleTrim(block, values, line, *path, info);
    return;
  }
  path = BuildOffsetPath(boundary, false, values.maximumZ, -1);
  if (path == nullptr) return;
  MultiPassTrim(block, values, line, *path, PassCountForTrimType(CCNCConfig::GetReference().GetTrimPassType()));
}

// Without a landing zone the pass runs along the path as given and returns to its first point.
// With one, the zone's own points replace the path, and the tool leaves from the last of them.
void CGCodeProcessor::SingleTrim(CBlockTextArray& block, CGCodeWriterValues values, GCodeLineNumber& line,
                                 const CShortPointList2d& path, TRIM_PASS_INFO info) {
  if (path.GetCount() == 0) return;
  const float z2 = m_pWriter->MinimumCutDepth(values);
  const float z1 = values.minimumZ;
  info.pullOut = true;
  if (!info.landingZone) {
    WriteApproach(block, values, line, path[0], z1, info.pullOut);
    m_pWriter->WriteSlopingZPass(block, line, path, values, z1, z2);
    WriteRetract(block, values, line, path[0], z2, info.pullOut);
    return;
  }
  // The length follows the signed offset: 127 gives 165.1 tenths.
  const double length = info.offset * kLandingLengthFactor;
  const double factor = info.passType == kToePlungeType ? kToeLandingFactor : kHeelLandingFactor;
  std::unique_ptr<CShortPointList2d> zone = COrthogonalLandingZone().Build(path, length, factor, info.side == 0);
  if (zone == nullptr || zone->GetCount() == 0) return;
  const CShortPointList2d& points = *zone;
  WriteApproach(block, values, line, points[0], z1, info.pullOut);
  m_pWriter->WriteSlopingZPass(block, line, points, values, z1, z2);
  WriteRetract(block, values, line, points[points.GetCount() - 1], z1, true);
}

// Cuts down in joined laps while the feed slows, then runs one more lap at full depth while the
// feed rises again.
void CGCodeProcessor::MultiPassTrim(CBlockTextArray& block, CGCodeWriterValues values, GCodeLineNumber& line,
                                    const CShortPointList2d& path, int passCount) {
  if (path.GetCount() == 0) return;
  CShortPointList2d once;
  CopyPointList(path, once);
  CShortPointList2d doubled;
  CopyPointList(path, doubled);
  int steps = kRampSteps;
  for (int i = 0; i < passCount; ++i) {
    // Joining the list to itself doubles it each time, so two rounds make four laps. The ramp
    // steps grow by half and are truncated: 3, then 4 (from 4.5), then 6.
    JoinPointLists(doubled, doubled);
    steps = static_cast<int>(steps * kRampStepGrowth);
  }
  const float zMin = m_pWriter->MinimumCutDepth(values);
  const float trimFeed = values.trimFeed;

  // Starts at the trim feed times the step count and falls to the plain trim feed as the tool goes
  // from the sheet top to full depth.
  CAdjustFeedRateTrim ramp(trimFeed * static_cast<float>(steps), trimFeed, static_cast<short>(steps));
  ramp.Initialize(*m_pWriter, values, doubled.GetCount());
  WriteApproach(block, values, line, doubled[0], values.sheetTopZ, true);
  m_pWriter->WriteSlopingZPass(block, line, doubled, values, ramp, values.sheetTopZ, zMin);

  ramp.SetRamp(trimFeed, trimFeed * static_cast<float>(kRampSteps), static_cast<short>(kRampSteps));
  // The ramp is set up again because the last lap has fewer points than the descent it was first
  // spread over.
  ramp.Initialize(*m_pWriter, values, once.GetCount());
  m_pWriter->WriteSlopingZPass(block, line, once, values, ramp, zMin, zMin);
  WriteRetract(block, values, line, path[0], zMin, true);
}

// The order keeps the tool out of the material: lift, travel at maximum Z to above the point, set
// the trim feed, and only then go down to z.
void CGCodeProcessor::WriteApproach(CBlockTextArray& block, const CGCodeWriterValues& values,
                                    GCodeLineNumber& line, const CShortPoint2d& point, float z, bool pullOut) {
  if (pullOut) m_pWriter->WritePullOutToMaxZ(block, line, values);
  m_pWriter->WriteRapidPass(block, line, point, values.maximumZ, values);
  block.Append(mfc::FormatString(jobtext::kFeedLine, line++, static_cast<double>(values.trimFeed)));
  m_pWriter->WriteFeedMove(block, line, point, z, values);
}

// The rapid runs at height z and the lift follows it, so the tool crosses to the point while still
// at depth. Callers pass the first point of a loop or the last point of a landing zone.
void CGCodeProcessor::WriteRetract(CBlockTextArray& block, const CGCodeWriterValues& values,
                                   GCodeLineNumber& line, const CShortPoint2d& point, float z, bool pullOut) {
  m_pWriter->WriteRapidPass(block, line, point, z, values);
  if (pullOut) m_pWriter->WritePullOutToMaxZ(block, line, values);
}
