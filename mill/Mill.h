#pragma once
// The mill facade: the machine's hardware model, the foot model being
// milled, the cut orientation and the height grid the orientation builds,
// and the minimum thickness. The mill owns the foot model, the orientation
// and the grid, and the hardware while the owning flag is set.

#include <memory>
#include <vector>

#include "mill/LongPoint3d.h"
#include "mill/MillHardware.h"
#include "morvell/FootBuilder.h"
#include "morvell/PointLists.h"

class CCutOrientation;
class CMillData;

class CMill {
 public:
  // A mill on its own hardware: an interface board at I/O base 0x308.
  CMill();
  CMill(CMillHardware* hardware, bool ownsHardware);
  virtual ~CMill();
  CMill(const CMill&) = delete;
  CMill& operator=(const CMill&) = delete;

  // Takes the hardware. A previously owned hardware is kept alive until the
  // mill is destroyed (what was bound to it may still use it).
  void SetHardware(CMillHardware* hardware, bool ownsHardware);
  CMillHardware* GetHardware() const { return m_hardware; }

  // Keeps a new foot model, deleting the current one; null leaves none.
  void SetFootBuilder(CFootBuilder* builder);
  CFootBuilder* GetFootBuilder() const { return m_footBuilder; }
  // Hands the foot model to the caller and forgets it.
  CFootBuilder* StealFootBuilder();

  // Keeps a new orientation (deleting the current one) and lets it build the
  // height grid; a null orientation is refused.
  void SetCutOrientation(CCutOrientation* orientation);
  CCutOrientation* GetCutOrientation() const { return m_cutOrientation; }

  // Keeps a new height grid, deleting the current one.
  void SetExpandedData(CMillData* grid);
  CMillData* GetExpandedData() const { return m_grid; }

  void SetMinThickness(short tenths) { m_minThickness = tenths; }
  short GetMinThickness() const { return m_minThickness; }

  // The hardware's step-over in millimetres.
  double GetXWidth() const;
  // The origin of the current orientation in steps; untouched without one.
  void GetCurrentOrigin(CLongPoint3d& origin) const;
  // The orientation's origin `which` in millimetres (0 without orientation).
  void GetOrigin(short which, CDoublePoint3d& origin) const;

 protected:
  // 2 for a right foot on hardware that reverses right feet, else 1.
  short GetWhichOrigin() const;

 private:
  CMillHardware* m_hardware = nullptr;
  std::vector<std::unique_ptr<CMillHardware>> m_retiredHardware;
  CFootBuilder* m_footBuilder = nullptr;
  CCutOrientation* m_cutOrientation = nullptr;
  CMillData* m_grid = nullptr;
  short m_minThickness = 0;
  bool m_ownsHardware = false;
};
