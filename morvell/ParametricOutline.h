#pragma once
// The built-in insole outline: a smooth closed curve through fixed control
// points of a left foot, scaled to a length and width and sampled at an even
// spacing along its perimeter.

#include "morvell/PointLists.h"

namespace outline {

// The outline in the outline frame (X + 600 of the foot frame), clockwise with
// X to the right and Y towards the toe, starting at the heel (its lowest Y),
// first point not repeated. Reference length L: the heel lies at Y = -0.1 L,
// the toe at 0.9 L. The X factor scales widths, the Y factor lengths; side 0
// is a left foot (medial side at +X), any other side a right foot (mirrored).
// Points lie about `spacing` tenths apart along the curve (at least 10).
void BuildParametric(short referenceLength, double yFactor, double xFactor, short side, double spacing,
                     CShortPointList2d& out);

// Scales a stored reference outline (outline frame, left foot, clockwise
// from the heel) about X = 600, Y = 0, mirrored for a right foot so that it
// stays clockwise from the heel.
void ScaleStored(const CShortPointList2d& reference, double yFactor, double xFactor, short side,
                 CShortPointList2d& out);

// The outline grown outward by `distance` tenths (each point moved along the
// outward normal of its two neighbours); a negative distance shrinks it.
void Offset(const CShortPointList2d& in, double distance, CShortPointList2d& out);

}  // namespace outline
