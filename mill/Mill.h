#pragma once
// The one object through which a caller uses a mill: its hardware, the foot
// model being milled, the cut orientation, the height grid the orientation
// builds, the minimum thickness, and the worker thread that runs milling
// processes. The mill owns the foot model, the orientation, the grid and the
// worker, and the hardware while the owning flag is set. It is itself the
// listener of its worker's reports, which it passes on to its sink.

#include <memory>
#include <vector>

#include "kabrin/Process.h"
#include "mfc/CriticalSection.h"
#include "mill/LongPoint3d.h"
#include "mill/MillHardware.h"
#include "mill/MillThread.h"
#include "morvell/FootBuilder.h"
#include "morvell/PointLists.h"

class CCutOrientation;
class CMillData;

class CMill : public CMillThreadListener {
 public:
  // A mill on its own interface board at I/O base 0x308.
  CMill();
  CMill(CMillHardware* hardware, bool ownsHardware);
  // Stops and joins a running worker before anything is freed.
  ~CMill() override;
  CMill(const CMill&) = delete;
  CMill& operator=(const CMill&) = delete;

  // Takes the hardware and binds the worker to it. A previously owned
  // hardware is kept alive until the mill is destroyed (what was bound to it
  // may still use it).
  void SetHardware(CMillHardware* hardware, bool ownsHardware);
  CMillHardware* GetHardware() const { return m_hardware; }

  // Keeps a new foot model, deleting the current one; null leaves none.
  void SetFootBuilder(CFootBuilder* builder);
  CFootBuilder* GetFootBuilder() const { return m_footBuilder.get(); }
  // Hands the foot model to the caller and forgets it.
  CFootBuilder* StealFootBuilder();

  // Keeps a new orientation (deleting the current one) and lets it build the
  // height grid; a null orientation is refused.
  void SetCutOrientation(CCutOrientation* orientation);
  CCutOrientation* GetCutOrientation() const { return m_cutOrientation.get(); }

  // Keeps a new height grid, deleting the current one.
  void SetExpandedData(CMillData* grid);
  CMillData* GetExpandedData() const { return m_grid.get(); }

  void SetMinThickness(short tenths) { m_minThickness = tenths; }
  short GetMinThickness() const { return m_minThickness; }

  // The hardware's step-over in millimetres.
  double GetXWidth() const;
  // The origin of the current orientation in steps; untouched without one.
  void GetCurrentOrigin(CLongPoint3d& origin) const;
  // The orientation's origin `which` in millimetres (0 without orientation).
  void GetOrigin(short which, CDoublePoint3d& origin) const;

  // State of the machine and of milling; the locked ones hold the mill's
  // lock for their whole run.
  bool IsInterlocked();
  bool IsBusy();
  bool CouldResume();
  // -1 while busy; else a new worker with the process, and the process's
  // position in its list plus 1.
  short SetProcess(CProcess* process);
  // -1 while busy; else a new worker that takes the processes over, and
  // their number.
  short SetProcessing(CProcessPtrArray& processes);
  // -1 while busy, 0 when the worker cannot be started, 1 when it runs.
  short StartMilling();
  short TerminateMilling();
  short TerminateMillingNoResume();
  void ResetPostTermination();
  // -1 while busy; the start result when the previous list resumes; 0 (after
  // terminating) when there is nothing to resume.
  short ResumePreviousMilling();
  // Brings the machine to rest: Z home, vacuum and cut motor off.
  void FinishTermination();

  // The worker (lent), for callers that watch it.
  CMillThread* GetMillThread() const { return m_worker.get(); }

 protected:
  // 2 for a right foot on hardware that reverses right feet, else 1.
  short GetWhichOrigin() const;
  void ResetProcessThread();
  short StartMillingThread();
  bool RestorePreviousProcess();

 private:
  CCriticalSection m_lock;
  CMillHardware* m_hardware = nullptr;                 // in use; owned when it is m_ownedHardware
  std::unique_ptr<CMillHardware> m_ownedHardware;
  std::vector<std::unique_ptr<CMillHardware>> m_retiredHardware;
  std::unique_ptr<CFootBuilder> m_footBuilder;
  std::unique_ptr<CCutOrientation> m_cutOrientation;
  std::unique_ptr<CMillData> m_grid;
  std::unique_ptr<CMillThread> m_worker;
  short m_minThickness = 0;
};
