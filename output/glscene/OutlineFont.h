#pragma once
// Display lists of a font's glyph outlines for the 3-D views: list base + c
// draws character c of the system's code page (c = 0 .. count - 1) as
// polygons in em units (one em = 1.0, y up): the front face at z = 0 facing
// +z, and when the extrusion is not 0 a back face at z = -extrusion facing
// -z and side walls between them; then it moves by the glyph's advance
// along x, so calling the lists of a text one after the other sets it.
// Outlines come from Qt (the application's font system must exist) and are
// tessellated with GLU under the non-zero winding rule; a character the font
// has no outline for only moves on.

#include <GL/gl.h>

#include <QFont>

void CompileOutlineFontLists(const QFont& font, float extrusion, GLuint listBase, GLsizei count);

// What the list of one character draws, in immediate mode.
void DrawOutlineCharacter(const QFont& font, unsigned char code, float extrusion);
