/*
 * Manages the display lists behind a scene: it picks a free id, replays the list followed by the
 * overlay, and deletes what was made. An id of 0 means there is nothing to delete, and derived
 * classes fill the list in BuildDisplayList.
 */
#include "output/glscene/RenderObject.h"

#include "mfcgui/LogFont.h"
#include "output/glprimitives/GLPrimitives.h"
#include "output/glscene/OutlineFont.h"
#include "recorddb/Notifier.h"

namespace {

// Used for both compiling and deleting, so the two ranges match.
constexpr GLsizei kFontListCount = 255;

}  // namespace

CGLRenderObject::CGLRenderObject() = default;

CGLRenderObject::~CGLRenderObject() { DeleteLists(); }

void CGLRenderObject::DeleteLists() {
  if (m_listId != 0) glDeleteLists(m_listId, 1);
  if (m_fontListBase != 0) glDeleteLists(m_fontListBase, kFontListCount);
  m_listId = 0;
  m_fontListBase = 0;
}

void CGLRenderObject::DrawOverlay() {}

bool CGLRenderObject::GetInitialTranslation(float /*translation*/[3]) { return false; }

bool CGLRenderObject::GetInitialRotation(float /*rotation*/[3]) { return false; }

bool CGLRenderObject::ShowError(const CString& text) {
  CNotifier::Report(CNotifier::NOTIFY_ERROR, text);
  return false;
}

GLuint CGLRenderObject::NewListId() {
  GLuint id = 1;
  while (glIsList(id)) ++id;
  m_listId = id;
  return id;
}

void CGLRenderObject::Draw() {
  // GL ignores a call of list 0, so before a build just the overlay is drawn.
  glCallList(m_listId);
  DrawOverlay();
}

void CGLRenderObject::CreateOutlineFont(const CString& faceName, float extrusion, int height) {
  // The base is fixed, so making another font in the same context replaces these lists.
  m_fontListBase = GLPrimitivesNamespace::kFontListBase;
  LOGFONT logFont;
  logFont.lfHeight = height;
  logFont.lfWeight = FW_NORMAL;
  SetFaceName(logFont, faceName);
  CompileOutlineFontLists(ToQFont(logFont), extrusion, m_fontListBase, kFontListCount);
}
