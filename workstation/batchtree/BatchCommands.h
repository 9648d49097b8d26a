#pragma once
// The commands of the batch tree, its context menus and the workspace tool
// bar that acts on it, kept in code.
//
// Every command is an action of the batch tree view named by its id
// (object name and command number); the menus and the tool bar show those
// actions.

#include <span>

#include "mfcgui/Gdi.h"

namespace batchtree {

// Commands.
inline constexpr UINT ID_SAVE_BATCH = 32841;
inline constexpr UINT ID_SHOW_BATCH_LAYOUT = 32783;
inline constexpr UINT ID_VISUALIZE_BATCH_GCODE = 32849;
inline constexpr UINT ID_PRINT_BATCH_LABELS = 32851;
inline constexpr UINT ID_PRINT_BATCH_REPORT = 32852;
inline constexpr UINT ID_CLOSE_BATCH = 32831;
inline constexpr UINT ID_VIEW_SHEET_LAYOUT = 32846;
inline constexpr UINT ID_VISUALIZE_SHEET_GCODE = 32815;
inline constexpr UINT ID_PRINT_SHEET_LABELS = 32850;
inline constexpr UINT ID_PRINT_SHEET_REPORT = 32848;
inline constexpr UINT ID_PRINT_SHEET_LAYOUT = 32864;
inline constexpr UINT ID_REMOVE_SELECTION = 32826;
inline constexpr UINT ID_COPY_TEXT = 32862;
inline constexpr UINT ID_OPEN_FOLDER = 32895;

// Context menus.
inline constexpr UINT IDR_BATCH_TREE_MENU = 138;
inline constexpr UINT IDR_BATCH_LOCKED_MENU = 162;
inline constexpr UINT IDR_FOOT_MENU = 165;
inline constexpr UINT IDR_SHEET_LOCKED_MENU = 166;
inline constexpr UINT IDR_SHEET_MENU = 167;
inline constexpr UINT IDR_COPY_MENU = 168;
inline constexpr UINT IDR_COPY_OPEN_MENU = 260;

// The workspace tool bar (its bitmap 163 holds the seven buttons).
inline constexpr UINT IDR_WORKSPACE_TOOLBAR = 163;

struct CommandText {
  UINT id;
  const char* text;  // the menu text, '&' before the access key
};

// Every command of the batch tree with its menu text.
std::span<const CommandText> BatchCommandTexts();
// The commands of a context menu, in order; empty for an unknown menu.
std::span<const UINT> ContextMenuCommands(UINT menuId);

// Adds the tool bar template once for the program's lifetime.
void InstallWorkspaceToolBar();

}  // namespace batchtree
