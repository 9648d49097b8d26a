/*
 * Builds a grid of cutter-tip heights from a foot model and answers heights and cutting paths from
 * it. A constructor sizes m_grid; a create method fills it, corrects it for the table plane and
 * runs the ball kernel over it. The envelope lands in m_ballArray, which At reads and
 * StraightCutPath samples through At. The envelope pass shifts its results by the guard band, so
 * Shuffle has to move them back before cells are addressed by coordinates again.
 */
#include "mill/MillData.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "mill/BallGrid.h"
#include "mill/BallPasses.h"
#include "mill/Mill.h"

namespace {

constexpr short kLowest = 10;

// The lower limit is applied last, so 10 wins even over a smaller maxHeight.
short Bound(int z, short maxHeight) { return static_cast<short>(std::max<int>(std::min<int>(z, maxHeight), kLowest)); }

// Rounds up: an extent of 500 at spacing 8 gives 507 / 8 = 63 cells.
int CellsFor(int extent, int s) { return (extent + s - 1) / s; }

}  // namespace

CMillData::CMillData(CMill& mill, short resolution, short guardBand, short maxHeight)
    : m_mill(&mill),
      m_ballArray(std::make_unique<CBallArray>()),
      m_guardBand(guardBand),
      m_resolution(resolution),
      m_maxHeight(maxHeight < 0 ? static_cast<short>(320) : maxHeight),
      m_halfResolution(static_cast<short>(resolution / 2)),
      m_kernelSize(static_cast<short>(2 * guardBand + 1)) {
  const CFootBuilder* foot = mill.GetFootBuilder();
  if (foot == nullptr || resolution < 1 || guardBand < 0) return;
  const int s = resolution;
  Allocate(CellsFor(foot->GetMedialWidth(), s), CellsFor(foot->GetLateralWidth(), s),
           CellsFor(foot->GetNegativeExtent(), s), CellsFor(foot->GetTotalLength() - foot->GetNegativeExtent(), s));
}

CMillData::CMillData(short resolution, short guardBand, CMill& mill)
    : m_mill(&mill),
      m_ballArray(std::make_unique<CBallArray>()),
      m_guardBand(guardBand),
      m_resolution(resolution),
      m_maxHeight(320),
      m_halfResolution(static_cast<short>(resolution / 2)),
      m_kernelSize(static_cast<short>(2 * guardBand + 1)) {
  const CFootBuilder* foot = mill.GetFootBuilder();
  if (foot == nullptr || resolution < 1 || guardBand < 0) return;
  const double s = resolution;
  // Can give one cell more than CellsFor: for 504 at spacing 8, 511 / 8 + 0.5 is 64.375, so 64
  // instead of 63.
  auto cells = [s](int extent) { return static_cast<int>(std::trunc((extent + s - 1.0) / s + 0.5)); };
  const int side = cells(std::max(foot->GetMedialWidth(), foot->GetLateralWidth()));
  Allocate(side, side, cells(foot->GetNegativeExtent()), cells(foot->GetTotalLength() - foot->GetNegativeExtent()));
}

void CMillData::Allocate(int medial, int lateral, int negativeY, int positiveY) {
  // The extra 1 is the row through X = 0, and likewise the column through Y = 0 below.
  const int rows = lateral + medial + 2 * m_guardBand + 1;
  const int columns = negativeY + positiveY + 2 * m_guardBand + 1;
  // The limits differ because m_rows is unsigned and m_columns signed 16-bit. Returning here
  // leaves m_grid null, which makes CanCreate answer false.
  if (rows > 65535 || columns > 32767) return;
  m_medialCells = static_cast<std::uint16_t>(medial);
  m_lateralCells = static_cast<std::uint16_t>(lateral);
  m_negativeYCells = static_cast<short>(negativeY);
  m_positiveYCells = static_cast<short>(positiveY);
  m_rows = static_cast<std::uint16_t>(rows);
  m_columns = static_cast<short>(columns);
  m_cellCount = static_cast<std::uint32_t>(rows) * static_cast<std::uint32_t>(columns);
  m_grid = std::make_unique<short[]>(m_cellCount);  // zeroed
  // The lateral side lies toward negative X when GetLeftRight() is 0, and the medial side
  // otherwise.
  m_negativeXCells = static_cast<short>(m_mill->GetFootBuilder()->GetLeftRight() == 0 ? lateral : medial);
  m_origin = m_grid.get() + static_cast<std::size_t>(m_guardBand + m_negativeXCells) * columns + m_guardBand + negativeY;
}

