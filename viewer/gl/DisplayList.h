#pragma once
// The viewer's display objects: what the tool-path pane draws, in inches.
//
// CGLDisplayList is the base: a box (set by the last drawing of the points;
// it always holds the origin), a grid under the box, a translucent plane at
// z = 0 over it, a ruler, and an optional compiled list of its own.
// CBaseVectorDisplay adds the camera a new object starts from; it compiles
// no list. CGLVectorDisplayArray owns the points of one program and draws
// the first n of them: the path as a blue line strip, the points as green
// dots, a yellow ball resting on the last point drawn, then the grid.
//
// Every GL call goes to the context current on the thread. The points are
// drawn straight from their array (one vertex-array call per primitive).
//
// The grid has 0.5-unit squares anchored at the origin; over a box larger
// than about 500 units the step doubles until each axis has at most about
// 1,000 lines, and a box with a coordinate that is not finite gets neither
// grid nor plane.

#include <GL/gl.h>

#include <memory>

#include "viewer/nc/NCPoints.h"

namespace glimrow {

class CGLDisplayList {
 public:
  CGLDisplayList() = default;
  // Deletes the own list (the context that made it must be current).
  virtual ~CGLDisplayList();
  CGLDisplayList(const CGLDisplayList&) = delete;
  CGLDisplayList& operator=(const CGLDisplayList&) = delete;

  // Compiles the own list; answers its id (0: no list).
  virtual GLuint BuildDisplayList() = 0;
  // The own list (compiled first when there is none), then the grid.
  virtual void Draw();
  virtual void SetInitialRotation(const float rotation[3]);
  virtual void SetInitialTranslation(const float translation[3]);
  // False when the object has no camera (or colour) of its own.
  virtual bool GetInitialRotation(float rotation[3]) const;
  virtual bool GetInitialTranslation(float translation[3]) const;
  virtual bool GetBackgroundColour(float colour[3]) const;
  // Moves the ruler along X; nothing in the viewer calls it.
  virtual void ShiftRuler(float by);
  // The translucent plane over the box at z = 0, seen from both sides
  // (only once the box is valid). Blending stays enabled.
  virtual void DrawPlane();
  // Lines parallel to Y at the ruler's x; nothing in the viewer calls it.
  virtual void DrawRuler();
  // The grid under the box at z = -0.1 and the axes at z = -0.01.
  virtual void DrawGrid();

  const float* BoxMin() const { return m_boxMin; }
  const float* BoxMax() const { return m_boxMax; }
  bool BoxValid() const { return m_boxValid; }
  float RulerX() const { return m_rulerX; }
  GLuint ListId() const { return m_listId; }

  // The grid's step for the box: 0.5, doubled until each axis has at most
  // about 1,000 lines; 0 when the box is not finite.
  float GridStep() const;

 protected:
  // Deletes the own list when there is one.
  void DeleteList();

  GLuint m_listId = 0;
  float m_boxMin[3] = {0, 0, 0};
  float m_boxMax[3] = {0, 0, 0};
  float m_rulerX = 5.0f;
  bool m_boxValid = false;
};

class CBaseVectorDisplay : public CGLDisplayList {
 public:
  CBaseVectorDisplay() = default;

  // No list: answers 0.
  GLuint BuildDisplayList() override;
  void SetInitialRotation(const float rotation[3]) override;
  void SetInitialTranslation(const float translation[3]) override;
  bool GetInitialRotation(float rotation[3]) const override;
  bool GetInitialTranslation(float translation[3]) const override;

 protected:
  float m_initialRotation[3] = {0.2f, 3.8f, -89.0f};
  float m_initialTranslation[3] = {-8.6f, 2.2f, 25.59f};
};

class CGLVectorDisplayArray : public CBaseVectorDisplay {
 public:
  // Takes the points over; draws all of them.
  explicit CGLVectorDisplayArray(std::unique_ptr<CSmartPOINT3DArray> points);

  // The first n points (n: the smaller of the count and the draw count),
  // the ball on point n - 1, the grid; the box becomes that of the n points
  // and the origin.
  void Draw() override;

  const CSmartPOINT3DArray& GetPoints() const { return *m_points; }
  int GetDrawCount() const { return m_drawCount; }
  void SetDrawCount(int count) { m_drawCount = count; }

 private:
  // The box of the first n points and the origin (kept while n is unchanged).
  void WidenBox(int n);

  std::unique_ptr<CSmartPOINT3DArray> m_points;  // never null
  int m_drawCount;
  int m_boxCount = -1;  // the n of the box kept
};

// The slider's position as the draw count of a point display: taken when
// the object is a CGLVectorDisplayArray and the position is not greater
// than its number of points. Answers whether it was taken.
bool SetDrawCountFromSlider(CGLDisplayList* object, int position);

// A ball of radius r around (x, y, z): 21 quad strips of 21 vertex pairs,
// without normals (the viewer draws without lighting).
void DrawBall(float x, float y, float z, float r);

}  // namespace glimrow
