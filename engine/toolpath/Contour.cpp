/*
 * Samples tool passes from the mill's height grid and hands them to the line writer as G-code. The
 * row contour and the raster share one way in, WriteEntry, then alternate passes with joining
 * moves and finish with a pull-out to the maximum Z. The row contour resets its row index,
 * direction and row ends when a run starts, while the raster uses up the pass counter of the
 * process it derives from, so a raster object writes its passes once. The perimeter code at the
 * end stands apart from that entry and writes partial stretches of its path.
 */
#include "engine/toolpath/Contour.h"

#include <algorithm>
#include <vector>

#include "engine/CNCConfig.h"
#include "engine/FeedRateRamps.h"
#include "engine/PathGeometry.h"
#include "mill/Mill.h"
#include "mill/MillData.h"

namespace {

constexpr int kOutlineShift = 600;   // outline frame X - foot frame X
constexpr float kEntryFeedFactor = 0.6f;
constexpr int kToeRise = 20;         // tenths above the toe point
constexpr int kPlungeStretch = 20;   // points per plunge level

// x of the line from (x0, y0) to (x1, y1) at height y, + 0.5 cut toward zero.
short Interpolate(const CShortPoint3d& p0, const CShortPoint3d& p1, int y) {
  // A level segment has no single x at height y; taking its first end also keeps the division
  // below from dividing by zero.
  if (p1.y == p0.y) return p0.x;
  // From (100, 0) to (110, 4) at y = 1 this gives 100 + 2.5 + 0.5 = 103. The cut toward zero
  // rounds to nearest for positive x only, so the function is used on outline X before the frame
  // shift is taken off.
  const double x = p0.x + static_cast<double>(y - p0.y) / (p1.y - p0.y) * (p1.x - p0.x) + 0.5;
  return static_cast<short>(static_cast<int>(x));
}

// A ramp leg raised over a pass that climbs steeply may rise past the
// machine's maximum Z: such points are held at it (never below the pass's
// own highest point).
void KeepUnderMaximumZ(const CShortPointList3d& pass, CShortPointList3d& ramp, const CGCodeWriterValues& values) {
  int ceiling = static_cast<int>(values.maximumZ * values.unitsPerMM);
  // The pass itself is not lowered, so the ceiling has to reach its highest point; otherwise a
  // held ramp point could end up below the surface height the pass follows. With a limit of 200
  // tenths and a pass that peaks at 240, the ramp is held at 240.
  for (int i = 0; i < pass.GetCount(); ++i) ceiling = std::max<int>(ceiling, pass[i].z);
  for (int i = 0; i < ramp.GetCount(); ++i) ramp[i].z = static_cast<short>(std::min<int>(ramp[i].z, ceiling));
}

}  // namespace

// ---- CContour

CContour::~CContour() = default;

// The outline is read only when no extents are held; later calls return the stored box whatever
// list they pass. Both WriteGCode methods therefore call FreeExtents first, so that a run does not
// work with the box of an earlier outline.
const CPointListExtents& CContour::OutlineExtents(const CShortPointList3d& outline) {
  if (m_extents == nullptr) {
    m_extents = std::make_unique<CPointListExtents>();
    m_extents->maxX = -20000;
    m_extents->minX = 20000;
    m_extents->minY = 20000;
    m_extents->maxY = -20000;
    PointListExtents(outline.GetPoints(), outline.GetCount(), *m_extents);
  }
  return *m_extents;
}

void CContour::WriteEntry(CBlockTextArray& block, CGCodeLineWriter& writer, const CGCodeWriterValues& values,
                          unsigned& lineCounter, const CShortPointList3d& pass) {
  writer.WritePreparatoryMoves(block, lineCounter, pass, values);
  // A copy takes the reduced feed, so the caller's current feed is untouched and applies again to
  // what it writes after the entry. A current feed of 1000 gives an entry at 600.
  CGCodeWriterValues entry = values;
  entry.currentFeed = values.currentFeed * kEntryFeedFactor;
  const CCNCConfig& config = CCNCConfig::GetReference();
  if (config.GetContourPlunge() == 1) {
    CShortPointList3d ramp;
    const int points = BuildRampPath(pass, ramp, static_cast<short>(config.GetSheetTopTenthsMM()),
                                     static_cast<short>(config.GetCutHeadTenthsMM() / 2));
    // No ramp comes back for a pass of one point or one that lies above the sheet top; the pass is
    // then entered directly from the preparatory moves. With a ramp, the pass must still follow
    // it, because the ramp ends on the pass's first point.
    if (points > 0) {
      KeepUnderMaximumZ(pass, ramp, values);
      writer.WriteFeedPass(block, lineCounter, ramp, entry);
    }
  }
  writer.WriteFeedPass(block, lineCounter, pass, entry);
}

