#pragma once
// The headers of Foldane's collapsible bands: owner-drawn statics that show
// one of two small bitmaps (the first while not toggled, the second while
// toggled), optionally with a caption, and flip between them when clicked.
//
// header_configurations holds the settings all headers share (bitmap
// theme, bold-font scale); rcid_pairs names the bitmap pairs of each theme
// (Foldane's bitmaps 4000 to 4013); _font_options says how a caption font is
// made from the header's window font (or the message font when it has none):
// the height scaled and cut toward zero, a weight above 0 and a face name
// (at most 31 characters) replacing the window font's, the underline set.

#include <string>

#include "controls/foldane/AbstractHeader.h"
#include "mfcgui/Gdi.h"
#include "mfcgui/Static.h"

namespace foldane {

struct header_configurations {
  // Held for clients; nothing in the library reads them.
  static int GetTextOffset();
  static void SetTextOffset(int offset);
  static int GetLeftMargin();
  static void SetLeftMargin(int margin);
  // The scale of the enhanced (bold) caption font: 1.2.
  static float GetBoldFontHeight();
  // The bitmap theme of new headers: 0 black, 1 maroon (the default), 2
  // blue; other values are ignored.
  static short GetColorTheme();
  static void SetColorTheme(short theme);
  static int GetDefaultRightMargin();
};

// A pair of bitmap ids: shown while not toggled, while toggled.
struct rcid_pairs {
  UINT first;
  UINT second;

  // Down and up triangles of a theme (above 2 counts as 2, below 0 as 0).
  static rcid_pairs GetThemePairArrows(int theme);
  // Ring and filled disc of a theme.
  static rcid_pairs GetThemePairCircles(int theme);
  // Buttons with a down and an up chevron.
  static rcid_pairs GetStockSmall();
};

struct _font_options {
  float scale = 1.0F;
  long weight = 400;
  BYTE underline = 0;
  std::string face;

  _font_options() = default;
  _font_options(float fontScale, long fontWeight, BYTE fontUnderline, const char* fontFace)
      : scale(fontScale), weight(fontWeight), underline(fontUnderline), face(fontFace != nullptr ? fontFace : "") {}
};

// Makes the caption font of a window with the options (null: scale 1.0,
// weight 400, no underline, the window font's face); false when no font to
// start from can be had.
bool BuildFont(QWidget& window, CFont& font, const _font_options* options);

class CTogglingStatic : public CStatic, public CollapsibleNamespace::CAbstractHeader {
 public:
  // Owner-drawn; a click toggles it (the owner's job on the platform).
  explicit CTogglingStatic(QWidget* parent = nullptr);

  // Loads both bitmaps (false when either does not load); with size to
  // bitmap the window takes the first one's size.
  bool LoadBitmaps(UINT first, UINT second, bool sizeToBitmap);
  bool IsToggled() const { return m_toggled; }
  // Flips the state and repaints; answers the new state.
  virtual bool Toggle();
  void ForceToggle(bool toggled) override;
  // The window's rectangle in the owner's client coordinates.
  void GetClientRect(QWidget& owner, CRect& rect) override;

  const CBitmap& GetFirstImage() const { return m_first; }
  const CBitmap& GetSecondImage() const { return m_second; }

 protected:
  // The current image copied into the item at the item's size.
  void DrawItem(DRAWITEMSTRUCT* item) override;
  void OnClicked() override { Toggle(); }
  CBitmap& CurrentImage() { return m_toggled ? m_second : m_first; }

  CBitmap m_first;
  CBitmap m_second;
  bool m_toggled = false;
};

// A toggling static with a caption right of the image in one font.
class CTogglingStaticWithText : public CTogglingStatic {
 public:
  explicit CTogglingStaticWithText(QWidget* parent = nullptr, int pixelsBetween = 4);

  bool LoadBitmapsAndText(UINT first, UINT second, const char* caption, const _font_options* options);
  void SetPixBetween(int pixels) { m_pixBetween = pixels; }
  // Image width + pixels between + caption width by pixels between + the
  // larger of image and caption height; the first image's size when no font
  // can be made.
  virtual void SetFitSize(const _font_options* options);

  const CString& GetCaption() const { return m_caption; }
  const CFont& GetCaptionFont() const { return m_font; }

 protected:
  void DrawItem(DRAWITEMSTRUCT* item) override;

  CString m_caption;
  int m_imageWidth = 0;
  int m_imageHeight = 0;
  CFont m_font;
  int m_pixBetween;
  COLORREF m_background = RGB(255, 255, 255);
};

// A toggling static with a caption in one font while not toggled and
// another while toggled.
class CTogglingFontStaticWithText : public CTogglingStatic {
 public:
  explicit CTogglingFontStaticWithText(QWidget* parent = nullptr, int pixelsBetween = 4);

  // Without toggled options the toggled font is the window font at weight
  // 600, underlined.
  bool LoadBitmapsAndText(UINT first, UINT second, const char* caption, const _font_options* normal,
                          const _font_options* toggled);
  void SetPixBetween(int pixels) { m_pixBetween = pixels; }
  // Caption width + image width + pixels between by the larger of image and
  // caption height, the caption measured in both fonts (without toggled
  // options the toggled font is a copy of the normal one); the first
  // image's size when no font can be made.
  virtual void SetFitSize(const _font_options* normal, const _font_options* toggled);

  const CString& GetCaption() const { return m_caption; }
  const CFont& GetNormalFont() const { return m_normalFont; }
  const CFont& GetToggledFont() const { return m_toggledFont; }

 protected:
  void DrawItem(DRAWITEMSTRUCT* item) override;

  CString m_caption;
  int m_imageWidth = 0;
  int m_imageHeight = 0;
  CFont m_normalFont;
  CFont m_toggledFont;
  int m_pixBetween;
  COLORREF m_background = RGB(255, 255, 255);
};

}  // namespace foldane