CMillData::~CMillData() = default;

// Rounds to the nearest cell, halves away from zero. At spacing 8, x = 11 gives 15 / 8 = 1, 12
// gives 2 and -12 gives -2. Integer division truncates toward zero, so negative values need h
// subtracted instead of added.
long long CMillData::CellIndex(short x, short y) const {
  if (m_grid == nullptr) return -1;
  const int s = m_resolution;
  const int h = m_halfResolution;
  const int ix = x >= 0 ? (x + h) / s : (x - h) / s;
  const int iy = y >= 0 ? (y + h) / s : (y - h) / s;
  const long long row = m_guardBand + m_negativeXCells + ix;
  const long long column = m_guardBand + m_negativeYCells + iy;
  if (row < 0 || row >= m_rows || column < 0 || column >= m_columns) return -1;
  return row * m_columns + column;
}

short CMillData::At_PutBased(short x, short y) {
  const long long index = CellIndex(x, y);
  if (index < 0) return Bound(m_maxHeight, m_maxHeight);
  return Bound(m_grid[static_cast<std::size_t>(index)], m_maxHeight);
}

void CMillData::Put(short x, short y, short z) {
  const long long index = CellIndex(x, y);
  if (index >= 0) m_grid[static_cast<std::size_t>(index)] = z;
}

template <class Visit>
void CMillData::ForEachInnerCell(Visit visit) {
  const int s = m_resolution;
  const int positiveXCells = m_rows - 2 * m_guardBand - 1 - m_negativeXCells;
  const int innerColumns = m_columns - 2 * m_guardBand;
  auto row = [&](int X) {
    for (int m = 0; m < innerColumns; ++m) visit(static_cast<short>(X), static_cast<short>(-m_negativeYCells * s + m * s));
  };
  for (int k = 0; k <= positiveXCells; ++k) row(k * s);
  // Starts at 1 because the loop above has visited row 0; a second visit would make
  // CalibrationCorrection correct that row twice.
  for (int k = 1; k <= m_negativeXCells; ++k) row(-k * s);
}

void CMillData::Fill() {
  if (m_grid == nullptr) return;
  CFootBuilder* foot = m_mill->GetFootBuilder();
  // Replaces the foot's own thickness by the mill's minimum thickness in each height.
  const int offset = m_mill->GetMinThickness() - foot->GetThickness();
  ForEachInnerCell([&](short X, short Y) {
    const int z = foot->TotalEvaluation(X, Y, 0) + offset;
    Put(X, Y, static_cast<short>(std::max(z, 10)));
  });
}

void CMillData::Flip(short base) {
  if (m_grid == nullptr) return;
  for (std::uint32_t c = 0; c < m_cellCount; ++c) {
    const int z = base - m_grid[c];
    m_grid[c] = static_cast<short>(z < kLowest ? kLowest : z);
  }
}

void CMillData::ThicknessConstant(short d) {
  if (m_grid == nullptr) return;
  for (std::uint32_t c = 0; c < m_cellCount; ++c) m_grid[c] = static_cast<short>(m_grid[c] + d);
}

short CMillData::HighPoint() const {
  short high = 0;
  if (m_grid == nullptr) return high;
  for (std::uint32_t c = 0; c < m_cellCount; ++c) high = std::max(high, m_grid[c]);
  return high;
}

short CMillData::LowPoint() const {
  short low = 10000;
  if (m_grid == nullptr) return low;
  for (std::uint32_t c = 0; c < m_cellCount; ++c) low = std::min(low, m_grid[c]);
  return low;
}