// ---- CSideToSideContour

CSideToSideContour::CSideToSideContour(CMill* mill, bool /*flag*/)
    : m_mill(mill), m_footBuilder(mill != nullptr ? mill->GetFootBuilder() : nullptr) {
  m_rowSpacing = CCNCConfig::GetReference().GetPathSpacingTenthsMM();
  // Without a mill, a foot or a usable spacing the row count stays 0, so a later run writes just
  // the pull-out. BuildRampPath needs none of these and works on such an object too.
  if (m_footBuilder == nullptr || m_rowSpacing < 1) return;
  m_firstRowY = static_cast<short>(-m_footBuilder->GetNegativeExtent());
  m_lastRowY = static_cast<short>(m_footBuilder->GetTotalLength() - m_footBuilder->GetNegativeExtent());
  short x1 = 0, x2 = 0;
  while (m_firstRowY < m_lastRowY && !m_footBuilder->FindHorzIntersections(m_firstRowY, x1, x2)) ++m_firstRowY;
  // The crossing found here is kept apart from the running row ends, which the row loop
  // overwrites, so that WriteGCode can start again from the first row.
  m_firstRowStart = {x1, m_firstRowY};
  m_firstRowEnd = {x2, m_firstRowY};
  m_rowStart = m_firstRowStart;
  m_rowEnd = m_firstRowEnd;
  // Integer division drops the remainder, and RowY moves the last row out to the end to make up
  // for it. A span of 50 at spacing 20 gives 70 / 20 = 3 rows, at 0, 20 and 50 from the first, so
  // the last gap may be wider than the spacing.
  m_rowCount = static_cast<short>((m_lastRowY - m_firstRowY + m_rowSpacing) / m_rowSpacing);
  m_currentRowY = m_firstRowY;
}

int CSideToSideContour::BuildRampPath(const CShortPointList3d& pass, CShortPointList3d& ramp, short sheetTop,
                                      short step) {
  return m_ramp.BuildRamp(pass, ramp, sheetTop, step);
}

void CSideToSideContour::SetStepSpacing(short tenths) {
  if (tenths >= 1) m_stepSpacing = tenths;
}

short CSideToSideContour::RowY(int row) const {
  if (row >= m_rowCount - 1) return m_lastRowY;
  return static_cast<short>(m_firstRowY + row * m_rowSpacing);
}

// The outline is taken as two chains that meet at its vertex of greatest Y: vertices 0 to k give
// the start X, the vertices after k the end X. A row exactly at vertex k or at vertex 0 collapses
// to one point, with both ends equal.
bool CSideToSideContour::RowEnds(short y, short& startX, short& endX) {
  if (m_footBuilder == nullptr) return false;
  const CShortPointList3d& outline = *m_footBuilder->GetTopCurve();
  const int n = outline.GetCount();
  if (n == 0) return false;
  const CPointListExtents& extents = OutlineExtents(outline);
  if (y > extents.maxY || y < extents.minY) return false;
  const int k = extents.maxYIndex;
  if (outline[k].y == y) {
    startX = endX = outline[k].x;
  } else if (outline[0].y == y) {
    startX = endX = outline[0].x;
  } else {
    // The search runs from both ends of the chain so that a wavy edge still yields one crossing.
    // With Y values 0, 12, 8, 30 and y = 10, a stops at vertex 0 and b at vertex 2, and the line
    // from vertex 0 to vertex 3 is read a third of the way up.
    int a = 0;
    while (a + 1 <= k && outline[a + 1].y <= y) ++a;
    int b = k;
    while (b > a && outline[b].y > y) --b;
    startX = Interpolate(outline[a], outline[std::min(b + 1, k)], y);
    if (k + 1 >= n) {
      endX = outline[k].x;
    } else {
      int c = n - 1;
      while (c - 1 >= k + 1 && outline[c - 1].y <= y) --c;
      int d = k + 1;
      while (d < c && outline[d].y > y) ++d;
      endX = Interpolate(outline[c], outline[std::max(d - 1, k)], y);
    }
  }
  startX = static_cast<short>(startX - kOutlineShift);
  endX = static_cast<short>(endX - kOutlineShift);
  return true;
}

