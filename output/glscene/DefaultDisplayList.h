#pragma once
// The demonstration surface a view shows when it is made without a scene: a
// 20 x 20 height field of crossed sine waves whose amplitude grows from 1.0
// at row 0 by 0.5 a row to 6.0 at row 10 and falls again to 1.5 at row 19,
// centred on the origin with a step of 1, drawn as lit quads in four shades
// of blue.

#include <memory>

#include "containers/SmartMatrix.h"
#include "output/glprimitives/GLPrimitives.h"
#include "output/glscene/RenderObject.h"

class CDefaultDisplayList : public CGLRenderObject {
 public:
  void BuildDisplayList() override;
};

// The demonstration height field (20 columns x 20 rows).
std::unique_ptr<CSmartMatrix<float>> MakeDefaultHeightField();

// One quad per cell of the field's first rows x columns values, appended to
// the list: cell (r, k) has the corners (x, y), (x, y + step),
// (x + step, y + step), (x + step, y) with x = (k - (columns - 1) / 2) step
// and y = (r - (rows - 1) / 2) step, heights field[r][k] ... times zScale,
// and its QuadNormal.
void MakeQuadsFromField(const CSmartMatrix<float>& field, int rows, int columns, float zScale, float step,
                        CSmartQuadrilateralList& quads);
