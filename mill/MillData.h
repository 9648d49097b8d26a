#pragma once
// The milling height grid: the foot model sampled on a square grid at the
// step-over spacing, plus the minimum thickness, corrected for the table's
// plane and run under the ball cutter's envelope, so that At(x, y) answers
// the height of the cutter tip over any point of the foot frame.
//
// Cells are 16-bit heights in tenths of a millimetre, row-major, row = X,
// column = Y, with a border of `guard band` cells on every side. Derived
// grids use the protected members and steps as building blocks.

#include <cstdint>
#include <memory>

#include "mill/BallArray.h"
#include "morvell/PointLists.h"

class CMill;

class CMillData {
 public:
  // Sizes and zeroes the grid for the mill's current foot model; a negative
  // maxHeight means 320. Without a foot model, with a spacing below 1, a
  // negative guard band, or a grid too large for 16-bit row and column
  // counts, no working grid is made: the create operations then answer
  // false and At the maximum height.
  CMillData(CMill& mill, short resolution, short guardBand, short maxHeight);
  CMillData(const CMillData&) = delete;
  CMillData& operator=(const CMillData&) = delete;

  virtual bool CreateNegative(bool cleanup);
  virtual bool CreatePositive(bool cleanup);
  // Cutter-tip height at (x, y): the envelope interpolated, at most the
  // maximum height, at least 10; the maximum height (at least 10) while no
  // envelope exists.
  virtual short At(short x, short y);
  // Samples the line between two points every `step` tenths along its major
  // axis (see the .cpp); a step below 1 gives an empty path.
  virtual void StraightCutPath(CShortPoint2d& first, CShortPoint2d& second, short step, short zOffset,
                               short reverse, CShortPointList3d* path);
  virtual ~CMillData();

  short GetResolution() const { return m_resolution; }
  short GetXDim() const { return static_cast<short>(m_rows); }
  short GetYDim() const { return m_columns; }
  short GetXOffset() const { return m_negativeXCells; }
  short GetYOffset() const { return m_negativeYCells; }
  short** GetBallArrayData() { return m_ballArray->GetRows(); }
  std::uint32_t GetCellCount() const { return m_cellCount; }
  short GetMaxHeight() const { return m_maxHeight; }
  short GetGuardBand() const { return m_guardBand; }
  bool HasWorkingGrid() const { return m_grid != nullptr; }
  const CBallArray& GetBallArray() const { return *m_ballArray; }

  // Highest cell (the search starts at 0) and lowest cell (the search starts
  // at 10000) of the working grid.
  short HighPoint() const;
  short LowPoint() const;

 protected:
  // The symmetric grid: maximum height 320, both X sides sized for the wider
  // of the medial and lateral widths, each count rounded as
  // trunc((e + s - 1) / s + 0.5) in real numbers. Refuses as the public
  // constructor does.
  CMillData(short resolution, short guardBand, CMill& mill);

  // The working-grid cell nearest (x, y), at most the maximum height, at
  // least 10 (the maximum height for a point outside the grid).
  virtual short At_PutBased(short x, short y);
  // Writes z into the cell nearest (x, y); a point outside the grid is
  // ignored.
  virtual void Put(short x, short y, short z);
  virtual void Fill();
  // Every cell z becomes base - z, or 10 where that is below 10.
  virtual void Flip(short base);

  void ThicknessConstant(short d);
  void Shuffle(short v);
  void CalibrationCorrection();
  // Runs the kernel pass of the grid's guard band over the whole working
  // grid; false when no kernel exists for it (the ball array is emptied).
  bool BallApproximation(bool actualValue);
  bool ActualBallValue() { return BallApproximation(true); }
  void CleanupGarbage();
  // True when a working grid exists and a kernel for the guard band and the
  // hardware's cutter.
  bool CanCreate() const;

  // Stores the cell counts and allocates the zeroed working grid; nothing
  // when the grid would be too large.
  void Allocate(int medial, int lateral, int negativeY, int positiveY);
  // Index of the cell nearest (x, y) in the working grid, -1 outside it.
  long long CellIndex(short x, short y) const;
  // Calls visit(X, Y) for the inner cells in sampling order: rows from X = 0
  // upward over the positive-X cells, then X = -s downward; columns from the
  // lowest Y upward.
  template <class Visit>
  void ForEachInnerCell(Visit visit);

  CMill* m_mill;
  std::unique_ptr<CBallArray> m_ballArray;
  std::unique_ptr<short[]> m_grid;
  std::uint16_t m_rows = 0;
  short m_columns = 0;
  short m_guardBand = 0;
  short* m_origin = nullptr;
  short m_resolution = 0;
  std::uint16_t m_medialCells = 0;
  std::uint16_t m_lateralCells = 0;
  short m_negativeYCells = 0;
  short m_positiveYCells = 0;
  std::uint32_t m_cellCount = 0;
  short m_maxHeight = 320;
  short m_halfResolution = 0;
  short m_negativeXCells = 0;
  short m_kernelSize = 0;
};
