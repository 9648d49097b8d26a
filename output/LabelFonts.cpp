// Named and mapped fonts.

#include "output/LabelFonts.h"

#include "output/Code39Bars.h"
#include "output/LogFontMap.h"

namespace {

struct FaceMapping {
  const char* asked;
  const char* installed;
};

// Faces are matched by their exact name; one that is not listed, such as the barcode face, passes
// through unchanged.
constexpr FaceMapping kFaces[] = {
    {"Arial", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Tahoma", "Liberation Sans"},
    {"Lucida Console", "Liberation Mono"},
};

}  // namespace

CString InstalledFace(const CString& face) {
  for (const FaceMapping& mapping : kFaces) {
    if (face == mapping.asked) return mapping.installed;
  }
  return face;
}

// Works on a copy, so the caller's description, possibly an entry of the shared font table, keeps
// the face it asked for.
bool CreateInstalledFont(CFont& font, const LOGFONT& logFont) {
  LOGFONT installed = logFont;
  SetFaceName(installed, InstalledFace(GetFaceName(logFont)));
  return font.CreateFontIndirect(installed);
}

bool CreateNamedFont(CFont& font, const char* name) {
  const LOGFONT* logFont = CLogFontMap::GetReference().Lookup(name);
  if (logFont == nullptr) return false;
  return CreateInstalledFont(font, *logFont);
}

// The selected font decides between bars and letters, so callers must select it first.
// GetFontTextExtent makes the same choice, which keeps measured and drawn widths in step.
int DrawFontText(CDC& dc, const CString& text, CRect& rect, UINT format) {
  if (IsCode39FontSelected(dc)) return DrawCode39Text(dc, text, rect, format);
  return dc.DrawText(text, rect, format);
}

CSize GetFontTextExtent(const CDC& dc, const CString& text) {
  if (IsCode39FontSelected(dc)) return MeasureCode39Text(dc, text);
  return dc.GetTextExtent(text);
}
