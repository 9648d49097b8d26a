#pragma once
// The engine's milling height grid: the mill library's grid sampled from the
// foot model by the engine itself, run under the cutter envelope and then
// lifted to the exact ball envelope of the surface it holds, so that the
// ball never reaches below that surface (BallEnvelopeLift.h). Contours read
// it through At and StraightCutPath. Heights and coordinates are 16-bit
// tenths of a millimetre.
//
// The surface the lift clears is the one the grid was made for: the foot
// model itself (with the cut-off compression applied) when the samples are
// the model's heights, else the sampled nodes taken as bilinear (smoothed
// samples, and the flipped surface of a positive).
//
// Decisions of this grid:
//  - At answers the grid's maximum height while no envelope exists (an
//    empty envelope would read as 0: a plunge to the table).
//  - At_PutBased answers the maximum height for a point outside the grid.
//  - CreateNegative and CreatePositive answer false when no envelope could
//    be made (no working grid, no hardware, or no kernel for the guard
//    band).

#include <vector>

#include "mill/MillData.h"

class CMillDataEx : public CMillData {
 public:
  CMillDataEx(CMill& mill, short resolution, short guardBand, short top);
  ~CMillDataEx() override;

  // Fill, envelope, lift; the working grid is freed when cleanup is set.
  bool CreateNegative(bool cleanup) override;
  // Fill, envelope, the actual surface the ball leaves, flipped about the
  // high point, envelope again, lift.
  bool CreatePositive(bool cleanup) override;
  // The lifted envelope interpolated at (x, y).
  short At(short x, short y) override;
  // Points every `step` tenths along the major axis between the two points
  // (from the second to the first when reverse is set), each with its Z from
  // At; zOffset is not used. A step below 1 or a path of length 0 gives an
  // empty path.
  void StraightCutPath(CShortPoint2d& first, CShortPoint2d& second, short step, short zOffset, short reverse,
                       CShortPointList3d* path) override;

  // Adds h - (the highest envelope value) to every envelope value.
  void NormalizeTop(short h);
  // Subtracts (the lowest envelope value) - h from every envelope value.
  void NormalizeBottom(short h);

  short GetTop() const { return m_top; }
  // The lift is on unless switched off (measurements compare both); a new
  // grid takes the process-wide default, which is on.
  void SetEnvelopeLift(bool on) { m_lift = on; }
  bool GetEnvelopeLift() const { return m_lift; }
  static void SetEnvelopeLiftDefault(bool on);
  static bool GetEnvelopeLiftDefault();

 protected:
  short At_PutBased(short x, short y) override;
  // Samples the foot model at every inner cell.
  void Fill() override;
  // Every working cell z becomes h - z.
  void Flip(short h) override;

  // Calls visit(X, Y) for every inner cell in sampling order: X = 0, s, 2s
  // ... up to the positive extent, then -s, -2s ... down to the negative
  // one; Y from the lowest inner column up.
  template <class Visit>
  void ForEachSamplePoint(Visit visit);
  // Inner rows and columns of the grid (without the guard band).
  int InnerRows() const { return m_rows - 2 * m_guardBand; }
  int InnerColumns() const { return m_columns - 2 * m_guardBand; }

  // What the samples of the last Fill are: heights of the foot model, or
  // heights of the model with the cut-off band compressed (cells above
  // compressFrom become compressFrom + (v - compressFrom) x factor), or
  // values that only the nodes hold (smoothed).
  enum class Samples { kFootModel, kCompressedFootModel, kNodesOnly };
  void SetSamples(Samples samples, int compressFrom = 0, float factor = 1.0f) {
    m_samples = samples;
    m_compressFrom = compressFrom;
    m_compressFactor = factor;
  }
  // The compressed height of v (v itself unless compressed).
  int Compressed(int v) const;

  short m_top;

 private:
  // The envelope pass, then the lift over `target` (the centred inner block
  // the pass ran over) or over the foot model; false without envelope.
  bool EnvelopeAndLift(bool fromFootModel);
  std::vector<short> CaptureInnerBlock() const;

  Samples m_samples = Samples::kFootModel;
  int m_compressFrom = 0;
  float m_compressFactor = 1.0f;
  bool m_lift;
};

template <class Visit>
void CMillDataEx::ForEachSamplePoint(Visit visit) {
  if (m_grid == nullptr) return;
  const int s = m_resolution;
  const int positiveXCells = m_rows - 2 * m_guardBand - 1 - m_negativeXCells;
  const int columns = InnerColumns();
  auto row = [&](int X) {
    for (int m = 0; m < columns; ++m) visit(static_cast<short>(X), static_cast<short>((m - m_negativeYCells) * s));
  };
  for (int k = 0; k <= positiveXCells; ++k) row(k * s);
  for (int k = 1; k <= m_negativeXCells; ++k) row(-k * s);
}
