#pragma once
// A milling process that is a list of 3-D points: a path in tenths of a
// millimetre in the foot's coordinates. Running it converts each pair of
// neighbouring points into motor steps from the machine's origin and drives
// the three axes from one to the other with an integer line-drawing stepper,
// calling the step delay after every step. It reports progress inside the
// percentage range it was given, stops at the worker's interrupt, and picks
// up again where it stopped. Subclasses fill the path; callers that only
// want the path use the point list and FillPathList and never step.

#include <cstdint>

#include "kabrin/Interrupt.h"
#include "mill/LongPoint3d.h"
#include "mill/MillProcess.h"
#include "mill/MillThread.h"
#include "morvell/FootBuilder.h"
#include "morvell/PointLists.h"

class CBaseStepDelay;
class CMillHardware;
class CTransportControl;

class CCutPathProcess : public CShortPointList3d, public CMillProcess {
 public:
  CCutPathProcess(CMill& mill, int trayBased, int percentFrom, int percentTo);
  // No share of the job: percent range 0 .. 0. The text is not used.
  CCutPathProcess(CMill& mill, int trayBased, const char* text);
  ~CCutPathProcess() override = default;

  // Path side.
  virtual bool FillPathList() { return false; }
  virtual long IteratePath();
  virtual long ExecuteCutPath(long index);
  virtual void Update(long index);
  virtual int CalcPercentComplete();
  virtual bool RestartCutting(CInterrupt& interrupt, CThreadListener* listener);
  virtual short GetMotorStartDir();
  virtual long ExecuteSimCutPath(long index);

  // Process side: binds the interrupt, the listener and the hardware's step
  // delay and answers true; subclasses call it first and run their own
  // sequence.
  bool Execute(CInterrupt& interrupt, CThreadListener* listener) override;
  bool Resume() override;
  bool CouldResume() override { return m_stopped; }

  // Both ends of segment `index` in steps, as ExecuteCutPath uses them.
  void CalculateCutPath(long index, CLongPoint3d& from, CLongPoint3d& to);
  // A point in tenths of a millimetre (relative to the origin) in steps.
  void ConvertToSteps(long x, long y, long z, CLongPoint3d& steps) const;

  void ResetPositionErrors() { m_xPositionErrors = m_yPositionErrors = 0; }
  void EncoderVerifyPosition(CLongPoint3d* steps);
  int GetXPositionErrors() const { return m_xPositionErrors; }
  int GetYPositionErrors() const { return m_yPositionErrors; }

  int GetCurrentIndex() const { return m_currentIndex; }
  void SetCurrentIndex(int index) { m_currentIndex = index; }
  int GetPathKind() const { return m_pathKind; }
  int GetPercentFrom() const { return m_percentFrom; }
  int GetPercentTo() const { return m_percentTo; }
  bool IsStopped() const { return m_stopped; }
  const CLongPoint3d& GetOriginSteps() const { return m_origin; }

  // The progress record that every cut path fills and posts.
  static CutThreadInfo m_CutThreadInfo;

 protected:
  // Steps the machine from `from` to `to` (both in steps); answers the
  // steps made, fewer when the interrupt stopped it.
  long StepBetweenSteps(CLongPoint3d& from, CLongPoint3d& to, CBaseStepDelay* delay);
  // Leaves the process stopped and the machine safe.
  void AbortCutting();
  void MoveToRelativeOrigin(CLongPoint3d& point);
  void MoveToSurfacePoint(CLongPoint2d& point);
  void MoveToHeelCenter();
  // The grid's height at (x, y); 320 without a grid.
  short GridAt(short x, short y) const;

  int m_trayBased;
  int m_xPositionErrors = 0;
  int m_yPositionErrors = 0;
  CMillHardware* m_hardware = nullptr;
  CTransportControl* m_transportControl = nullptr;
  CBaseStepDelay* m_stepDelay = nullptr;
  CFootBuilder* m_footBuilder = nullptr;
  CInterrupt* m_interrupt = nullptr;
  int16_t m_lastPercent = 0;
  int m_pathKind = 0;
  int m_currentIndex = 0;
  int m_percentFrom = 0;
  int m_percentTo = 0;
  CLongPoint3d m_origin;
  double m_xStepsPerMM = 0.0;
  double m_yStepsPerMM = 0.0;
  double m_zStepsPerMM = 0.0;
  double m_percentSpan = 0.0;
  bool m_stopped = false;
};