// Relies on the projected curve starting near the heel: the cap runs from the vertex nearest one
// end of row 1 down to vertex 0, wraps to the last vertex and runs down to the one nearest the
// other end. With 200 vertices and nearest ones 5 and 190 that is 6 + 10 = 16 points.
bool CSideToSideContour::BuildHeelCap(CShortPointList3d& cap) {
  CMillData* grid = m_mill->GetExpandedData();
  if (grid == nullptr || m_rowCount < 2) return false;
  CShortPointList3d projected;
  if (!ProjectCurveOntoGrid(*grid, *m_footBuilder->GetTopCurve(), 0, 0, 10000.0, projected)) return false;
  const short y = RowY(1);
  short a = 0, b = 0;
  m_footBuilder->FindHorzIntersections(y, a, b);
  CShortPoint3d nearA;
  nearA.x = a;
  nearA.y = y;
  CShortPoint3d nearB;
  nearB.x = b;
  nearB.y = y;
  const int i1 = NearestVertexIndex(nearA, projected);
  const int i2 = NearestVertexIndex(nearB, projected);
  if (i1 >= i2) return false;
  std::vector<CShortPoint3d> points;
  for (int i = i1; i >= 0; --i) points.push_back(projected[i]);
  for (int i = projected.GetCount() - 1; i >= i2; --i) points.push_back(projected[i]);
  pointlist::Assign(cap, points);
  return true;
}

void CSideToSideContour::WriteGCode(CBlockTextArray& block, CGCodeLineWriter& writer, CGCodeWriterValues values,
                                    unsigned& lineCounter) {
  FreeExtents();
  m_rowIndex = 0;
  m_direction = 0;
  m_currentRowY = m_firstRowY;
  m_rowStart = m_firstRowStart;
  m_rowEnd = m_firstRowEnd;
  values.slowFeed = writer.GetSlowFeedRate();
  values.fastFeed = writer.GetFastFeedRate();
  values.currentFeed = values.slowFeed;
  // A contour made without a mill has no foot builder either, so testing the foot builder first
  // keeps the mill pointer from being followed when it is null.
  if (m_footBuilder == nullptr || m_mill->GetExpandedData() == nullptr) {
    writer.WritePullOutToMaxZ(block, lineCounter, values);
    return;
  }
  CMillData& grid = *m_mill->GetExpandedData();
  bool entered = false;
  // A pass or move with points; the first one enters the contour.
  auto cut = [&](const CShortPointList3d& points) {
    if (points.GetCount() == 0) return;
    if (!entered) {
      WriteEntry(block, writer, values, lineCounter, points);
      entered = true;
    }
    writer.WriteFeedPass(block, lineCounter, points, values);
  };

  if (m_rowIndex == 0 && m_rowCount > 0 && m_rowStart.x == m_rowEnd.x) {
    CShortPointList3d cap;
    if (BuildHeelCap(cap)) {
      WriteEntry(block, writer, values, lineCounter, cap);
      entered = true;
      // The cap stands in for row 0 and ends near the end X of row 1. The direction stays 0, in
      // which a row is cut from its end X to its start X, so row 1 begins where the cap stopped.
      m_rowIndex = 1;
      m_currentRowY = RowY(1);
    }
  }

  CAdjustFeedRate ramp;
  ramp.Initialize(writer, values, m_rowCount);
  CShortPointList3d pass;
  while (m_rowIndex < m_rowCount) {
    short startX = 0, endX = 0;
    pass.Create(0);
    const bool rowHasEnds = RowEnds(m_currentRowY, startX, endX);
    if (rowHasEnds) {
      m_rowStart = {startX, m_currentRowY};
      m_rowEnd = {endX, m_currentRowY};
      grid.StraightCutPath(m_rowStart, m_rowEnd, m_stepSpacing, 0, m_direction == 0 ? 1 : 0, &pass);
    }
    cut(pass);
    // Called after the row has been written, so a feed it changes takes effect on a later row and
    // not on this one.
    ramp.Adjust(values, m_rowIndex);

    ++m_rowIndex;
    CShortPointList3d move;
    if (m_rowIndex < m_rowCount) {
      // The side move leaves from the end the row has just reached, the start X in direction 0. It
      // must be read before the next turn of the loop overwrites the row ends. If either row
      // misses the outline the move stays empty and nothing is written for it.
      CShortPoint2d from = m_direction == 0 ? m_rowStart : m_rowEnd;
      m_currentRowY = RowY(m_rowIndex);
      if (RowEnds(m_currentRowY, startX, endX) && rowHasEnds) {
        CShortPoint2d to{m_direction == 0 ? startX : endX, m_currentRowY};
        grid.StraightCutPath(from, to, m_stepSpacing, 0, 0, &move);
      }
      m_direction = m_direction == 0 ? 1 : 0;
    }
    ramp.Reset(writer, values);
    cut(move);
    ramp.Restore(writer, values);
  }
  writer.WritePullOutToMaxZ(block, lineCounter, values);
}

// ---- CBackAndForthContour

CBackAndForthContour::CBackAndForthContour(CMill* mill)
    : CBackAndForthContour(mill, CCNCConfig::GetReference().GetPathSpacingTenthsMM(), 0, 100, 15, 100) {}

CBackAndForthContour::CBackAndForthContour(CMill* mill, short stepOver, short side, short span, int percentFrom,
                                           int percentTo)
    : CCutBackAndForthProcess(*mill, stepOver, side, span, percentFrom, percentTo) {}

