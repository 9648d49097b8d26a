#pragma once
// The foot model the mill and the tool-path engine work on: a surface of
// heights over the foot frame and the insole outline, realised as the surface
// of a negative, an expanded negative or a positive cut.
//
// Foot frame: X across the foot, Y along it towards the toe, origin (0, 0)
// on the foot's long axis about a tenth of the insole length in front of the
// heel; a left foot has its medial side at +X, a right foot its lateral side.
// The outline (GetTopCurve) is kept in the outline frame, X + 600; the
// intersection queries take and answer foot-frame coordinates. All lengths
// are tenths of a millimetre.

#include <memory>

#include "morvell/FootSurface.h"
#include "morvell/InsoleBoundary.h"
#include "morvell/PinField.h"
#include "morvell/PointLists.h"

class CFoot;

// A scanned foot as the model needs it.
struct CFootScan {
  short side = 0;       // 0 left, any other value right
  short size = 9;       // shoe size of the scale-factor table
  short orthoType = 0;  // orthotic type index of the scale-factor table
  short thickness = 0;  // shell thickness, tenths of a millimetre
  CPinField::Pins pins{};  // [across][along], tenths of a millimetre
};

class CFootBuilder {
 public:
  // The model of a scanned foot. A size outside the scale-factor table is
  // taken as the nearest size of the table and an unknown orthotic type as
  // type 0, so every foot gets an outline. The outline points lie about
  // `spacingMM` millimetres apart.
  explicit CFootBuilder(const CFootScan& scan, short spacingMM = 4);
  // The model of a stored foot: its pin heights, side, size, orthotic type
  // and thickness, outline points about `spacingMM` millimetres apart (4 for
  // the first form). The flag would ask for the foot's modification
  // components, which the model does not apply.
  CFootBuilder(CFoot& foot, bool withModifications);
  CFootBuilder(CFoot& foot, short spacingMM, bool withModifications);
  // The scan of a stored foot as the model reads it.
  static CFootScan ScanOf(CFoot& foot);
  virtual ~CFootBuilder();
  CFootBuilder(const CFootBuilder&) = delete;
  CFootBuilder& operator=(const CFootBuilder&) = delete;

  // Extents of the current realisation's outline about the origin, never
  // negative: the whole length along Y, the part of it below Y = 0, and the
  // widths to the medial and the lateral edge.
  virtual short GetTotalLength() const { return totalLength_; }
  virtual short GetNegativeExtent() const { return negativeExtent_; }
  virtual short GetMedialWidth() const { return medialWidth_; }
  virtual short GetLateralWidth() const { return lateralWidth_; }

  short GetLeftRight() const { return side_; }  // exactly 0 (left) or 1 (right)
  short GetThickness() const { return thickness_; }
  // Raises the shell: every evaluated height includes the thickness.
  void SetThickness(short tenths) { thickness_ = tenths; }

  // Surface height to mill at (x, y) of the foot frame, thickness included;
  // the third argument is reserved (callers pass 0).
  virtual short TotalEvaluation(short x, short y, int reserved);
  // TotalEvaluation at nx x ny points `pitch` apart from (x0, y0), x outer
  // (out[a * ny + b]); the same values, sampled faster where the surface
  // allows.
  virtual void TotalEvaluationLattice(short x0, short y0, short pitch, int nx, int ny, short* out);

  // Realisations. Negative: the plain surface inside the insole outline.
  // Expanded negative: the same surface inside the outline grown outward by
  // `expansion` tenths. Positive: the surface lifted by a ball of radius
  // `radius` tenths rolled over it (the surface offset along its normal,
  // z + radius x sqrt(1 + slope^2)), inside the plain outline.
  void NegativeMillGeometryRealization();
  void NegativeMillGeometryRealization(double expansion);
  void PositiveMillGeometryRealization(double radius);
  void NegativeGeometryRealization() { NegativeMillGeometryRealization(); }

  // The current outline with the evaluated height in z, outline frame; the
  // caller may clip it in place and then call EstablishTopCurveExtents.
  CShortPointList3d* GetTopCurve() { return &topCurve_; }
  void EstablishTopCurveExtents();
  // Index of the toe point (highest Y) on the top curve.
  int GetTop0Index() const { return top0Index_; }

  // Low and high Y where the vertical line at foot-frame x meets the outline;
  // false (low = high = Y of the nearest outline point) when it misses.
  bool VertLineIsectBoundary(short x, short& low, short& high) const;
  // Low and high foot-frame X where the horizontal line at y meets the
  // outline; false (x1 = x2 = X of the nearest outline point) when it misses.
  bool FindHorzIntersections(short y, short& x1, short& x2) const;

  CInsoleBoundary* GetBoundary() { return boundary_.get(); }

 protected:
  // A model of any surface and outline; side 0 left, any other value right.
  CFootBuilder(std::unique_ptr<CFootSurface> surface, std::unique_ptr<CInsoleBoundary> boundary, short side,
               short thickness);

 private:
  enum class Realisation { kNegative, kPositive };
  void Realise(Realisation kind, double expansion, double radius);

  std::unique_ptr<CFootSurface> surface_;
  std::unique_ptr<CInsoleBoundary> boundary_;
  CShortPointList3d topCurve_;
  Realisation realisation_ = Realisation::kNegative;
  double radius_ = 0.0;
  short side_ = 0;
  short thickness_ = 0;
  short totalLength_ = 0;
  short negativeExtent_ = 0;
  short medialWidth_ = 0;
  short lateralWidth_ = 0;
  int top0Index_ = 0;
};
