#pragma once
// Grid counts of the hemisphere meshes of the 3-D views: how many samples
// cover an extent on both sides of a centre sample.

// 2 x trunc(extent / step + 0.5) + 1: an odd count, the centre sample and
// the rounded number of steps on each side.
int OddGridCount(double extent, double step);

// ceil(OddGridCount(extent, step) x 0.5), the product and the ceiling taken
// in single precision.
int HalfGridCount(double extent, double step);
