/*
 * Samples the foot model into a working grid of heights, runs the ball cutter's envelope over it
 * and raises that envelope to clear the surface it was made for. Fill writes the cells and records
 * what they hold, EnvelopeAndLift turns them into the ball array, and At reads that array. A
 * Create call therefore has to succeed before At gives real cutting heights. The positive path
 * runs the envelope twice, with a flip in between, and lifts only the second one.
 */
#include "engine/toolpath/MillDataEx.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/toolpath/BallEnvelopeLift.h"
#include "mill/Mill.h"

namespace {

// A function-local static is set up on first use, whatever the start-up order of other units. Each
// grid copies the value once, in its constructor, so a later change leaves existing grids alone.
std::atomic<bool>& LiftByDefault() {
  static std::atomic<bool> on{true};
  return on;
}

}  // namespace

CMillDataEx::CMillDataEx(CMill& mill, short resolution, short guardBand, short top)
    : CMillData(mill, resolution, guardBand, -1), m_top(top), m_lift(LiftByDefault()) {}

void CMillDataEx::SetEnvelopeLiftDefault(bool on) { LiftByDefault() = on; }

bool CMillDataEx::GetEnvelopeLiftDefault() { return LiftByDefault(); }

CMillDataEx::~CMillDataEx() = default;

// The sign is tested before the cast, because a negative index cast to size_t would become a huge
// offset.
short CMillDataEx::At_PutBased(short x, short y) {
  const long long index = CellIndex(x, y);
  if (index < 0) return m_maxHeight;
  return m_grid[static_cast<std::size_t>(index)];
}

void CMillDataEx::Fill() {
  if (m_grid == nullptr) return;
  CFootBuilder* foot = m_mill->GetFootBuilder();
  ForEachSamplePoint([&](short X, short Y) { Put(X, Y, foot->TotalEvaluation(X, Y, 0)); });
  SetSamples(Samples::kFootModel);
}

// Guard cells are flipped too. With h = 250 a cell of 340 becomes -90, and a second flip gives 340
// back.
void CMillDataEx::Flip(short h) {
  if (m_grid == nullptr) return;
  for (std::uint32_t c = 0; c < m_cellCount; ++c) m_grid[c] = static_cast<short>(h - m_grid[c]);
}

// The cast drops the fraction: from 213 with factor 0.5, a height of 300 gives 213 + 43 = 256.
int CMillDataEx::Compressed(int v) const {
  if (m_samples != Samples::kCompressedFootModel || v <= m_compressFrom) return v;
  return m_compressFrom + static_cast<int>(static_cast<float>(v - m_compressFrom) * m_compressFactor);
}

std::vector<short> CMillDataEx::CaptureInnerBlock() const {
  std::vector<short> block;
  if (m_grid == nullptr) return block;
  const int rows = InnerRows();
  const int columns = InnerColumns();
  block.reserve(static_cast<std::size_t>(rows) * columns);
  for (int i = 0; i < rows; ++i) {
    // Skips the guard rows above and the guard cells to the left: with a band of 5 and 40 columns,
    // inner row 0 starts at cell 205.
    const short* row = m_grid.get() + static_cast<std::size_t>(i + m_guardBand) * m_columns + m_guardBand;
    block.insert(block.end(), row, row + columns);
  }
  return block;
}

bool CMillDataEx::EnvelopeAndLift(bool fromFootModel) {
  std::vector<short> target;
  // Copied before the envelope pass, so the lift works against the heights the pass was given,
  // whatever it leaves in the grid.
  if (m_lift && !fromFootModel) target = CaptureInnerBlock();
  if (!BallApproximation(false)) return false;
  if (!m_lift) return true;
  envelopelift::Nodes nodes;
  nodes.rows = GetBallArrayData();
  nodes.nodeRows = InnerRows();
  nodes.nodeColumns = InnerColumns();
  nodes.spacing = m_resolution;
  nodes.xOffset = GetXOffset();
  nodes.yOffset = GetYOffset();
  envelopelift::Surface surface;
  if (fromFootModel) {
    CFootBuilder* foot = m_mill->GetFootBuilder();
    // Compression is applied to these finer samples as well, so the lift clears the same squeezed
    // surface that the cells hold and not the higher raw model.
    surface.lattice = [this, foot](short x0, short y0, short pitch, int nx, int ny, float* out) {
      std::vector<short> heights(static_cast<std::size_t>(nx) * ny);
      foot->TotalEvaluationLattice(x0, y0, pitch, nx, ny, heights.data());
      if (m_samples != Samples::kCompressedFootModel) {
        for (std::size_t i = 0; i < heights.size(); ++i) out[i] = static_cast<float>(heights[i]);
        return;
      }
      for (std::size_t i = 0; i < heights.size(); ++i) out[i] = static_cast<float>(Compressed(heights[i]));
    };
  } else {
    surface.nodeHeights = &target;
  }
  // Cutter diameter in millimetres to radius in tenths: 38.1 mm x 5 = 190.5.
  envelopelift::Lift(nodes, surface, m_mill->GetHardware()->GetCutHeadMM() * 5.0);
  return true;
}

