// Toggling statics: shared header settings, bitmap pairs, caption fonts,
// sizing and painting.

#include "controls/foldane/TogglingStatics.h"

#include <algorithm>

#include "controls/foldane/WidgetPositioners.h"
#include "controls/foldane/WindowSizing.h"
#include "mfcgui/Resources.h"
#include "mfcgui/Window.h"

namespace foldane {

namespace {

// Draws small two-state header windows from a pair of bitmaps and, in two of the classes, a
// caption, with one flag choosing what is shown. Loading comes first: it stores the bitmaps,
// builds the fonts and sizes the window, and the image size kept then is what painting later uses
// to place the caption. A click or a forced toggle changes only the flag and asks for a repaint,
// so the window keeps its size. The theme and margin settings are one process-wide object, apart
// from the windows.
struct Settings {
  int textOffset = 1;
  int leftMargin = 6;
  short colorTheme = 1;
};

Settings& TheSettings() {
  static Settings settings;
  return settings;
}

// Keeps a theme usable as an index into the three-entry tables below: 7 becomes 2 and -1 becomes
// 0.
int ClampTheme(int theme) { return std::clamp(theme, 0, 2); }

// Paints an item off screen: the background, the image at (x, y), the
// caption in the font from captionLeft to the item's right edge, vertically
// centred; then copies the picture to the item.
void DrawImageAndCaption(DRAWITEMSTRUCT& item, CBitmap& image, int x, int y, const CString& caption, CFont& font,
                         int captionLeft, COLORREF background) {
  const CRect& rect = item.rcItem;
  CDC memory;
  memory.CreateCompatibleDC(item.hDC);
  CBitmap picture;
  if (!picture.CreateCompatibleBitmap(rect.Width(), rect.Height())) return;
  memory.SelectObject(&picture);
  memory.FillSolidRect(CRect(0, 0, rect.Width(), rect.Height()), background);
  const CSize size = image.GetSize();
  // The picture starts at (0, 0), so the item's origin is taken off the image position;
  // captionLeft is already counted from the item's left edge and needs no such shift.
  CopyBitmapInto(memory, image, x - rect.left, y - rect.top, size.cx, size.cy);
  memory.SelectObject(&font);
  memory.SetBkMode(TRANSPARENT);
  CRect text(captionLeft, 0, rect.Width(), rect.Height());
  memory.DrawText(caption, text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  item.hDC->BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), &memory, 0, 0, SRCCOPY);
  // picture is declared after memory and so destroyed before it; it is deselected here so that the
  // context does not still hold it at that point.
  memory.SelectObject(static_cast<CBitmap*>(nullptr));
}

}  // namespace

int header_configurations::GetTextOffset() { return TheSettings().textOffset; }
void header_configurations::SetTextOffset(int offset) { TheSettings().textOffset = offset; }
int header_configurations::GetLeftMargin() { return TheSettings().leftMargin; }
void header_configurations::SetLeftMargin(int margin) { TheSettings().leftMargin = margin; }
float header_configurations::GetBoldFontHeight() { return 1.2F; }
short header_configurations::GetColorTheme() { return TheSettings().colorTheme; }
int header_configurations::GetDefaultRightMargin() { return 4; }

void header_configurations::SetColorTheme(short theme) {
  if (theme >= 0 && theme <= 2) TheSettings().colorTheme = theme;
}

rcid_pairs rcid_pairs::GetThemePairArrows(int theme) {
  // The row is the theme, not the order of the ids: theme 1 takes 4004 and 4005, theme 2 takes
  // 4002 and 4003.
  static constexpr rcid_pairs kPairs[] = {{4000, 4001}, {4004, 4005}, {4002, 4003}};
  return kPairs[ClampTheme(theme)];
}

rcid_pairs rcid_pairs::GetThemePairCircles(int theme) {
  // In themes 1 and 2 the higher id comes first, so the second id cannot be had by adding one to
  // the first.
  static constexpr rcid_pairs kPairs[] = {{4006, 4007}, {4009, 4008}, {4011, 4010}};
  return kPairs[ClampTheme(theme)];
}

rcid_pairs rcid_pairs::GetStockSmall() { return {4012, 4013}; }

bool BuildFont(QWidget& window, CFont& font, const _font_options* options) {
  static const _font_options kPlain;
  const _font_options& chosen = options != nullptr ? *options : kPlain;
  const std::optional<QFont> windowFont = GetWindowFont(window);
  LOGFONT logFont = windowFont ? LogFontFromQFont(*windowFont) : GetMessageFont();
  if (!chosen.face.empty()) SetFaceName(logFont, chosen.face);  // cut at 31 characters
  // The default weight is 400, so even null options replace the window font's weight; only a
  // weight of 0 or below keeps it.
  if (chosen.weight > 0) logFont.lfWeight = static_cast<int32_t>(chosen.weight);
  logFont.lfUnderline = chosen.underline;
  // The sign of the height survives scaling: -11 at 1.2 gives about -13.2, cut to -13. The clamp
  // also keeps the float within what the integer cast can hold.
  const float height = std::clamp(static_cast<float>(logFont.lfHeight) * chosen.scale, -32767.0F, 32767.0F);
  logFont.lfHeight = static_cast<int32_t>(height);
  font.DeleteObject();
  return font.CreateFontIndirect(logFont);
}

CTogglingStatic::CTogglingStatic(QWidget* parent) : CStatic(parent) { ModifyStyle(SS_TYPEMASK, SS_OWNERDRAW | SS_NOTIFY); }

