#pragma once
// Where stored insole outlines come from. The boundary-map catalogue plugs in
// here; until one is installed in the scale-factor table, every outline is
// the built-in parametric one.

#include "morvell/PointLists.h"

class COutlineCatalogue {
 public:
  virtual ~COutlineCatalogue() = default;
  // True when the catalogue's store could be opened and holds outlines.
  virtual bool IsValid() const = 0;
  // The outline stored under `name` for the reference size (factors 1.0), in
  // the outline frame, clockwise from the heel, for a left foot; false when
  // the catalogue holds no outline of that name.
  virtual bool FindOutline(const char* name, CShortPointList2d& outline) const = 0;
};
