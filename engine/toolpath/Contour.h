#pragma once
// Contours: the cutting passes of one item, sampled from the item's height
// grid on the virtual mill (built by its cut orientation) and written as
// G-code lines through the line writer. All coordinates are 16-bit tenths
// of a millimetre in the mill's frame.
//
//  - CBackAndForthContour: the mill library's raster, passes along Y one
//    path spacing apart, joined by turns along the outline.
//  - CSideToSideContour: rows along X one path spacing apart from the heel
//    to the toe (the last row always at the toe), alternating in direction
//    and joined by side moves at the slow feed; the row passes speed up
//    along the contour feed ramp. A heel that the first row only touches is
//    cut as a cap along the outline instead.
//  - CPerimeterContour: the outline at a height over the envelope (built,
//    not used by the jobs).
//
// The first pass of a contour is its entry: the preparatory moves to its
// first point, then (CONTOURPLUNGE 1) a progressive Z plunge and the pass,
// both at 60 % of the current feed. The plunge never climbs past the
// writer's maximum Z (a decision: over a steep first pass its raised legs
// would).
//
// Decisions: a step spacing below 1 is not taken (the contour keeps the one
// it has); the search for the first row that meets the outline stops at the
// last row; the raster writes no turn after its last pass (the process
// leaves that pass in its list, and writing it again would drag the cutter
// straight back along the pass).

#include <memory>

#include "engine/GCodeLineWriter.h"
#include "engine/PointListHelpers.h"
#include "engine/toolpath/SlopingZPath.h"
#include "mill/BackAndForthProcess.h"
#include "mill/PerimeterProcess.h"

class CBlockTextArray;
class CFootBuilder;
class CMill;

class CContour {
 public:
  CContour() = default;
  // The plunge ramp into `pass` from the sheet top in steps of `step`; the
  // ramp's point count.
  virtual int BuildRampPath(const CShortPointList3d& pass, CShortPointList3d& ramp, short sheetTop, short step) = 0;
  virtual ~CContour();
  virtual void SetStepSpacing(short tenths) = 0;
  virtual void WriteGCode(CBlockTextArray& block, CGCodeLineWriter& writer, CGCodeWriterValues values,
                          unsigned& lineCounter) = 0;

 protected:
  // The extents of the outline, computed on first use after FreeExtents.
  const CPointListExtents& OutlineExtents(const CShortPointList3d& outline);
  void FreeExtents() { m_extents.reset(); }
  // The entry of a contour with its first pass (see the file comment).
  void WriteEntry(CBlockTextArray& block, CGCodeLineWriter& writer, const CGCodeWriterValues& values,
                  unsigned& lineCounter, const CShortPointList3d& pass);

 private:
  std::unique_ptr<CPointListExtents> m_extents;
};

class CSideToSideContour : public CContour {
 public:
  // The flag is not used.
  CSideToSideContour(CMill* mill, bool flag);

  int BuildRampPath(const CShortPointList3d& pass, CShortPointList3d& ramp, short sheetTop, short step) override;
  void SetStepSpacing(short tenths) override;
  void WriteGCode(CBlockTextArray& block, CGCodeLineWriter& writer, CGCodeWriterValues values,
                  unsigned& lineCounter) override;

  short GetRowCount() const { return m_rowCount; }
  short GetFirstRowY() const { return m_firstRowY; }
  short GetLastRowY() const { return m_lastRowY; }
  short GetRowSpacing() const { return m_rowSpacing; }
  short GetStepSpacing() const { return m_stepSpacing; }
  // The Y of row i: first row Y + i x spacing, the last row at the last row Y.
  short RowY(int row) const;
  // The ends of the row at height y on the outline (foot frame X), false when
  // y lies outside the outline's Y range.
  bool RowEnds(short y, short& startX, short& endX);

 private:
  // The heel cap when the first row only touches the outline; false when
  // there is none.
  bool BuildHeelCap(CShortPointList3d& cap);

  CMill* m_mill;
  CFootBuilder* m_footBuilder;
  short m_direction = 0;
  short m_rowSpacing = 0;
  short m_rowIndex = 0;
  short m_firstRowY = 0;
  short m_stepSpacing = 3;
  short m_rowCount = 0;
  short m_currentRowY = 0;
  short m_lastRowY = 0;
  CShortPoint2d m_rowStart;
  CShortPoint2d m_rowEnd;
  CShortPoint2d m_firstRowStart;  // the first row's crossing, as constructed
  CShortPoint2d m_firstRowEnd;
  CSlopingZPath<CShortPointList3d, CShortPoint3d, short> m_ramp;
};

class CBackAndForthContour : public CContour, public CCutBackAndForthProcess {
 public:
  // The raster at the path spacing, side 0, the full width, 15 to 100 %.
  explicit CBackAndForthContour(CMill* mill);
  CBackAndForthContour(CMill* mill, short stepOver, short side, short span, int percentFrom, int percentTo);

  int BuildRampPath(const CShortPointList3d& pass, CShortPointList3d& ramp, short sheetTop, short step) override;
  // Kept; the raster passes step by the process's own sampling step.
  void SetStepSpacing(short tenths) override;
  void WriteGCode(CBlockTextArray& block, CGCodeLineWriter& writer, CGCodeWriterValues values,
                  unsigned& lineCounter) override;
  CString GetName() override { return "CBackAndForthContour"; }

  short GetStepSpacing() const { return m_contourStepSpacing; }

 private:
  // The turn to the next pass; after the last pass the list is emptied (the
  // library leaves the last pass in it, which would be cut again backwards).
  void ComputeTurn();

  short m_contourStepSpacing = 3;
  CSlopingZPathAlongY<CShortPointList3d, CShortPoint3d, short> m_ramp;
};

// The outline at GetMinZ over the envelope, its heights smoothed; the toe
// segment and a toe plunge. Nothing in the jobs builds it.
class CPerimeterContour : public CCutPerimeterProcess {
 public:
  explicit CPerimeterContour(CMill* mill);

  short GetOffset() override { return 0; }
  short GetMinZ() override { return m_minZ; }
  CString GetName() override { return "CPerimeterContour"; }

  void SetMinZ(short z) { m_minZ = z; }
  // Fills the perimeter path and smooths its heights; false without a path.
  bool FillSmoothedPath();
  // The run of the path around its point of greatest Y whose heights stay
  // within 20 tenths above that point's, after the preparatory moves, at the
  // fast feed. Nothing without a path.
  void WriteToeSegment(CBlockTextArray& block, CGCodeLineWriter& writer, CGCodeWriterValues values,
                       unsigned& lineCounter);
  // Three 20-point stretches of the path centred on the vertex nearest
  // `near`, the first a third of the minimum Z down, the next two thirds,
  // the last on the envelope, after the preparatory moves, as one pass.
  void WriteToePlunge(CBlockTextArray& block, CGCodeLineWriter& writer, CGCodeWriterValues values,
                      unsigned& lineCounter, const CShortPoint3d& near);

 private:
  short m_minZ = 100;
};