bool CTogglingStatic::LoadBitmaps(UINT first, UINT second, bool sizeToBitmap) {
  m_first.DeleteObject();
  m_second.DeleteObject();
  // When the first bitmap fails, the second is not tried and stays empty; when only the second
  // fails, the first stays loaded. DrawItem paints nothing for an empty image.
  if (!m_first.Attach(LoadBitmapResource(first)) || !m_second.Attach(LoadBitmapResource(second))) return false;
  if (sizeToBitmap) SizeWindowToBitmap(m_first, *this);
  return true;
}

bool CTogglingStatic::Toggle() {
  m_toggled = !m_toggled;
  update();
  return m_toggled;
}

// Sets the flag without going through Toggle, so an override of Toggle is not told of a forced
// change.
void CTogglingStatic::ForceToggle(bool toggled) {
  m_toggled = toggled;
  update();
}

void CTogglingStatic::GetClientRect(QWidget& owner, CRect& rect) {
  rect = CollapsibleNamespace::WindowRectInOwner(owner, *this);
}

void CTogglingStatic::DrawItem(DRAWITEMSTRUCT* item) {
  CBitmap& image = CurrentImage();
  if (image.IsEmpty()) return;
  CopyBitmapInto(*item->hDC, image, item->rcItem.left, item->rcItem.top, item->rcItem.Width(), item->rcItem.Height());
}

CTogglingStaticWithText::CTogglingStaticWithText(QWidget* parent, int pixelsBetween)
    : CTogglingStatic(parent), m_pixBetween(pixelsBetween) {}

bool CTogglingStaticWithText::LoadBitmapsAndText(UINT first, UINT second, const char* caption,
                                                 const _font_options* options) {
  m_caption = caption != nullptr ? caption : "";
  // Sizing to the bitmap is turned off because SetFitSize sizes the window for image and caption
  // together.
  if (!LoadBitmaps(first, second, false)) return false;
  SetFitSize(options);
  return true;
}

void CTogglingStaticWithText::SetFitSize(const _font_options* options) {
  if (!BuildFont(*this, m_font, options)) {
    SizeWindowToBitmap(m_first, *this);
    return;
  }
  RECT caption{};
  MeasureTextRect(caption, *this, &m_font, m_caption);
  const CSize image = m_first.GetSize();
  m_imageWidth = image.cx;
  m_imageHeight = image.cy;
  const CRect text(caption);
  // With a 16 by 16 image, a 50 by 13 caption and 4 pixels between, the window becomes 70 by 20.
  SizeWindow(*this, m_imageWidth + m_pixBetween + text.Width(), m_pixBetween + std::max(m_imageHeight, text.Height()));
}

void CTogglingStaticWithText::DrawItem(DRAWITEMSTRUCT* item) {
  CBitmap& image = CurrentImage();
  if (image.IsEmpty()) return;
  const CRect& rect = item->rcItem;
  // Centres the image by the height SetFitSize stored: in a 20 pixel high item a 16 pixel image
  // starts 2 pixels down.
  DrawImageAndCaption(*item, image, rect.left, rect.top + (rect.Height() - m_imageHeight) / 2, m_caption, m_font,
                      m_pixBetween + m_imageWidth, m_background);
}

CTogglingFontStaticWithText::CTogglingFontStaticWithText(QWidget* parent, int pixelsBetween)
    : CTogglingStatic(parent), m_pixBetween(pixelsBetween) {}

bool CTogglingFontStaticWithText::LoadBitmapsAndText(UINT first, UINT second, const char* caption,
                                                     const _font_options* normal, const _font_options* toggled) {
  m_caption = caption != nullptr ? caption : "";
  if (!LoadBitmaps(first, second, false)) return false;
  // Stands in for null toggled options, so the copied-font branch of SetFitSize is reached from
  // here only when the toggled font cannot be built.
  const _font_options underlined(1.0F, 600, 1, "");
  SetFitSize(normal, toggled != nullptr ? toggled : &underlined);
  return true;
}

void CTogglingFontStaticWithText::SetFitSize(const _font_options* normal, const _font_options* toggled) {
  if (!BuildFont(*this, m_normalFont, normal)) {
    SizeWindowToBitmap(m_first, *this);
    return;
  }
  RECT measured{};
  MeasureTextRect(measured, *this, &m_normalFont, m_caption);
  CRect caption(measured);
  if (toggled != nullptr && BuildFont(*this, m_toggledFont, toggled)) {
    MeasureTextRect(measured, *this, &m_toggledFont, m_caption);
    const CRect other(measured);
    // Takes the larger extent of the two fonts, so the caption fits in either state without
    // resizing on a toggle: widths of 50 and 56 give 56.
    caption.right = caption.left + std::max(caption.Width(), other.Width());
    caption.bottom = caption.top + std::max(caption.Height(), other.Height());
  } else {
    // DrawItem picks m_toggledFont whenever the flag is set, so it gets a copy of the normal font
    // here; the caption then looks the same in both states.
    LOGFONT logFont;
    m_normalFont.GetLogFont(&logFont);
    m_toggledFont.DeleteObject();
    m_toggledFont.CreateFontIndirect(logFont);
  }
  const CSize image = m_first.GetSize();
  m_imageWidth = image.cx;
  m_imageHeight = image.cy;
  SizeWindow(*this, caption.Width() + m_imageWidth + m_pixBetween, std::max(m_imageHeight, caption.Height()));
}

void CTogglingFontStaticWithText::DrawItem(DRAWITEMSTRUCT* item) {
  CBitmap& image = CurrentImage();
  if (image.IsEmpty()) return;
  const CRect& rect = item->rcItem;
  // The same flag picks the font and the image, so they change together. The image sits at the
  // item's top edge, while the caption is centred vertically.
  DrawImageAndCaption(*item, image, rect.left, rect.top, m_caption, m_toggled ? m_toggledFont : m_normalFont,
                      m_pixBetween + m_imageWidth, m_background);
}

}  // namespace foldane