int CBackAndForthContour::BuildRampPath(const CShortPointList3d& pass, CShortPointList3d& ramp, short sheetTop,
                                        short step) {
  return m_ramp.BuildRamp(pass, ramp, sheetTop, step);
}

void CBackAndForthContour::SetStepSpacing(short tenths) {
  if (tenths >= 1) m_contourStepSpacing = tenths;
}

void CBackAndForthContour::ComputeTurn() {
  ComputeTurnPath();
  if (m_currentPass >= m_passCount) Create(0);  // no turn after the last pass
}

// A raster whose passes are used up writes nothing at all, not even the pull-out. Passes and turns
// share the object's own point list, so each has to be written before the next one is computed. If
// the first pass comes out empty, the first turn serves as the entry.
void CBackAndForthContour::WriteGCode(CBlockTextArray& block, CGCodeLineWriter& writer, CGCodeWriterValues values,
                                      unsigned& lineCounter) {
  if (m_currentPass >= m_passCount) return;
  FreeExtents();
  ComputeNextPath();
  const bool firstHadPoints = GetCount() > 0;
  if (!firstHadPoints) ComputeTurn();
  WriteEntry(block, writer, values, lineCounter, *this);
  if (firstHadPoints) {
    ComputeTurn();
    writer.WriteFeedPass(block, lineCounter, *this, values);
  }
  while (m_currentPass < m_passCount) {
    ComputeNextPath();
    writer.WriteFeedPass(block, lineCounter, *this, values);
    values.currentFeed = values.slowFeed;
    ComputeTurn();
    writer.WriteFeedPass(block, lineCounter, *this, values);
  }
  writer.WritePullOutToMaxZ(block, lineCounter, values);
}

// ---- CPerimeterContour

CPerimeterContour::CPerimeterContour(CMill* mill) : CCutPerimeterProcess(*mill, 0, 100) {}

bool CPerimeterContour::FillSmoothedPath() {
  if (!FillPathList()) return false;
  SmoothCurveZ(*this);
  return true;
}

void CPerimeterContour::WriteToeSegment(CBlockTextArray& block, CGCodeLineWriter& writer, CGCodeWriterValues values,
                                        unsigned& lineCounter) {
  const int n = GetCount();
  if (n == 0) return;
  int toe = 0;
  for (int i = 1; i < n; ++i) {
    if ((*this)[i].y > (*this)[toe].y) toe = i;
  }
  const int limit = (*this)[toe].z + kToeRise;
  int first = toe;
  int steps = 0;
  // The path is walked as a ring, backward and then forward from the toe. Both walks draw on the
  // same step count, capped at n - 1, so the run covers a vertex at most once even when the whole
  // path lies under the limit.
  while (steps < n - 1 && (*this)[(first - 1 + n) % n].z <= limit) {
    first = (first - 1 + n) % n;
    ++steps;
  }
  int last = toe;
  while (steps < n - 1 && (*this)[(last + 1) % n].z <= limit) {
    last = (last + 1) % n;
    ++steps;
  }
  std::vector<CShortPoint3d> points;
  for (int i = first;; i = (i + 1) % n) {
    points.push_back((*this)[i]);
    if (i == last) break;
  }
  CShortPointList3d segment;
  pointlist::Assign(segment, points);
  values.currentFeed = values.fastFeed;
  writer.WritePreparatoryMoves(block, lineCounter, segment, values);
  writer.WriteFeedPass(block, lineCounter, segment, values);
}

void CPerimeterContour::WriteToePlunge(CBlockTextArray& block, CGCodeLineWriter& writer, CGCodeWriterValues values,
                                       unsigned& lineCounter, const CShortPoint3d& near) {
  const int n = GetCount();
  if (n == 0) return;
  const int centre = NearestVertexIndex(near, *this);
  std::vector<CShortPoint3d> points;
  for (int level = 1; level <= 3; ++level) {
    // Multiplying before dividing makes the third level drop by exactly the minimum Z: 100 gives
    // 33, 66 and 100.
    const int drop = m_minZ * level / 3;
    for (int k = 0; k < kPlungeStretch; ++k) {
      // The stretch runs from 10 vertices before the centre to 9 after it. Adding n before the
      // second remainder is needed because % gives a negative result for a negative index: with n
      // = 50, -3 becomes 47.
      CShortPoint3d p = (*this)[((centre - kPlungeStretch / 2 + k) % n + n) % n];
      p.z = static_cast<short>(p.z - drop);
      points.push_back(p);
    }
  }
  CShortPointList3d plunge;
  pointlist::Assign(plunge, points);
  writer.WritePreparatoryMoves(block, lineCounter, plunge, values);
  writer.WriteFeedPass(block, lineCounter, plunge, values);
}
