#pragma once
// The members of the height-grid family that smooth or compress the sampled
// foot before the envelope is run, the row smoothers they use, and the
// factory that picks one by the settings.
//
//   CMillDataExMatrix                 samples into a matrix, smooths it as a whole
//     CMillDataBezierInX              every column (along X) as one Bezier curve
//     CMillDataExMaxElevationBezY     compresses the top 5 mm, then every row
//       CMillDataExMaxElevationRangeBezY  with range smoothing
//   CMillDataExMaxElevation           compresses the band above a cut-off
//   CMillDataBezierInY                every row (along Y), one at a time
//     CMillDataBezierRangeInY         with range smoothing
//
// The matrix has one row per grid row (constant X, from the most negative X
// up) and one value per inner column (ascending Y).
//
// Decisions of these kinds:
//  - Cut-off compression is skipped when the cut-off lies at or above the
//    highest sample (nothing to squeeze, and the factor would divide by 0).
//  - Range smoothing leaves the values alone when the highest value does not
//    exceed the range (its weight would divide by 0).

#include "containers/SmartMatrix.h"
#include "engine/toolpath/MillDataEx.h"

class CCNCConfig;

// Smooths values[1 .. n - 2] along the Bezier curve whose control points are
// all n values: values[i] = (int)(B(t_i) + add), t_i = i / n added up in
// float steps of 1 / n. Nothing for n < 3.
void BezierSmoothSamples(short values[], int n, double add);
// Moves each inner value of at least `range` toward the curve by the weight
// (B - min) / (max - range): values[i] = (int)(v + w (B - v) + add).
void BezierRangeSmooth(short values[], int n, double range, double add);

class CMillDataExMatrix : public CMillDataEx {
 public:
  CMillDataExMatrix(CMill& mill, short resolution, short guardBand);

 protected:
  // Samples every inner cell into the matrix, smooths it and writes it back.
  void Fill() override;
  virtual void SmoothSamples(CSmartMatrix<short>& matrix, int rows, int columns, short highest) = 0;
};

class CMillDataBezierInX : public CMillDataExMatrix {
 public:
  using CMillDataExMatrix::CMillDataExMatrix;

 protected:
  void SmoothSamples(CSmartMatrix<short>& matrix, int rows, int columns, short highest) override;
};

class CMillDataExMaxElevation : public CMillDataEx {
 public:
  CMillDataExMaxElevation(CMill& mill, short resolution, short guardBand, short top, short cutoffPercent);
  short GetCutoffPercent() const { return m_cutoffPercent; }

 protected:
  // Samples, then squeezes the band above the cut-off so that the highest
  // sample lands on the top (only when a sample reaches the top).
  void Fill() override;

 private:
  short m_cutoffPercent;
};

class CMillDataBezierInY : public CMillDataEx {
 public:
  CMillDataBezierInY(CMill& mill, short resolution, short guardBand);

 protected:
  // Row by row: samples, smooths and writes back.
  void Fill() override;
  virtual void SmoothSamples(short values[], int n);
};

class CMillDataBezierRangeInY : public CMillDataBezierInY {
 public:
  using CMillDataBezierInY::CMillDataBezierInY;

 protected:
  void SmoothSamples(short values[], int n) override;
};

class CMillDataExMaxElevationBezY : public CMillDataExMatrix {
 public:
  CMillDataExMaxElevationBezY(CMill& mill, short resolution, short guardBand, short limit);
  short GetLimit() const { return m_limit; }

 protected:
  // With the highest sample at or above the limit, the values above
  // limit - 50 are squeezed into the last 50 tenths; then every row is
  // smoothed.
  void SmoothSamples(CSmartMatrix<short>& matrix, int rows, int columns, short highest) override;
  virtual void SmoothRow(short values[], int n);

 private:
  short m_limit;
};

class CMillDataExMaxElevationRangeBezY : public CMillDataExMaxElevationBezY {
 public:
  using CMillDataExMaxElevationBezY::CMillDataExMaxElevationBezY;

 protected:
  void SmoothRow(short values[], int n) override;
};

// A new grid of the kind the settings choose (the caller owns it; the mill
// takes it over with SetExpandedData). By SMOOTHING: 1 Bezier along Y
// (compressed at the top when top > 0), 2 Bezier along X, 3 range smoothing
// along Y (compressed when top > 0); otherwise cut-off compression when
// USEFEATURES has 0x8 and top > 0, else the plain grid with the top (305
// for a top of 0).
CMillDataEx* CreateMillDataForSmoothing(CMill* mill, short resolution, short guardBand, short top);
CMillDataEx* CreateMillDataForSmoothing(CMill* mill, short resolution, short guardBand, short top,
                                        const CCNCConfig& config);
