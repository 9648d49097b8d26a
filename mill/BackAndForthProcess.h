#pragma once
// The body of the foot milled as a raster: straight passes along Y at fixed
// X positions one step-over apart, alternating in direction and joined by
// short straight turns, each sampled over the height grid so that the cutter
// follows the envelope. The tool-path engine drives it directly: it sets
// the sampling step and calls ComputeNextPath and ComputeTurnPath in turn
// while the current pass is below the pass count, reading the point list
// after each call.

#include <cstdint>

#include "mill/CutPathProcess.h"

class CCutBackAndForthProcess : public CCutPathProcess {
 public:
  // stepOver: spacing of the passes (tenths, positive); side 0 runs from
  // the medial to the lateral edge, 1 the other way; span 50 stops at X = 0
  // instead of the far edge.
  CCutBackAndForthProcess(CMill& mill, short stepOver, short side, short span, int percentFrom, int percentTo);
  CCutBackAndForthProcess(CMill& mill, short stepOver, short side, short span, const char* text);

  int CalcPercentComplete() override;
  bool Execute(CInterrupt& interrupt, CThreadListener* listener) override;
  CString GetName() override { return "CCutBackAndForthProcess"; }

  short GetState() const { return m_state; }
  short GetPassSpacing() const { return m_passSpacing; }
  short GetEndX() const { return m_endX; }
  short GetPassCount() const { return m_passCount; }
  short GetDirection() const { return m_direction; }
  short GetCurrentX() const { return m_currentX; }
  short GetFirstX() const { return m_firstX; }
  short GetCurrentPass() const { return m_currentPass; }
  short GetSamplingStep() const { return m_samplingStep; }
  // Distance between path points along a pass, tenths; must be positive.
  void SetSamplingStep(short step) { m_samplingStep = step; }
  const CShortPoint2d& GetPassStart() const { return m_passStart; }
  const CShortPoint2d& GetPassEnd() const { return m_passEnd; }

 protected:
  bool IsRightToLeft(short leftRight, short side) const;
  short NextXPosition() const;
  void SetupXPath(short stepOver, short side, short span);
  void ComputeNextPath();
  void ComputeTurnPath();
  void RunCurrentPath();
  void RunTurnPath();
  // The step of the current state: compute or run a pass or a turn.
  void RunState();
  // Binds the run, then restarts the spindle after a stop or moves to the
  // first pass; false when the spindle did not restart (the process is then
  // stopped and the machine safe).
  bool StartOrResume(CInterrupt& interrupt, CThreadListener* listener);

  int16_t m_state = 0;
  int16_t m_passSpacing = 0;
  int16_t m_endX = 0;
  int16_t m_passCount = 0;
  int16_t m_direction = 0;
  int16_t m_currentX = 0;
  int16_t m_firstX = 0;
  int16_t m_currentPass = 0;
  int16_t m_samplingStep = 3;
  CShortPoint2d m_passStart;
  CShortPoint2d m_passEnd;

 private:
  void Initialise(short stepOver, short side, short span);
  // Low and high Y of the outline at x, the high one at most the cut
  // orientation's largest Y displacement.
  void PassEnds(short x, short& low, short& high) const;
};

// The same raster with the spindle reversed once, at a fifth of the passes.
class CCutBackAndForthMidRevProcess : public CCutBackAndForthProcess {
 public:
  using CCutBackAndForthProcess::CCutBackAndForthProcess;

  short GetMotorStartDir() override;
  bool Execute(CInterrupt& interrupt, CThreadListener* listener) override;

  // The pass from which the spindle runs reversed.
  short ReversePass() const { return static_cast<short>(m_passCount * 0.2); }
};
