/*
 * Joins a height surface and an insole outline into one foot model and answers heights, extents
 * and line crossings from it. All constructors end in the protected one, which runs a negative
 * realisation at once, so the top curve and the extents are filled before the first query. Heights
 * come straight from the surface at each call, while crossings and extents come from the top curve
 * that the last realisation left behind.
 */
#include "morvell/FootBuilder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "morvell/OutlineCrossings.h"
#include "morvell/ParametricOutline.h"
#include "morvell/ScaleFactorTable.h"
#include "recorddb/Foot.h"

namespace {

constexpr int kFrameShift = 600;  // outline frame X = foot frame X + 600

std::unique_ptr<CInsoleBoundary> OutlineOf(const CFootScan& scan, short spacingMM) {
  const CScaleFactorTable& table = CScaleFactorTable::GetRef();
  // GetSizeLimit is one past the last valid size, hence the 1 taken off; with sizes 3 to 17 a scan
  // of size 20 is built as 17.
  const short size = std::clamp<short>(scan.size, table.GetSmallestSize(), static_cast<short>(table.GetSizeLimit() - 1));
  const short type = scan.orthoType >= 0 && scan.orthoType < table.GetMaxTypes() ? scan.orthoType : 0;
  auto boundary = std::make_unique<CInsoleBoundary>();
  boundary->Create(type, size, scan.side, spacingMM);
  return boundary;
}

// Clamping comes before rounding so that the narrowing cast stays in range: 40000.0 gives 32767
// and -2.5 gives -3.
short ToShort(double v) { return static_cast<short>(std::lround(std::clamp(v, -32768.0, 32767.0))); }

// ToShort without the library call and without branches, for whole
// lattices: the same rounding (halves away from zero; not a number gives 0,
// as there). Within the clamp the fraction v - trunc(v) is exact.
short RoundToShort(double v) {
  // Only a not-a-number differs from itself; it has to be replaced before the cast to int, which
  // is undefined for it.
  v = v == v ? v : 0.0;
  v = v < -32768.0 ? -32768.0 : v;
  v = v > 32767.0 ? 32767.0 : v;
  // The cast cuts towards zero, so -2.5 gives whole -2 and fraction -0.5, and the last term then
  // takes it to -3. Adding 0.5 before cutting would instead lift the largest double below 0.5 to
  // 1.
  const int whole = static_cast<int>(v);
  const double fraction = v - whole;
  return static_cast<short>(whole + (fraction >= 0.5 ? 1 : 0) - (fraction <= -0.5 ? 1 : 0));
}

}  // namespace

CFootBuilder::CFootBuilder(const CFootScan& scan, short spacingMM)
    : CFootBuilder(std::make_unique<CPinField>(scan.pins), OutlineOf(scan, spacingMM), scan.side, scan.thickness) {}

CFootBuilder::CFootBuilder(CFoot& foot, bool withModifications) : CFootBuilder(foot, 4, withModifications) {}

CFootBuilder::CFootBuilder(CFoot& foot, short spacingMM, bool /*withModifications*/)
    : CFootBuilder(ScanOf(foot), spacingMM) {}

CFootScan CFootBuilder::ScanOf(CFoot& foot) {
  db_FootRecord record{};
  foot.GetData(&record);
  CFootScan scan;
  scan.side = record.WhichFoot;
  scan.size = record.FootSize;
  scan.orthoType = record.OType;
  scan.thickness = record.Thickness;
  for (int i = 0; i < CPinField::kPinsX; ++i) {
    for (int j = 0; j < CPinField::kPinsY; ++j) scan.pins[i][j] = record.RawData[i][j];
  }
  return scan;
}

CFootBuilder::CFootBuilder(std::unique_ptr<CFootSurface> surface, std::unique_ptr<CInsoleBoundary> boundary,
                           short side, short thickness)
    : surface_(std::move(surface)), boundary_(std::move(boundary)), side_(side != 0 ? 1 : 0), thickness_(thickness) {
  // Needs the surface, the boundary and the thickness in place, as it evaluates a height for each
  // outline point. TotalEvaluation is virtual, but during construction this class's own version
  // runs even for a derived foot.
  NegativeMillGeometryRealization();
}

CFootBuilder::~CFootBuilder() = default;

short CFootBuilder::TotalEvaluation(short x, short y, int /*reserved*/) {
  if (realisation_ != Realisation::kPositive) return ToShort(surface_->Height(x, y) + thickness_);
  double dzdx = 0.0;
  double dzdy = 0.0;
  const double z = surface_->HeightAndSlope(x, y, dzdx, dzdy);
  // With a radius of 80 the lift is 80 on level ground and 100 at a slope of 0.75, where the root
  // is 1.25.
  return ToShort(z + radius_ * std::sqrt(1.0 + dzdx * dzdx + dzdy * dzdy) + thickness_);
}

