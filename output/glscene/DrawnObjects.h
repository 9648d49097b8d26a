#pragma once
// The machine around the tool paths of a 3-D view, drawn in immediate mode
// (inside or outside a display list): the axes, the mill's travel area, the
// sheet at its place on the table, the contour cutter and the trim tool as
// circles at the sheet origin, the fixed milling bands, and the top of the
// sheet. Sizes come from the CNC configuration record in millimetres: the
// sheet top reads them when it is made, the mill table when it draws. Both
// read the process-wide record unless given one.
//
// The sheet origin is (X_ZERO, Y_ZERO) when zero offsets are used, else
// (0, 0).

#include "engine/CNCConfig.h"

class CGLDrawnObjects {
 public:
  virtual ~CGLDrawnObjects() = default;
  virtual void Draw() = 0;
};

// The upper face of the sheet. Modes: 0 none, 1 transparent (drawn blended
// and unlit, lighting on and blending off afterwards), any other value
// solid (drawn in the current lighting and blending).
class CGLDrawSheetTop : public CGLDrawnObjects {
 public:
  static constexpr int kNone = 0, kTransparent = 1, kSolid = 2;

  // Mode and sizes from the record (the mode is its show-sheet-top value).
  explicit CGLDrawSheetTop(const CCNCConfig& config = CCNCConfig::GetReference());
  void Draw() override;

  int GetMode() const { return m_mode; }
  void SetMode(int mode) { m_mode = mode; }

 private:
  int m_mode;
  float m_originX, m_originY;
  float m_width;   // along X
  float m_length;  // along Y
  float m_top;     // height of the upper face
};

// A tool as a circle of 48 segments at z = 0 in its colour and line width;
// the line width in force before is restored.
class CGLDrawMillEnd : public CGLDrawnObjects {
 public:
  CGLDrawMillEnd(float radius, float centreX, float centreY, float lineWidth, const float colour[4]);
  void Draw() override;

 private:
  float m_colour[4];
  float m_radius, m_centreX, m_centreY, m_lineWidth;
};

// The mill table: axes, cutter and trim tool circles, travel area, sheet and
// the fixed milling bands. Lighting on and blending off afterwards, the line
// width as before.
class CGLDrawMillTable : public CGLDrawnObjects {
 public:
  explicit CGLDrawMillTable(const CCNCConfig& config = CCNCConfig::GetReference());
  void Draw() override;

 private:
  const CCNCConfig& m_config;
};

// Sets the polygon mode to fill and draws one quad (x, y, z), (x, y + ey, z),
// (x + ex, y + ey, z), (x + ex, y, z) in the current colour.
void DrawRect(float x, float y, float z, float extentX, float extentY);
// A line loop of segments vertices at z = 0, the first at (x + radius, y),
// each next one turned on by 2 pi / segments (single precision, step by
// step).
void DrawCircle(float x, float y, float radius, int segments);
void DrawLine(float x1, float y1, float z1, float x2, float y2, float z2);
// The X axis from -a to a, the Y axis to b and the Z axis to c, each with a
// letter mark at its end, in the current colour.
void DrawAxes(float lengthX, float lengthY, float lengthZ);
