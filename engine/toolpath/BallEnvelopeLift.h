#pragma once
// Lifts the nodes of a finished cutter envelope so that a ball of the
// cutter's radius, its tip standing on the envelope, never reaches below the
// surface the envelope was made for.
//
// The kernel pass of the mill library looks at the surface only at grid
// nodes; between the nodes the surface may rise into the ball, most of all
// on steep walls and at coarse spacings. Here the surface is sampled on a
// fine lattice (pitch s / k, at most a quarter of the spacing s and at most
// 5 tenths) and the exact envelope E of that sampled surface,
//   E(p) = max over samples q within the radius R of S(q) - (R - sqrt(R^2 - |q - p|^2)),
// is computed. Then:
//  1. every node is raised to at least ceil(E + 1): the cutter tip read
//     between nodes (bilinear, each step cut toward zero) may lose up to two
//     tenths, so a tenth above the envelope keeps it within a tenth below;
//  2. every cell between four nodes is made safe for the points between
//     them: where the envelope can bulge above the bilinear surface of its
//     corners by no more than half a tenth (bounded by the curvature of the
//     ball at its contact points, s^2 / 4 x R^2 / (R^2 - d^2)^1.5 for a
//     contact at distance d, over the cell's corners and their neighbours),
//     the corners are raised by that bound; elsewhere the envelope is found
//     at check points about a millimetre apart, around the contact points
//     of the corners, and the corners each point leans on rise until the
//     bilinear surface clears it by a tenth.
// Nodes are only ever raised. Samples and nodes are handled in parallel
// pieces on the mill library's pass workers; the result does not depend on
// how the work is split.

#include <functional>
#include <vector>

namespace envelopelift {

// The envelope nodes to lift: `nodeRows` x `nodeColumns` heights (row = X,
// column = Y) reached through `rows`; node (i, j) stands at foot-frame
// ((i - xOffset) x spacing, (j - yOffset) x spacing).
struct Nodes {
  short** rows = nullptr;
  int nodeRows = 0;
  int nodeColumns = 0;
  int spacing = 0;
  int xOffset = 0;
  int yOffset = 0;
};

// The surface the envelope must clear, over the nodes' rectangle: heights
// of foot-frame points, given for a whole lattice at once (nx x ny points
// `pitch` apart from (x0, y0), x outer; called at once from several threads
// for separate bands of rows) or point by point; or node heights
// (row-major, nodeRows x nodeColumns) taken as bilinear between the nodes.
struct Surface {
  std::function<void(short x0, short y0, short pitch, int nx, int ny, float* out)> lattice;
  std::function<double(short x, short y)> height;
  const std::vector<short>* nodeHeights = nullptr;
};

// The number of lattice steps per grid spacing: the smallest k >= 4 that
// divides the spacing with a pitch of at most 5 tenths (the spacing itself
// when none does).
int LatticeDivisions(int spacing);

// Lifts the nodes (see the file comment) for a ball of `radius` tenths.
// Nothing happens for an empty node set, a spacing below 1 or a radius not
// above 0.
void Lift(const Nodes& nodes, const Surface& surface, double radius);

}  // namespace envelopelift
