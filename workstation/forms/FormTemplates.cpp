// The dialog templates of the option forms, the sites pane and the G-code
// test dialog.

#include "workstation/forms/FormTemplates.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "mfcgui/Static.h"
#include "mfcgui/WindowStyles.h"

namespace forms {

namespace {

// Keeps the layouts of seven dialogs as tables of control class, id, text, position, size and
// style, and registers them together in one step. The full options table is the master: the
// positive and basic forms are derived from it at run time by dropping, renaming or hiding single
// items, so a position changed there moves in every form that keeps the item. The other four
// tables stand alone. Ids and captions serve as keys in the derivation, so an edit to either in
// the master table has to be carried into the two functions that look for them.
constexpr DWORD kForm = WS_CHILD | WS_VISIBLE;
// WS_TABSTOP sets these apart from kLabel: the Tab key stops at entries, lists and buttons and
// passes over captions.
constexpr DWORD kControl = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
// Without WS_VISIBLE the control belongs to the form but is not shown. BasicOptionsItems gives
// this style to items whose place in the template should stay; leaving them out would remove their
// ids as well. WS_TABSTOP is absent too, so Tab does not halt on something the user cannot see.
constexpr DWORD kHidden = WS_CHILD;
constexpr DWORD kLabel = WS_CHILD | WS_VISIBLE | SS_LEFT;
// An automatic check box flips its own tick on a click. With plain BS_CHECKBOX the form would have
// to set the tick itself in answer to each click.
constexpr DWORD kCheck = kControl | BS_AUTOCHECKBOX;
constexpr const char* kFace = "MS Sans Serif";

// The full options form (24014). Left column: feed rates, batch layout,
// clip lengths, output switches and Apply; right column: sheet metrics,
// contour and trim settings. The lists whose items are long sit under their
// caption or beside a label that takes two lines, so the form's columns stay
// within the workspace pane once the lists are as wide as their items.
constexpr DialogItemTemplate kFullOptions[] = {
    {"STATIC", IDC_STATIC, "Feedrate Options", 5, 4, 107, 9, kLabel},
    {"STATIC", IDC_STATIC, "Presets or Manual", 5, 15, 107, 9, kLabel},
    {"COMBOBOX", 1066, "", 5, 25, 107, 12, kControl},
    {"STATIC", IDC_STATIC, "Feedrate range mm\\min:", 5, 40, 107, 9, kLabel},
    {"STATIC", IDC_STATIC, "Slowest", 5, 51, 47, 9, kLabel},
    {"EDIT", 1050, "", 54, 49, 58, 12, kControl},
    {"STATIC", IDC_STATIC, "Fastest", 5, 64, 47, 9, kLabel},
    {"EDIT", 1051, "", 54, 62, 58, 12, kControl},
    {"STATIC", IDC_STATIC, "Trim Feedrate", 5, 77, 47, 9, kLabel},
    {"EDIT", 1055, "", 54, 75, 58, 12, kControl},
    {"STATIC", IDC_STATIC, "Batch Layout Options", 5, 91, 107, 9, kLabel},
    {"COMBOBOX", 1067, "", 5, 101, 107, 12, kControl},
    {"STATIC", IDC_STATIC, "Row Size mm", 5, 116, 47, 9, kLabel},
    {"EDIT", 1037, "", 54, 114, 58, 12, kControl},
    {"STATIC", IDC_STATIC, "Pairs per Row", 5, 129, 47, 9, kLabel},
    {"EDIT", 1038, "", 54, 127, 58, 12, kControl},
    {"STATIC", 1158, "Clip Length % from heel", 5, 143, 107, 9, kLabel},
    {"STATIC", IDC_STATIC, "Negatives", 5, 155, 47, 9, kLabel},
    {"COMBOBOX", 1076, "", 54, 153, 40, 12, kControl},
    {"STATIC", IDC_STATIC, "Positives", 5, 168, 47, 9, kLabel},
    {"COMBOBOX", 1073, "", 54, 166, 40, 12, kControl},
    {"BUTTON", 1164, "Contour && Trim in single file", 5, 180, 107, 12, kCheck},
    {"BUTTON", 1165, "Generate PIM Files", 5, 192, 107, 12, kCheck},
    {"BUTTON", 1033, "&Apply", 5, 205, 50, 14, kControl},

    {"STATIC", IDC_STATIC, "Sheet Metrics", 118, 4, 127, 9, kLabel},
    {"STATIC", IDC_STATIC, "X Max mm", 118, 16, 62, 9, kLabel},
    {"EDIT", 1034, "", 182, 14, 63, 11, kControl},
    {"STATIC", IDC_STATIC, "Y Max mm", 118, 28, 62, 9, kLabel},
    {"EDIT", 1032, "", 182, 26, 63, 11, kControl},
    {"STATIC", IDC_STATIC, "Thickness mm", 118, 40, 62, 9, kLabel},
    {"EDIT", 1056, "", 182, 38, 63, 11, kControl},
    {"STATIC", IDC_STATIC, "Pad Column mm", 118, 52, 62, 9, kLabel},
    {"EDIT", 1054, "", 182, 50, 63, 11, kControl},
    {"STATIC", IDC_STATIC, "Pad Row mm", 118, 64, 62, 9, kLabel},
    {"EDIT", 1057, "", 182, 62, 63, 11, kControl},
    {"STATIC", IDC_STATIC, "Contour Path Direction:", 118, 74, 62, 16, kLabel},
    {"COMBOBOX", 1074, "", 182, 77, 63, 11, kControl},
    {"STATIC", IDC_STATIC, "Step mm", 118, 93, 30, 9, kLabel},
    {"COMBOBOX", 1052, "", 150, 91, 30, 11, kControl},
    {"STATIC", IDC_STATIC, "Row mm", 182, 93, 29, 9, kLabel},
    {"COMBOBOX", 1042, "", 213, 91, 32, 11, kControl},
    {"STATIC", IDC_STATIC, "Tool dia mm", 118, 105, 62, 9, kLabel},
    {"COMBOBOX", 1065, "", 182, 103, 63, 11, kControl},
    {"STATIC", IDC_STATIC, "Contour Plunge Style", 118, 115, 62, 16, kLabel},
    {"COMBOBOX", 1064, "", 182, 118, 63, 11, kControl},
    {"STATIC", IDC_STATIC, "Positive Normalizing", 118, 132, 62, 16, kLabel},
    {"COMBOBOX", 1068, "", 182, 135, 63, 11, kControl},
    {"STATIC", IDC_STATIC, "Contour Smoothing", 118, 149, 62, 16, kLabel},
    {"COMBOBOX", 1070, "", 182, 152, 63, 11, kControl},
    {"STATIC", 1160, "Taper Z", 118, 168, 30, 9, kLabel},
    {"COMBOBOX", 1071, "", 150, 166, 30, 11, kControl},
    {"STATIC", 1161, "% to top", 182, 168, 63, 9, kLabel},
    {"STATIC", IDC_STATIC, "Trim Plunge Style", 118, 180, 62, 9, kLabel},
    {"COMBOBOX", 1063, "", 182, 178, 63, 11, kControl},
    {"STATIC", IDC_STATIC, "Tool dia mm", 118, 192, 62, 9, kLabel},
    {"EDIT", 1072, "", 182, 190, 63, 11, kControl},
    {"STATIC", IDC_STATIC, "Angle deg", 118, 204, 62, 9, kLabel},
    {"EDIT", 1060, "", 182, 202, 63, 11, kControl},
};

// Plain captions share the id IDC_STATIC, so the text is all that tells one from another. The
// match is exact, including case and punctuation, and a static with an id of its own, such as
// 1158, never matches. A caption used as a key must occur once in the table: "Tool dia mm" stands
// there twice and could not pick out one of the two.
bool IsLabel(const DialogItemTemplate& item, const char* text) {
  return item.id == IDC_STATIC && std::strcmp(item.text, text) == 0;
}

// The positive form (24023): the full form without the clip-negatives list,
// 1158 reading "Clip Positives" with 1159 "% from heel" beside it.
std::vector<DialogItemTemplate> PositiveOptionsItems() {
  std::vector<DialogItemTemplate> items;
  // The loop variable is a copy on purpose: the text and width are altered below, while
  // kFullOptions is constant and also feeds the full and the basic form.
  for (DialogItemTemplate item : kFullOptions) {
    // The list and its caption go together, since a caption left behind would stand beside
    // nothing. Items below keep their coordinates, so the row at y 153 to 165 stays blank and
    // "Positives" remains at y 168.
    if (item.id == 1076 || IsLabel(item, "Negatives")) continue;
    if (item.id == 1158) {
      item.text = "Clip Positives";
      // Narrowed from 107 to 47 units to make room on the same line: starting at x 5 the caption
      // now ends at 52, and 1159 begins at 54. At the old width it would reach x 112 and cover its
      // new neighbour.
      item.cx = 47;
    }
    items.push_back(item);
    // Added straight after 1158, with that item's y of 143, so the two captions stay on one line
    // if the row is moved in the full table. Its 58 units end at x 112, the right edge of the left
    // column.
    if (item.id == 1158) items.push_back({"STATIC", 1159, "% from heel", 54, item.y, 58, 9, kLabel});
  }
  return items;
}

// The basic form (24020): without the layout, row, clip, plunge,
// normalizing and output controls; 1054 labelled "Margin mm", 1057 hidden,
// "% from max" beside the taper list.
std::vector<DialogItemTemplate> BasicOptionsItems() {
  // Controls are left out by id. The search is linear, so the order of the ids does not matter.
  // 1158 is a caption but has its own id, which is why it is listed here and not among the texts
  // below.
  static constexpr UINT kLeftOut[] = {1037, 1038, 1064, 1067, 1068, 1073, 1076, 1164, 1165, 1158};
  // Captions of the controls dropped above, which can only be found by their text. Each must equal
  // the text in kFullOptions letter for letter: if a caption is reworded there and not here, it
  // stays on the basic form without its control.
  static constexpr const char* kLeftOutLabels[] = {"Batch Layout Options", "Row Size mm", "Pairs per Row", "Negatives",
                                                   "Positives", "Contour Plunge Style", "Positive Normalizing"};
  std::vector<DialogItemTemplate> items;
  for (DialogItemTemplate item : kFullOptions) {
    if (std::find(std::begin(kLeftOut), std::end(kLeftOut), item.id) != std::end(kLeftOut)) continue;
    if (std::any_of(std::begin(kLeftOutLabels), std::end(kLeftOutLabels),
                    [&](const char* label) { return IsLabel(item, label); })) {
      continue;
    }
    // Only the caption changes; edit 1054 beside it is taken over as it is. The new text goes into
    // the copy, so the full form still reads "Pad Column mm".
    if (IsLabel(item, "Pad Column mm")) item.text = "Margin mm";
    // Hidden, not dropped: edit 1057 and its caption stay in the template, so the id still belongs
    // to the basic form, unlike the ids in kLeftOut. The caption has to be hidden along with the
    // edit, or it would label an empty space.
    if (item.id == 1057 || IsLabel(item, "Pad Row mm")) item.style = kHidden;
    if (item.id == 1161) item.text = "% from max";
    items.push_back(item);
  }
  return items;
}

// The CNC parameters form (24018): five groups of two values, then Apply.
constexpr DialogItemTemplate kCNCParams[] = {
    {"STATIC", IDC_STATIC, "Transport Limits", 5, 6, 240, 9, kLabel},
    {"STATIC", IDC_STATIC, "X Max mm", 10, 19, 50, 9, kLabel},
    {"EDIT", 1050, "", 62, 17, 50, 12, kControl},
    {"STATIC", IDC_STATIC, "Y Max mm", 125, 19, 55, 9, kLabel},
    {"EDIT", 1054, "", 182, 17, 50, 12, kControl},
    {"STATIC", IDC_STATIC, "Z Limits", 5, 38, 240, 9, kLabel},
    {"STATIC", IDC_STATIC, "Min mm", 10, 51, 50, 9, kLabel},
    {"EDIT", 1046, "", 62, 49, 50, 12, kControl},
    {"STATIC", IDC_STATIC, "Max mm", 125, 51, 55, 9, kLabel},
    {"EDIT", 1126, "", 182, 49, 50, 12, kControl},
    {"STATIC", IDC_STATIC, "Distance Machine Home to Plate Origin", 5, 70, 240, 9, kLabel},
    {"STATIC", IDC_STATIC, "X mm", 10, 83, 50, 9, kLabel},
    {"EDIT", 1034, "", 62, 81, 50, 12, kControl},
    {"STATIC", IDC_STATIC, "Y mm", 125, 83, 55, 9, kLabel},
    {"EDIT", 1035, "", 182, 81, 50, 12, kControl},
    {"STATIC", IDC_STATIC, "Offset Plate Origin to Fixed Milling Position", 5, 102, 240, 9, kLabel},
    {"STATIC", IDC_STATIC, "X Offset mm", 10, 115, 50, 9, kLabel},
    {"EDIT", 1049, "", 62, 113, 50, 12, kControl},
    {"STATIC", IDC_STATIC, "Y Offset mm", 125, 115, 55, 9, kLabel},
    {"EDIT", 1053, "", 182, 113, 50, 12, kControl},
    {"STATIC", IDC_STATIC, "Spacing Between Fixed Milling Position", 5, 134, 240, 9, kLabel},
    {"STATIC", IDC_STATIC, "Left/Right mm", 10, 147, 50, 9, kLabel},
    {"EDIT", 1051, "", 62, 145, 50, 12, kControl},
    {"STATIC", IDC_STATIC, "Pair Blocks mm", 125, 147, 55, 9, kLabel},
    {"EDIT", 1052, "", 182, 145, 50, 12, kControl},
    {"BUTTON", 1033, "&Apply", 10, 170, 50, 14, kControl},
};

// The settings form (24013): trim and Z values and the three lists on the
// left, zero offsets and heel sheet on the right, Apply below.
constexpr DialogItemTemplate kSettings[] = {
    {"STATIC", IDC_STATIC, "Trim Millend", 5, 8, 66, 9, kLabel},
    {"EDIT", 1072, "", 72, 6, 32, 12, kControl},
    {"STATIC", IDC_STATIC, "mm", 106, 8, 26, 9, kLabel},
    {"STATIC", IDC_STATIC, "Trim Angle", 5, 22, 66, 9, kLabel},
    {"EDIT", 1060, "", 72, 20, 32, 12, kControl},
    {"STATIC", IDC_STATIC, "deg", 106, 22, 26, 9, kLabel},
    {"STATIC", IDC_STATIC, "Maximum Z:", 5, 36, 66, 9, kLabel},
    {"EDIT", 1036, "", 72, 34, 32, 12, kControl},
    {"STATIC", IDC_STATIC, "mm", 106, 36, 26, 9, kLabel},
    {"STATIC", IDC_STATIC, "Minimum Z:", 5, 50, 66, 9, kLabel},
    {"EDIT", 1046, "", 72, 48, 32, 12, kControl},
    {"STATIC", IDC_STATIC, "mm", 106, 50, 26, 9, kLabel},
    {"STATIC", IDC_STATIC, "Trim Margin:", 5, 64, 66, 9, kLabel},
    {"EDIT", 1054, "", 72, 62, 32, 12, kControl},
    {"STATIC", IDC_STATIC, "mm", 106, 64, 26, 9, kLabel},
    {"STATIC", IDC_STATIC, "Clip Positives:", 5, 78, 66, 9, kLabel},
    {"EDIT", 1062, "", 72, 76, 32, 12, kControl},
    {"STATIC", IDC_STATIC, "% of 1.0", 106, 78, 28, 9, kLabel},
    {"STATIC", IDC_STATIC, "Clip Heel Counter:", 5, 92, 66, 9, kLabel},
    {"EDIT", 1058, "", 72, 90, 32, 12, kControl},
    {"STATIC", IDC_STATIC, "% of 1.0", 106, 92, 28, 9, kLabel},
    {"STATIC", IDC_STATIC, "Material Offset:", 5, 106, 66, 9, kLabel},
    {"EDIT", 1068, "", 72, 104, 32, 12, kControl},
    {"STATIC", IDC_STATIC, "mm", 106, 106, 26, 9, kLabel},
    {"STATIC", IDC_STATIC, "Positive Overshoot:", 5, 120, 66, 9, kLabel},
    {"EDIT", 1044, "", 72, 118, 32, 12, kControl},
    {"STATIC", IDC_STATIC, "mm", 106, 120, 26, 9, kLabel},
    {"STATIC", IDC_STATIC, "Data Smoothing:", 5, 140, 66, 9, kLabel},
    {"COMBOBOX", 1070, "", 72, 138, 74, 12, kControl},
    {"STATIC", IDC_STATIC, "Trim Pass Style:", 5, 156, 66, 9, kLabel},
    {"COMBOBOX", 1063, "", 72, 154, 74, 12, kControl},
    {"STATIC", IDC_STATIC, "Trim Resolution:", 5, 172, 66, 9, kLabel},
    {"COMBOBOX", 1045, "", 72, 170, 74, 12, kControl},
    {"BUTTON", 1033, "&Apply", 5, 200, 50, 14, kControl},

    {"BUTTON", 1110, "Use Zero Offsets", 134, 6, 100, 12, kCheck},
    {"STATIC", IDC_STATIC, "X Zero Offset:", 134, 22, 56, 9, kLabel},
    {"EDIT", 1034, "", 190, 20, 40, 12, kControl},
    {"STATIC", IDC_STATIC, "mm", 232, 22, 14, 9, kLabel},
    {"STATIC", IDC_STATIC, "Y Zero Offset:", 134, 36, 56, 9, kLabel},
    {"EDIT", 1035, "", 190, 34, 40, 12, kControl},
    {"STATIC", IDC_STATIC, "mm", 232, 36, 14, 9, kLabel},
    {"STATIC", IDC_STATIC, "Heel Sheet", 134, 54, 100, 9, kLabel},
    {"STATIC", IDC_STATIC, "Length MM", 140, 68, 50, 9, kLabel},
    {"EDIT", 1037, "", 190, 66, 40, 12, kControl},
    {"STATIC", IDC_STATIC, "Width MM", 140, 82, 50, 9, kLabel},
    {"EDIT", 1038, "", 190, 80, 40, 12, kControl},
};

// The sites pane (24019).
constexpr DialogItemTemplate kSitePrefixes[] = {
    {"STATIC", IDC_STATIC, "Sites with Special Boundaries", 7, 6, 216, 9, kLabel},
    {"COMBOBOX", 1139, "", 7, 17, 216, 12, kControl},
    {"BUTTON", 1095, "Remove Site", 7, 33, 70, 14, kControl},
    {"STATIC", IDC_STATIC, "Prefix for New Site", 7, 62, 100, 9, kLabel},
    {"EDIT", 1141, "", 110, 60, 60, 12, kControl},
    {"STATIC", IDC_STATIC, "Boundary Type for New Site", 7, 78, 100, 9, kLabel},
    {"COMBOBOX", 1140, "", 110, 76, 100, 12, kControl},
    {"BUTTON", 1096, "Add New Site", 7, 94, 70, 14, kControl},
    {"BUTTON", 1142, "Install Sites from File", 7, 124, 100, 14, kControl},
    {"BUTTON", 1143, "Send Sites to File", 7, 142, 100, 14, kControl},
};

// "Create GCode Test" (172): the header words and units on top, the move
// fields below them, the program list with its buttons on the right.
constexpr DialogItemTemplate kGCodeTest[] = {
    {"STATIC", IDC_STATIC, "Initialization", 7, 7, 100, 9, kLabel},
    {"EDIT", 1102, "", 7, 17, 200, 12, kControl},
    {"COMBOBOX", 1113, "", 215, 17, 60, 12, kControl},
    {"BUTTON", 1110, "G0 motion", 7, 35, 60, 12, kCheck},
    {"STATIC", IDC_STATIC, "Move to", 7, 50, 100, 9, kLabel},
    {"STATIC", IDC_STATIC, "X", 7, 63, 10, 9, kLabel},
    {"EDIT", 1103, "", 18, 61, 45, 12, kControl},
    {"STATIC", IDC_STATIC, "Y", 68, 63, 10, 9, kLabel},
    {"EDIT", 1104, "", 79, 61, 45, 12, kControl},
    {"STATIC", IDC_STATIC, "Z", 129, 63, 10, 9, kLabel},
    {"EDIT", 1105, "", 140, 61, 45, 12, kControl},
    {"STATIC", IDC_STATIC, "Feed rate", 195, 50, 50, 9, kLabel},
    {"EDIT", 1107, "", 195, 61, 45, 12, kControl},
    {"STATIC", 1114, "mm\\min", 243, 63, 35, 9, kLabel},
    {"LISTBOX", 1100, "", 7, 80, 245, 123, kControl},
    {"BUTTON", 1095, "Insert", 259, 80, 50, 14, kControl},
    {"BUTTON", 1101, "Copy", 259, 98, 50, 14, kControl},
    {"BUTTON", 1096, "Remove", 259, 116, 50, 14, kControl},
    {"BUTTON", 1097, "Clear All", 259, 134, 50, 14, kControl},
    {"BUTTON", 1098, "Save", 259, 171, 50, 14, kControl},
    {"BUTTON", 1099, "Save As", 259, 189, 50, 14, kControl},
};

// For a window of its own with caption bar and close box, centred on opening; the G-code test uses
// it. The other six templates take kForm and are placed inside a parent window.
constexpr DWORD kDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;

}  // namespace

// Safe to call from every form's constructor: the function's static objects are built on the first
// call, and later calls find them ready and do nothing. C++ also makes a second thread wait until
// the first has finished building them.
void InstallFormTemplates() {
  // The two derived lists must be complete before the template array below names them. Being
  // static, they also outlast the call, so the templates can go on referring to their items.
  static const std::vector<DialogItemTemplate> positive = PositiveOptionsItems();
  static const std::vector<DialogItemTemplate> basic = BasicOptionsItems();
  // Each row gives id, title, style, width, height, font, point size and items. The size has to
  // enclose the items: in the full form Apply starts at y 205 and is 14 high, ending at 219 of
  // 220, and the right column ends at x 245 of 250. Another row of controls there needs a taller
  // form.
  static const DialogTemplate templates[] = {
      {IDD_FULL_OPTIONS, "", kForm, 250, 220, kFace, 8, kFullOptions},
      {IDD_POSITIVE_OPTIONS, "", kForm, 250, 220, kFace, 8, positive},
      {IDD_BASIC_OPTIONS, "", kForm, 250, 220, kFace, 8, basic},
      {IDD_CNC_PARAMS, "", kForm, 250, 220, kFace, 8, kCNCParams},
      {IDD_SETTINGS, "", kForm, 250, 220, kFace, 8, kSettings},
      {IDD_SITE_PREFIXES, "", kForm, 230, 220, kFace, 8, kSitePrefixes},
      {IDD_GCODE_TEST, "Create GCode Test", kDialog, 316, 210, kFace, 8, kGCodeTest},
  };
  // Built last and therefore destroyed first at program exit, as static objects go in reverse
  // order. The templates and the derived lists are thus still there for as long as the
  // registration exists.
  static const CDialogTemplateRegistration registration(templates);
}

}  // namespace forms
