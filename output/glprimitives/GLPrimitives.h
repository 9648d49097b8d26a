#pragma once
// The drawing primitives the render objects of the 3-D views share: surface
// quads from point matrices, polylines, normals, bounding boxes, triangles,
// text from outline-font lists, and the ASCII STL writer. All of them draw
// in the GL context current on the calling thread (fixed-function GL 1.x,
// a compatibility profile); the views call them while a display list is
// being compiled.
//
// Normals: QuadNormal is the normalised cross product (c0 - c3) x (c1 - c0)
// of a quad's corners, CrossNormal and TriangleNormal normalise theirs; a
// product of length 0 is left as it is (no division by 0).
//
// No window library: the viewer links this too.

#include <GL/gl.h>

#include "containers/SmartPtrList.h"
#include "mfc/MfcTypes.h"
#include "output/gcodepoints/Point3D.h"

namespace GLPrimitivesNamespace {

// A surface cell: four corners in drawing order and its unit normal.
struct QuadrilateralStruct {
  float corners[4][3];
  POINT3D normal;  // flag 0
};

// Cells whose corners lie below this height are holes in the surface.
constexpr double kSurfaceFloorZ = -40.0;
// Corners below this height leave out a triangle of a triangle mesh.
constexpr float kTriangleFloorZ = -1.0f;
// The outline-font lists of character 0 to 254 start at this list id.
constexpr GLuint kFontListBase = 1000;

// The surface of a point matrix as quads, cell (i, j) with the corners
// P[i][j], P[i][j+1], P[i+1][j+1], P[i+1][j], each corner in the colour of
// its place in the cell (colours: four RGBA). A cell with a corner below
// kSurfaceFloorZ is left out; the corners of every drawn cell widen the box.
// Sets the polygon mode of the face first.
void DrawSurfaceQuads(POINT3D* const* rows, int rowCount, int columnCount, const float colours[16], float boxMin[3],
                      float boxMax[3], GLenum face, GLenum mode);

// One line segment per pair of consecutive points, in the current colour.
void DrawPolyline(const CSmartPOINT3DList& path);

void QuadNormal(const float corners[4][3], double normal[3]);
// Each minimum coordinate takes any smaller corner coordinate, each maximum
// any larger one.
void WidenBox(const float (*corners)[3], short count, float boxMin[3], float boxMax[3]);
// first x second, normalised.
void CrossNormal(const double first[3], const double second[3], float normal[3]);
// CrossNormal of (corner 0 - corner 1) and (corner 1 - corner 2).
void TriangleNormal(const float triangle[3][3], float normal[3]);
// One triangle with its normal (also handed back) and a colour per corner.
void DrawTriangle(const float triangle[3][3], const float colours[3][4], float normal[3]);

// The text as calls of the outline-font lists (kFontListBase + character
// code), moved, turned (axis x, y, z and the angle in degrees) and scaled;
// the model-view matrix is restored afterwards.
void DrawText3D(const char* text, const float rotation[4], const float translation[3], const float scale[3]);

// Creates or truncates the file (a path in the system's form) and writes
// "solid <path>", every line, then "endsolid", each line ended by CR LF.
// False when the file cannot be created or a write or the close fails.
bool WriteAsciiSTL(const CStringArray& lines, const char* path);
// Appends the seven lines of one facet with TriangleNormal.
void AppendSTLFacet(const float triangle[3][3], CStringArray& lines);

// ---- primitives no scene of the system uses ----------------------------------
// Two triangles per cell, P[i][j] P[i][j+1] P[i+1][j+1] and P[i][j]
// P[i+1][j+1] P[i+1][j], in the colour; a triangle with a corner below
// kTriangleFloorZ is left out. The first triangle of a cell also gets a red
// line of length 1 along its normal from its first corner.
void DrawTriangleMesh(POINT3D* const* rows, int rowCount, int columnCount, const float colour[4]);
// DrawTriangle, unless a corner lies below kTriangleFloorZ; true when drawn.
bool DrawTriangleAboveFloor(const float triangle[3][3], const float colours[3][4]);
// A line from each point of one matrix to the point at the same place of
// the other, over the rows and columns both have.
void DrawMatrixJoins(POINT3D* const* first, POINT3D* const* second, int rowCount, int columnCount);
// Appends count points of the circle around the centre (at the centre's
// height), the first at angle 0, counter-clockwise.
void AppendCirclePoints(CSmartPOINT3DList& points, const POINT3D& centre, double radius, int count);
// A sphere as bands of quad strips from the south to the north pole, each
// band slices quads around, with outward normals.
void DrawSphereStrips(const POINT3D& centre, double radius, int bands, int slices);
// The end of a translucent pass: blending off, lighting on.
void EndTranslucentPass();

}  // namespace GLPrimitivesNamespace

// The owning list of surface cells.
using CSmartQuadrilateralList = CSmartPtrList<GLPrimitivesNamespace::QuadrilateralStruct>;