// Moves the block that starts at the first cell r rows and r columns inward, then sets the border
// to v.
void CMillData::Shuffle(short v) {
  if (m_grid == nullptr) return;
  const int r = m_guardBand;
  const int C = m_columns;
  short* g = m_grid.get();
  // Every cell moves to a higher index, so copying from the last cell
  // backwards reads each source before it is overwritten.
  for (int i = m_rows - 2 * r - 1; i >= 0; --i) {
    for (int j = C - 2 * r - 1; j >= 0; --j) g[(i + r) * C + j + r] = g[i * C + j];
  }
  for (int i = 0; i < m_rows; ++i) {
    for (int j = 0; j < C; ++j) {
      if (i < r || i >= m_rows - r || j < r || j >= C - r) g[i * C + j] = v;
    }
  }
}

// Uses the hardware without a null test, so CanCreate must have succeeded first.
void CMillData::CalibrationCorrection() {
  if (m_grid == nullptr) return;
  CMillHardware* hardware = m_mill->GetHardware();
  // A reversed right foot uses origin 2, with the origin's x offset and the Y direction negated.
  const bool reversed = m_mill->GetFootBuilder()->GetLeftRight() != 0 && hardware->HasRightFootReversed();
  const double sign = reversed ? -1.0 : 1.0;
  CDoublePoint3d origin;
  m_mill->GetOrigin(reversed ? 2 : 1, origin);
  // Heights are taken relative to the plane at (0, 0), so a level plane gives a correction of 0.
  const double base = hardware->EvalCalPlane(0.0, 0.0);
  ForEachInnerCell([&](short X, short Y) {
    // This read limits the height to 10 .. m_maxHeight; Put stores the corrected value without a
    // limit.
    const short z = At_PutBased(X, Y);
    const double plane = hardware->EvalCalPlane(X / 10.0 + sign * origin.x, sign * Y / 10.0 + origin.y);
    // Converts millimetres to tenths, with 0.05 mm added for rounding: a plane 0.3 mm above base
    // gives trunc(-3.5) = -3, so the cell rises by 3.
    const int correction = static_cast<int>(std::trunc(-10.0 * (plane - base + 0.05)));
    Put(X, Y, static_cast<short>(z - correction));
  });
}

bool CMillData::CanCreate() const {
  if (m_grid == nullptr || m_mill->GetHardware() == nullptr) return false;
  std::vector<short> kernel;
  return CBallGrid::BuildKernel(m_kernelSize, static_cast<int>(std::trunc(m_mill->GetHardware()->GetCutHeadMM())), kernel);
}

bool CMillData::BallApproximation(bool actualValue) {
  std::vector<short> kernel;
  const int cutterMM = static_cast<int>(std::trunc(m_mill->GetHardware()->GetCutHeadMM()));
  if (m_grid == nullptr || !CBallGrid::BuildKernel(m_kernelSize, cutterMM, kernel)) {
    m_ballArray->Flush();
    return false;
  }
  // Leaves m_ballArray as it was; CreatePositive goes on working with m_grid.
  if (actualValue) {
    ballpass::ActualValue(m_grid.get(), m_rows, m_columns, m_guardBand, kernel.data());
    return true;
  }
  ballpass::Envelope(m_grid.get(), m_rows, m_columns, m_guardBand, kernel.data());
  // The pass shifted its results r rows and columns toward the first cell,
  // so the foot's origin lies on row GetXOffset(), column GetYOffset().
  m_ballArray->Create(m_grid.get(), static_cast<short>(m_rows), m_columns, m_resolution, GetXOffset(), GetYOffset());
  // After the shift the last 2 * m_guardBand rows and columns hold no envelope results, so
  // interpolation must stop before them.
  m_ballArray->LimitInterpolation(static_cast<short>(m_rows - 2 * m_guardBand),
                                  static_cast<short>(m_columns - 2 * m_guardBand));
  return true;
}

// At still answers from m_ballArray after this, but a later create call returns false because the
// grid is gone.
void CMillData::CleanupGarbage() {
  m_grid.reset();
  m_origin = nullptr;
}