bool CMillDataEx::CreateNegative(bool cleanup) {
  if (!CanCreate()) return false;
  Fill();
  // Read after Fill, which sets m_samples; smoothed kinds report kNodesOnly and are lifted over
  // their cells.
  const bool made = EnvelopeAndLift(m_samples != Samples::kNodesOnly);
  if (cleanup) CleanupGarbage();
  return made;
}

bool CMillDataEx::CreatePositive(bool cleanup) {
  if (!CanCreate()) return false;
  Fill();
  BallApproximation(false);
  // Taken once, before the grid is changed, so that Shuffle and Flip work from the same height.
  const short high = HighPoint();
  Shuffle(high);
  ActualBallValue();
  ThicknessConstant(static_cast<short>(-LowPoint()));
  Flip(high);
  Shuffle(0);
  // The flipped cells no longer match the foot model, so the lift has to use the cells, whatever
  // m_samples says.
  const bool made = EnvelopeAndLift(false);
  if (cleanup) CleanupGarbage();
  return made;
}

short CMillDataEx::At(short x, short y) {
  if (m_ballArray->IsEmpty()) return m_maxHeight;
  return m_ballArray->GetInterpolatedZ(x, y);
}

void CMillDataEx::StraightCutPath(CShortPoint2d& first, CShortPoint2d& second, short step, short /*zOffset*/,
                                  short reverse, CShortPointList3d* path) {
  if (path == nullptr) return;
  // The library's sampling of the line; the heights are the envelope's
  // own, not held within the library's 10 .. maximum height.
  CMillData::StraightCutPath(first, second, step, 0, reverse, path);
  // Replaces the library's Z in place and keeps its X and Y.
  for (int i = 0; i < path->GetCount(); ++i) (*path)[i].z = At((*path)[i].x, (*path)[i].y);
}

namespace {

// The first block of rows x columns values of the envelope: the ones At
// reads.
template <class Visit>
void ForEachReadCell(CBallArray& array, short** rows, int innerRows, int innerColumns, Visit visit) {
  // The smaller of both sizes keeps the reads inside the ball array when it differs from the inner
  // block.
  const int r = std::min<int>(innerRows, array.GetRowCount());
  const int c = std::min<int>(innerColumns, array.GetColumnCount());
  for (int i = 0; i < r; ++i)
    for (int j = 0; j < c; ++j) visit(rows[i][j]);
}

// Shifts the whole array, not just the block that was measured. The sum is narrowed to 16 bits, so
// it has to fit.
void AddToEveryCell(short** rows, int rowCount, int columnCount, int d) {
  for (int i = 0; i < rowCount; ++i)
    for (int j = 0; j < columnCount; ++j) rows[i][j] = static_cast<short>(rows[i][j] + d);
}

}  // namespace

// With h = 300 and a highest value of 340, every value moves by -40.
void CMillDataEx::NormalizeTop(short h) {
  short** rows = GetBallArrayData();
  if (rows == nullptr) return;
  int high = -32768;
  ForEachReadCell(*m_ballArray, rows, InnerRows(), InnerColumns(), [&](short v) { high = std::max<int>(high, v); });
  AddToEveryCell(rows, m_ballArray->GetRowCount(), m_ballArray->GetColumnCount(), h - high);
}

// With h = 15 and a lowest value of 22, every value moves by -7.
void CMillDataEx::NormalizeBottom(short h) {
  short** rows = GetBallArrayData();
  if (rows == nullptr) return;
  int low = 32767;
  ForEachReadCell(*m_ballArray, rows, InnerRows(), InnerColumns(), [&](short v) { low = std::min<int>(low, v); });
  AddToEveryCell(rows, m_ballArray->GetRowCount(), m_ballArray->GetColumnCount(), -(low - h));
}
