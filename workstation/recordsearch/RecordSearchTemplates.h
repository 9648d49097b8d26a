#pragma once
// The record search's templates, kept in code: form 133 (the page's plain
// controls; the tree, the sort box, the pickers and the settings icon are
// made by the view at the places given here), dialog 24017 (the import
// settings) and the commands of the results menu 136.
// InstallRecordSearchTemplates adds them once.

#include <span>

#include "mfc/Geometry.h"
#include "mfcgui/Gdi.h"

namespace recordsearch {

inline constexpr UINT IDD_RECORD_SEARCH = 133;
inline constexpr UINT IDD_IMPORT_SETTINGS = 24017;

// Places, in dialog units, of the controls of form 133 the view makes itself.
inline constexpr CRect kDateRect(4, 30, 70, 43);
inline constexpr CRect kTimeRect(76, 30, 136, 43);
inline constexpr CRect kSortRect(124, 48, 184, 110);  // the drop-down's height
inline constexpr CRect kSettingsIconRect(80, 65, 92, 77);
inline constexpr CRect kTreeRect(0, 94, 200, 200);

struct MenuCommand {
  UINT id;
  const char* text;
};
// The first popup of menu 136, in order.
std::span<const MenuCommand> ResultsMenuCommands();

void InstallRecordSearchTemplates();

}  // namespace recordsearch
