// The batch tree's commands, context menus and tool bar as tables.

#include "mfcgui/ControlBars.h"
#include "workstation/batchtree/BatchCommands.h"

namespace batchtree {

namespace {

// Holds the batch tree's menu texts, context menus and tool bar as constant tables, looked up by
// command or menu id. Each menu table lists ids from the text table, so a new menu entry needs its
// text there as well. The lookup functions return spans over these arrays without copying, and the
// arrays last as long as the program, so callers may keep the spans. Array order is display order.
constexpr CommandText kCommands[] = {
    {ID_SAVE_BATCH, "Sa&ve Batch"},
    {ID_SHOW_BATCH_LAYOUT, "Show Batch &Layout"},
    {ID_VISUALIZE_BATCH_GCODE, "Visualize Batch &GCode"},
    {ID_PRINT_BATCH_LABELS, "&Print Labels for Batch"},
    {ID_PRINT_BATCH_REPORT, "Print &Report for Batch"},
    {ID_CLOSE_BATCH, "&Close Batch"},
    {ID_VIEW_SHEET_LAYOUT, "View Sheet &Layout"},
    {ID_VISUALIZE_SHEET_GCODE, "Visualize Sheet &GCode"},
    {ID_PRINT_SHEET_LABELS, "&Print Labels for Sheet"},
    {ID_PRINT_SHEET_REPORT, "Print &Report for Sheet"},
    {ID_PRINT_SHEET_LAYOUT, "Pri&nt Sheet Layout"},
    {ID_REMOVE_SELECTION, "Re&move Selection"},
    {ID_COPY_TEXT, "&Copy Text"},
    {ID_OPEN_FOLDER, "&Open Folder"},
};

// The same list as kBatch without Save Batch, whose enabling rule refuses a locked batch anyway.
constexpr UINT kBatchLocked[] = {ID_SHOW_BATCH_LAYOUT, ID_VISUALIZE_BATCH_GCODE, ID_PRINT_BATCH_LABELS,
                                 ID_PRINT_BATCH_REPORT, ID_CLOSE_BATCH};
constexpr UINT kBatch[] = {ID_SAVE_BATCH,         ID_SHOW_BATCH_LAYOUT,  ID_VISUALIZE_BATCH_GCODE,
                           ID_PRINT_BATCH_LABELS, ID_PRINT_BATCH_REPORT, ID_CLOSE_BATCH};
// Leaves out Remove Selection, which the unlocked sheet menu offers last.
constexpr UINT kSheetLocked[] = {ID_VIEW_SHEET_LAYOUT, ID_VISUALIZE_SHEET_GCODE, ID_PRINT_SHEET_LABELS,
                                 ID_PRINT_SHEET_REPORT, ID_PRINT_SHEET_LAYOUT};
constexpr UINT kSheet[] = {ID_VIEW_SHEET_LAYOUT,  ID_VISUALIZE_SHEET_GCODE, ID_PRINT_SHEET_LABELS,
                           ID_PRINT_SHEET_REPORT, ID_PRINT_SHEET_LAYOUT,    ID_REMOVE_SELECTION};
constexpr UINT kCopy[] = {ID_COPY_TEXT};
constexpr UINT kFoot[] = {ID_REMOVE_SELECTION, ID_COPY_TEXT};
constexpr UINT kCopyOpen[] = {ID_COPY_TEXT, ID_OPEN_FOLDER};

// A zero stands for a separator. Seven ids with six zeros between them make 13 entries, so button
// i sits at index 2 * i.
constexpr UINT kToolBarButtons[] = {ID_SAVE_BATCH,        0, ID_PRINT_BATCH_REPORT, 0, ID_PRINT_BATCH_LABELS, 0,
                                    ID_PRINT_SHEET_LAYOUT, 0, ID_SHOW_BATCH_LAYOUT,  0, ID_VISUALIZE_SHEET_GCODE, 0,
                                    ID_CLOSE_BATCH};
// Each button image is 26 wide and 24 high.
constexpr ToolBarTemplate kToolBars[] = {{IDR_WORKSPACE_TOOLBAR, 26, 24, kToolBarButtons}};

}  // namespace

std::span<const CommandText> BatchCommandTexts() { return kCommands; }

std::span<const UINT> ContextMenuCommands(UINT menuId) {
  switch (menuId) {
    case IDR_BATCH_LOCKED_MENU:
      return kBatchLocked;
    case IDR_BATCH_TREE_MENU:
      return kBatch;
    case IDR_SHEET_LOCKED_MENU:
      return kSheetLocked;
    case IDR_SHEET_MENU:
      return kSheet;
    case IDR_COPY_MENU:
      return kCopy;
    case IDR_FOOT_MENU:
      return kFoot;
    case IDR_COPY_OPEN_MENU:
      return kCopyOpen;
    default:
      // An unknown id gives an empty span, so a caller looping over it adds nothing.
      return {};
  }
}

// The function-local static registers the template on the first call; later calls do nothing.
void InstallWorkspaceToolBar() { static const CToolBarTemplateRegistration registration(kToolBars); }

}  // namespace batchtree
