#pragma once
// The insole boundaries of the engine.
//
// CInsoleBoundaryCNC is the boundary a tile measures its item by: its span
// (the width across the foot) and, for clipped items, its outline cut at a
// fraction of the foot length.
//
// CInsoleBoundaryRepair is the boundary of the boundary-map form: when
// creating it fails, it repairs the stored outline records once (a bottom
// outline with fewer points than its top outline gets the top's points) and
// tries again.

#include "morvell/InsoleBoundary.h"

class CInsoleBoundaryCNC : public CInsoleBoundary {
 public:
  ~CInsoleBoundaryCNC() override;

  // The medial plus the lateral extent of the outline from the long axis
  // (outline frame X 600), as a positive width in tenths.
  int GetSpan() const;
  // Cuts the top outline at Y = (int)(total length x fraction) (everything
  // from that line toward the toe; the gap closed by one point on the line)
  // and recomputes the extents. An outline that does not reach the line,
  // or starts beyond it, stays whole.
  void ClipAtFraction(float fraction);
};

class CInsoleBoundaryRepair : public CInsoleBoundary {
 public:
  ~CInsoleBoundaryRepair() override;

  // Create; on failure Repair and, when it repaired, Create once more.
  bool CreateRepaired(short oType, short size, short side, short spacingMM);
  // In the insole boundary database of the scale-factor table's folder:
  // when the record of the top outline name holds more points than the
  // record of the bottom name, the bottom record gets a copy of the top's
  // points. True only when a record was rewritten; false without a folder,
  // without either record, or when nothing needed repair.
  bool Repair();
};
