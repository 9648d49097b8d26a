#pragma once
// Fonts of labels and reports as this system has them: the faces the named
// fonts ask for are drawn in the Liberation faces installed with the system
// (metric twins where there are any): Arial, MS Sans Serif and Tahoma in
// Liberation Sans, Lucida Console in Liberation Mono. Other faces, the
// barcode face among them, stay as they are.

#include "mfc/MfcTypes.h"
#include "mfcgui/DeviceContext.h"
#include "mfcgui/Gdi.h"
#include "mfcgui/LogFont.h"

// The installed face that draws a face.
CString InstalledFace(const CString& face);

// Creates the font of a logical font with its face replaced by the installed
// one; the logical font the created font reports keeps that installed face.
bool CreateInstalledFont(CFont& font, const LOGFONT& logFont);

// Creates the font of a named entry of the font table; false (the font left
// empty) when the name is empty or not in the table.
bool CreateNamedFont(CFont& font, const char* name);

// DrawText and GetTextExtent in the context's current font, where the
// barcode face draws and measures bars.
int DrawFontText(CDC& dc, const CString& text, CRect& rect, UINT format);
CSize GetFontTextExtent(const CDC& dc, const CString& text);