bool CMillData::CreateNegative(bool cleanup) {
  // Tested before Fill, so a refused call leaves the grid and m_ballArray unchanged.
  if (!CanCreate()) return false;
  Fill();
  CalibrationCorrection();
  BallApproximation(false);
  if (cleanup) CleanupGarbage();
  return true;
}

bool CMillData::CreatePositive(bool cleanup) {
  if (!CanCreate()) return false;
  Fill();
  BallApproximation(false);
  const short high = HighPoint();
  // The border takes the highest envelope value before the second kernel pass reads the grid.
  Shuffle(high);
  ActualBallValue();
  // Brings the lowest cell to 0, so that the flip below turns it into base.
  ThicknessConstant(static_cast<short>(-LowPoint()));
  // The base is capped: high 300 gives 265, so a cell of 0 flips to 265 and one of 260 to 10; high
  // 200 gives 195.
  const short base = static_cast<short>(std::min<short>(high, 270) - 5);
  Flip(base);
  // Flip raised the border cells to at least 10; they are zeroed here as the data moves inward.
  Shuffle(0);
  CalibrationCorrection();
  // Replaces the intermediate envelope in m_ballArray with the final one.
  BallApproximation(false);
  if (cleanup) CleanupGarbage();
  return true;
}

short CMillData::At(short x, short y) {
  if (m_ballArray->IsEmpty()) return Bound(m_maxHeight, m_maxHeight);
  return Bound(m_ballArray->GetInterpolatedZ(x, y), m_maxHeight);
}

// The line runs from first to second (from second to first when `reverse` is
// set). With n the larger of |dx| and |dy| and k = ceil(n / step), the path
// holds k + 1 points: the start, k - 1 points `step` apart along the major
// axis (the minor axis following the line's ratio, both rounded half away
// from zero), and the end; each Z is At() + zOffset within 10 .. maximum.
void CMillData::StraightCutPath(CShortPoint2d& first, CShortPoint2d& second, short step, short zOffset,
                                short reverse, CShortPointList3d* path) {
  if (path == nullptr) return;
  const CShortPoint2d start = reverse == 0 ? first : second;
  const CShortPoint2d end = reverse == 0 ? second : first;
  const int dx = end.x - start.x;
  const int dy = end.y - start.y;
  const int n = std::max(std::abs(dx), std::abs(dy));
  // Two equal points give an empty path, not a single point. Past this test major is not 0, so the
  // division by it below is defined.
  if (n == 0 || step < 1) {
    path->Create(0);
    return;
  }
  // Rounds up: from (0, 0) to (100, 50) at step 30, k is 129 / 30 = 4, giving x = 0, 30, 60, 90,
  // 100 and y = 0, 15, 30, 45, 50.
  const int k = (n + step - 1) / step;
  path->Create(k + 1);
  const bool alongX = std::abs(dx) >= std::abs(dy);
  const int major = alongX ? dx : dy;
  const int minor = alongX ? dy : dx;
  const int direction = major > 0 ? 1 : -1;
  auto place = [&](int index, int x, int y) {
    CShortPoint3d& p = (*path)[index];
    p.x = static_cast<short>(x);
    p.y = static_cast<short>(y);
    // The sum is formed in int and limited before it is narrowed to 16 bits.
    p.z = Bound(At(p.x, p.y) + zOffset, m_maxHeight);
    p.w = 0;
  };
  place(0, start.x, start.y);
  for (int m = 1; m < k; ++m) {
    const double advance = static_cast<double>(direction) * m * step;
    const double majorStart = alongX ? start.x : start.y;
    const double minorStart = alongX ? start.y : start.x;
    const int a = static_cast<int>(std::lround(majorStart + advance));
    // Both advance and major carry the line's direction, so their signs cancel and b moves the way
    // minor points.
    const int b = static_cast<int>(std::lround(minorStart + advance * minor / major));
    if (alongX) {
      place(m, a, b);
    } else {
      place(m, b, a);
    }
  }
  // The end point is placed exactly, so the last interval may be shorter than step.
  place(k, end.x, end.y);
}
