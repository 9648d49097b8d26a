#pragma once
// The scene of a 3-D view: a render object compiles what it shows into one
// display list once the view's GL context exists, and the view draws that
// list, then the object's immediate-mode overlay, at every paint.
//
// Every GL call here goes to the context current on the calling thread; the
// view makes its context current around building, drawing and destruction.
//
// Display lists: NewListId takes the smallest id n >= 1 that names no list
// (glIsList) and keeps it as the object's list; the id is not reserved, the
// caller compiles into it at once. The destructor deletes the object's list
// and the 255 outline-font lists when it made them.
//
// Outline fonts: CreateOutlineFont makes lists kFontListBase + c for the
// characters c = 0 to 254 of the system's code page: the glyph outlines of
// the font (Qt, sized by a logical-font height, weight normal) tessellated
// with GLU, in em units (one em = 1.0), front face at z = 0, extruded
// towards -z by the extrusion depth with side walls, each list ending with
// a move by the glyph's advance; DrawText3D (GLPrimitives.h) calls them.
// Needs the application's font system (a QGuiApplication).
//
// Errors: ShowError reports the text through CNotifier as an error and
// answers false.

#include <GL/gl.h>

#include "mfc/MfcTypes.h"

class CGLRenderObject {
 public:
  CGLRenderObject();
  virtual ~CGLRenderObject();
  CGLRenderObject(const CGLRenderObject&) = delete;
  CGLRenderObject& operator=(const CGLRenderObject&) = delete;

  // Immediate-mode drawing after the list at every paint; nothing here.
  virtual void DrawOverlay();
  // Compiles the scene into the object's display list.
  virtual void BuildDisplayList() = 0;
  // The camera the scene prefers (translation x, y, z; rotations about X, Y,
  // Z in degrees); false and nothing written when it has none.
  virtual bool GetInitialTranslation(float translation[3]);
  virtual bool GetInitialRotation(float rotation[3]);
  virtual bool ShowError(const CString& text);

  GLuint NewListId();
  GLuint GetListId() const { return m_listId; }
  // Deletes the object's lists in the current context and forgets their
  // ids, so the object can be compiled again in another context (and its
  // destructor touches no context). The view calls it while the context
  // that holds the lists is current, before that context goes.
  void DeleteLists();
  // The list, then the overlay.
  void Draw();
  void CreateOutlineFont(const CString& faceName, float extrusion, int height);
  GLuint GetFontListBase() const { return m_fontListBase; }

  // The box a scene widens while it compiles; it starts at
  // (+100000, +100000, +100000) / (-100000, -100000, -100000).
  float* GetBoxMin() { return m_boxMin; }
  float* GetBoxMax() { return m_boxMax; }

 private:
  GLuint m_listId = 0;        // 0 before the first build
  GLuint m_fontListBase = 0;  // 0 while no font was made
  float m_boxMin[3] = {100000.0f, 100000.0f, 100000.0f};
  float m_boxMax[3] = {-100000.0f, -100000.0f, -100000.0f};
};
