#pragma once
// Passes that follow the foot's outline instead of crossing it. Each path
// is built from the foot model's top curve: every outline segment gives one
// point moved sideways by an offset, and each point gets a height from the
// grid or a fixed depth. The tool-path engine derives its perimeter from
// CCutPerimeterProcess, replacing GetOffset and GetMinZ, and reads the path
// that FillPathList leaves.

#include <cstdint>

#include "mill/CutPathProcess.h"

// The whole outline at a height over the envelope.
class CCutPerimeterProcess : public CCutPathProcess {
 public:
  CCutPerimeterProcess(CMill& mill, int percentFrom, int percentTo);

  bool FillPathList() override;
  virtual short GetOffset() { return 80; }
  virtual short GetMinZ() { return 60; }
  bool Execute(CInterrupt& interrupt, CThreadListener* listener) override;
  CString GetName() override { return "CCutPerimeterProcess"; }

 protected:
  // Moves to the heel, builds the path and moves to its first point; false
  // (after the abort) when stopped or without a path.
  bool RestartFromScratch();
  // Binds the run and starts fresh or picks up after a stop; false when the
  // run cannot go on.
  bool PrepareRun(CInterrupt& interrupt, CThreadListener* listener);
  // Runs the path unless stopped; true when it reached its end, else false
  // after the abort.
  bool FinishRun(CInterrupt& interrupt);
  // The foot model's outline, or null when there is none to follow.
  CShortPointList3d* Outline() const;
  // The path point of the outline segment from a to b at offset d: X back
  // in the foot frame, Y at most the orientation's largest displacement.
  void SegmentPoint(const CShortPoint3d& a, const CShortPoint3d& b, double d, CShortPoint3d& point) const;
  // Grid height at the point plus GetMinZ, at most 320.
  short HeightOverEnvelope(const CShortPoint3d& point);
};

// One part of the outline, slower.
class CCutHalfPerimeterProcess : public CCutPerimeterProcess {
 public:
  CCutHalfPerimeterProcess(CMill& mill, int percentFrom, int percentTo);

  bool FillPathList() override;
  short GetOffset() override { return 100; }
  short GetMinZ() override { return 40; }
  bool Execute(CInterrupt& interrupt, CThreadListener* listener) override;

  double GetDelayFactor() const { return m_delayFactor; }

 private:
  double m_delayFactor = 1.1;
};

// Cuts the shell free at a fixed depth, outside the outline by the cutter's
// radius.
class CCutoutPerimeterProcess : public CCutPerimeterProcess {
 public:
  CCutoutPerimeterProcess(CMill& mill, int percentFrom, int percentTo);

  bool FillPathList() override;
  void SetOffsets(short offset, short depth) {
    m_offset = offset;
    m_depth = depth;
  }
  short GetCutoutOffset() const { return m_offset; }
  short GetDepth() const { return m_depth; }

 private:
  int16_t m_offset;
  int16_t m_depth;
};

// Trims along the outline at the grid's height plus a depth offset, the
// heights optionally smoothed by a spline.
class CCutPerimeterTrimProcess : public CCutPerimeterProcess {
 public:
  CCutPerimeterTrimProcess(CMill& mill, int percentFrom, int percentTo, bool smooth);

  bool FillPathList() override;
  bool Execute(CInterrupt& interrupt, CThreadListener* listener) override;
  void SetOffsets(short offset, short depth) {
    m_offset = offset;
    m_depthOffset = depth;
  }
  short GetTrimOffset() const { return m_offset; }
  short GetDepthOffset() const { return m_depthOffset; }
  bool IsSmoothed() const { return m_smooth; }

 private:
  int16_t m_offset = 0;
  int16_t m_depthOffset = 0;
  bool m_smooth;
};
