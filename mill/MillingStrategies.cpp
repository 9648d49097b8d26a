/*
 * Builds each job's process list inside the strategy's constructor, so the job is fixed before
 * anything runs. The cutting strategies share one frame: check for a foot builder, add preparation
 * and motor, add the cuts, then add the finishing process. The cuts of one list divide 0 to 100
 * into adjoining ranges, so moving one boundary means moving its neighbour too. The homing, reset
 * and error-test strategies skip the foot check and hold a single process.
 */
#include "mill/MillingStrategies.h"

#include <cmath>

#include "mill/BackAndForthProcess.h"
#include "mill/MachineProcesses.h"
#include "mill/Mill.h"
#include "mill/PerimeterProcess.h"

namespace {

// Raster sides: from the lateral edge (the standard order) or the medial one.
constexpr short kLateralFirst = 1;
constexpr short kMedialFirst = 0;
constexpr short kFullSpan = 100;

// The offsets are set here, before the process enters a list, because its constructor does not
// take them. The caller receives a bare pointer and must pass it to Add.
CCutPerimeterTrimProcess* Trim(CMill& mill, int from, int to, bool smooth, short offset, short depthOffset) {
  auto* trim = new CCutPerimeterTrimProcess(mill, from, to, smooth);
  trim->SetOffsets(offset, depthOffset);
  return trim;
}

}  // namespace

// Every strategy below passes true for deleteProcesses; the processes are made with new and no
// other pointer to them is kept here.
CStandardMilling::CStandardMilling(CMill& /*mill*/, bool deleteProcesses, int growBy)
    : CProcessPtrArray(deleteProcesses, growBy) {}

void CStandardMilling::AddPerimeters(CMill& mill) {
  // These two ranges use up 0 to 14, which is why a raster that follows them starts at 15.
  Add(new CCutPerimeterProcess(mill, 0, 9));
  Add(new CCutHalfPerimeterProcess(mill, 10, 14));
}

bool CStandardMilling::HasFoot(CMill& mill) { return mill.GetFootBuilder() != nullptr; }

// Truncates instead of rounding: a width of 2.57 gives 25.7 and so 25, not 26.
short CStandardMilling::StepOver(CMill& mill) { return static_cast<short>(std::trunc(mill.GetXWidth() * 10.0)); }

void CStandardMilling::AddPreparation(CMill& mill) {
  Add(new CPreMillProcess(mill));
  // The foot builder is dereferenced unchecked, so a constructor must test HasFoot before calling
  // this. Any nonzero side becomes direction 1.
  const short direction = mill.GetFootBuilder()->GetLeftRight() != 0 ? 1 : 0;
  Add(new CMotorProcess(mill, direction, 6));
}

CBasicMilling::CBasicMilling(CMill& mill) : CStandardMilling(mill, true, 5) {
  if (!HasFoot(mill)) return;
  AddPreparation(mill);
  AddPerimeters(mill);
  Add(new CCutBackAndForthProcess(mill, StepOver(mill), kLateralFirst, kFullSpan, 15, 100));
  Add(new CFinishMillingProcess(mill));
}

CBasicMillingMidMotorReverse::CBasicMillingMidMotorReverse(CMill& mill) : CStandardMilling(mill, true, 5) {
  if (!HasFoot(mill)) return;
  AddPreparation(mill);
  AddPerimeters(mill);
  Add(new CCutBackAndForthMidRevProcess(mill, StepOver(mill), kLateralFirst, kFullSpan, 15, 100));
  Add(new CFinishMillingProcess(mill));
}

CBasicMillingMedialToLateral::CBasicMillingMedialToLateral(CMill& mill) : CStandardMilling(mill, true, 5) {
  if (!HasFoot(mill)) return;
  AddPreparation(mill);
  AddPerimeters(mill);
  Add(new CCutBackAndForthProcess(mill, StepOver(mill), kMedialFirst, kFullSpan, 15, 100));
  Add(new CFinishMillingProcess(mill));
}

CBasicMillingWithTrim::CBasicMillingWithTrim(CMill& mill, short offset, short depthOffset)
    : CStandardMilling(mill, true, 7) {
  if (!HasFoot(mill)) return;
  AddPreparation(mill);
  AddPerimeters(mill);
  // Stops at 90, not 100, to leave 91 to 100 for the trim that follows.
  Add(new CCutBackAndForthProcess(mill, StepOver(mill), kLateralFirst, kFullSpan, 15, 90));
  Add(Trim(mill, 91, 100, true, offset, depthOffset));
  Add(new CFinishMillingProcess(mill));
}

CTrimOnlyMilling::CTrimOnlyMilling(CMill& mill, short offset, short depthOffset) : CStandardMilling(mill, true, 4) {
  if (!HasFoot(mill)) return;
  AddPreparation(mill);
  // The only cut in this list, so it takes the whole range, and unlike the trim after a raster it
  // is not smoothed.
  Add(Trim(mill, 0, 100, false, offset, depthOffset));
  Add(new CFinishMillingProcess(mill));
}

CCutoutOnlyMilling::CCutoutOnlyMilling(CMill& mill) : CStandardMilling(mill, true, 4) {
  if (!HasFoot(mill)) return;
  AddPreparation(mill);
  Add(new CCutoutPerimeterProcess(mill, 0, 100));
  Add(new CFinishMillingProcess(mill));
}

CBackAndForthOnlyMilling::CBackAndForthOnlyMilling(CMill& mill) : CStandardMilling(mill, true, 4) {
  if (!HasFoot(mill)) return;
  AddPreparation(mill);
  // No perimeter cuts come first, so the raster starts at 0 instead of 15.
  Add(new CCutBackAndForthProcess(mill, StepOver(mill), kLateralFirst, kFullSpan, 0, 100));
  Add(new CFinishMillingProcess(mill));
}

CBackAndForthOnlyMillingMedialToLateral::CBackAndForthOnlyMillingMedialToLateral(CMill& mill)
    : CStandardMilling(mill, true, 4) {
  if (!HasFoot(mill)) return;
  AddPreparation(mill);
  Add(new CCutBackAndForthProcess(mill, StepOver(mill), kMedialFirst, kFullSpan, 0, 100));
  Add(new CFinishMillingProcess(mill));
}

// Needs no foot builder, so the list is filled even for a mill without a foot model.
CHomeTransportMilling::CHomeTransportMilling(CMill& mill) : CStandardMilling(mill, true, 2) {
  Add(new CHomeTransportProcess(mill));
}

CHomeZTransportMilling::CHomeZTransportMilling(CMill& mill) : CStandardMilling(mill, true, 2) {
  Add(new CHomeZProcess(mill));
}

CResetMilling::CResetMilling(CMill& mill) : CStandardMilling(mill, true, 2) { Add(new CResetMillingProcess(mill)); }

CTestMillingError::CTestMillingError(CMill& mill) : CStandardMilling(mill, true, 2) {
  Add(new CErrorTestProcess(mill));
}