// The positive case goes point by point because it needs slopes, which SampleLattice does not
// deliver. The negative case never calls TotalEvaluation, so a class that overrides that method
// has to override this one too to keep the two in agreement.
void CFootBuilder::TotalEvaluationLattice(short x0, short y0, short pitch, int nx, int ny, short* out) {
  if (nx < 1 || ny < 1) return;
  if (realisation_ == Realisation::kPositive) {
    for (int a = 0; a < nx; ++a)
      for (int b = 0; b < ny; ++b)
        out[static_cast<std::size_t>(a) * ny + b] = TotalEvaluation(static_cast<short>(x0 + a * pitch), static_cast<short>(y0 + b * pitch), 0);
    return;
  }
  std::vector<double> heights(static_cast<std::size_t>(nx) * ny);
  surface_->SampleLattice(x0, y0, pitch, nx, ny, heights.data());
  const double thickness = thickness_;  // out might alias the member
  for (std::size_t i = 0; i < heights.size(); ++i) out[i] = RoundToShort(heights[i] + thickness);
}

void CFootBuilder::NegativeMillGeometryRealization() { Realise(Realisation::kNegative, 0.0, 0.0); }

void CFootBuilder::NegativeMillGeometryRealization(double expansion) {
  Realise(Realisation::kNegative, expansion, 0.0);
}

void CFootBuilder::PositiveMillGeometryRealization(double radius) { Realise(Realisation::kPositive, 0.0, radius); }

void CFootBuilder::Realise(Realisation kind, double expansion, double radius) {
  // Kind and radius are set before the loop because TotalEvaluation reads both for each z below.
  realisation_ = kind;
  radius_ = radius;
  // Works on a copy, so that each realisation starts from the boundary's own outline and
  // expansions do not add up.
  CShortPointList2d outline = *boundary_->GetTopCurve();
  if (expansion != 0.0) outline::Offset(outline, expansion, outline);
  topCurve_.Create(outline.GetCount());
  for (int i = 0; i < outline.GetCount(); ++i) {
    CShortPoint3d& p = topCurve_[i];
    p.x = outline[i].x;
    p.y = outline[i].y;
    p.z = TotalEvaluation(static_cast<short>(p.x - kFrameShift), p.y, 0);
    p.w = 0;
  }
  EstablishTopCurveExtents();
}

// Reads only the X and Y of the top curve and leaves z alone. Lengths count from the origin: Y
// from -280 to 2520 gives a negative extent of 280 and a total length of 2800, while an outline
// wholly above Y = 0 is measured from 0, not from its lowest point.
void CFootBuilder::EstablishTopCurveExtents() {
  const int n = topCurve_.GetCount();
  totalLength_ = negativeExtent_ = medialWidth_ = lateralWidth_ = 0;
  top0Index_ = 0;
  if (n == 0) return;
  int minX = topCurve_[0].x - kFrameShift;
  int maxX = minX;
  int minY = topCurve_[0].y;
  int maxY = minY;
  for (int i = 1; i < n; ++i) {
    const int x = topCurve_[i].x - kFrameShift;
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, static_cast<int>(topCurve_[i].y));
    // The strict comparison keeps the first of several equally high points as the toe.
    if (topCurve_[i].y > maxY) {
      maxY = topCurve_[i].y;
      top0Index_ = i;
    }
  }
  const int plusX = std::max(0, maxX);
  const int minusX = std::max(0, -minX);
  // X from -430 to 530 gives a left foot a medial width of 530 and a lateral width of 430; a right
  // foot gets them the other way round.
  medialWidth_ = static_cast<short>(side_ == 0 ? plusX : minusX);
  lateralWidth_ = static_cast<short>(side_ == 0 ? minusX : plusX);
  negativeExtent_ = static_cast<short>(std::max(0, -minY));
  totalLength_ = static_cast<short>(std::max(0, maxY) + negativeExtent_);
}

bool CFootBuilder::VertLineIsectBoundary(short x, short& low, short& high) const {
  return outline::VerticalCrossings(topCurve_.GetPoints(), topCurve_.GetCount(), x + kFrameShift, low, high);
}

bool CFootBuilder::FindHorzIntersections(short y, short& x1, short& x2) const {
  const bool hit = outline::HorizontalCrossings(topCurve_.GetPoints(), topCurve_.GetCount(), y, x1, x2);
  // The shift applies to a miss as well, so the nearest point's X is also answered in the foot
  // frame.
  x1 = static_cast<short>(x1 - kFrameShift);
  x2 = static_cast<short>(x2 - kFrameShift);
  return hit;
}
