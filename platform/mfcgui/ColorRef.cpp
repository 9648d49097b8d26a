// System colours from the application palette.

#include "mfcgui/ColorRef.h"

#include <QGuiApplication>
#include <QPalette>
#include <utility>

// Translates a system colour index into a palette group and role by a linear search, then packs
// the colour as a COLORREF. The palette is read anew at each call, so a changed palette shows at
// the next call.
COLORREF GetSysColor(int index) {
  // Indexes that share a value, such as COLOR_BTNFACE and COLOR_3DFACE (both 15), share one row.
  static constexpr std::pair<int, std::pair<QPalette::ColorGroup, QPalette::ColorRole>> kRoles[] = {
      {COLOR_WINDOW, {QPalette::Active, QPalette::Base}},
      {COLOR_WINDOWTEXT, {QPalette::Active, QPalette::WindowText}},
      {COLOR_HIGHLIGHT, {QPalette::Active, QPalette::Highlight}},
      {COLOR_HIGHLIGHTTEXT, {QPalette::Active, QPalette::HighlightedText}},
      {COLOR_BTNFACE, {QPalette::Active, QPalette::Button}},
      {COLOR_3DSHADOW, {QPalette::Active, QPalette::Dark}},
      {COLOR_GRAYTEXT, {QPalette::Disabled, QPalette::Text}},
      {COLOR_BTNTEXT, {QPalette::Active, QPalette::ButtonText}},
      {COLOR_3DHILIGHT, {QPalette::Active, QPalette::Light}},
      {COLOR_3DDKSHADOW, {QPalette::Active, QPalette::Shadow}},
      {COLOR_3DLIGHT, {QPalette::Active, QPalette::Midlight}},
      {COLOR_HOTLIGHT, {QPalette::Active, QPalette::Link}},
  };
  const QPalette palette = QGuiApplication::palette();
  for (const auto& [colorIndex, role] : kRoles) {
    if (colorIndex == index) return ColorRefFromQColor(palette.color(role.first, role.second));
  }
  return 0;
}
