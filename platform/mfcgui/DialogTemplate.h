#pragma once
// Dialog templates of the system, kept in code: each program or library
// describes its numbered templates (caption, style, size and controls in
// dialog units, the font) in C++ tables and adds them once, as it adds its
// string table; dialogs and dialog bars are built from them by number.
//
//   static constexpr DialogItemTemplate kItems[] = {{"BUTTON", IDOK, "OK", 7, 7, 50, 14, BS_DEFPUSHBUTTON}};
//   static constexpr DialogTemplate kTemplates[] = {{113, "Caption", style, 186, 76, "MS Sans Serif", 8, kItems}};
//   static const CDialogTemplateRegistration registration(kTemplates);  // CodeResources.h
//
// Control classes: "STATIC" (a CStatic: SS_ alignment and SS_NOTIFY kept;
// SS_ICON shows the icon resource its text names, "#156"), "EDIT" (a line
// edit; ES_PASSWORD hides the characters), "LISTBOX" (a list widget),
// "COMBOBOX" (a drop-down list, cy its closed height),
// "BUTTON" (a CButton, BS_DEFPUSHBUTTON making it the default button of a
// dialog; BS_(AUTO)CHECKBOX a check box, BS_(AUTO)RADIOBUTTON a radio
// button, BS_GROUPBOX a group box), "msctls_trackbar32" (a horizontal
// slider; TBS_NOTICKS without ticks), "msctls_progress32" (a progress bar
// without text, range 0 to 100). Every control takes its id as object name;
// a click on a push button, check box or radio button reaches the window as
// its id.

#include <QFont>
#include <QWidget>
#include <span>

#include <functional>

#include "mfc/Geometry.h"
#include "mfcgui/CodeResources.h"
#include "mfcgui/Gdi.h"

struct DialogItemTemplate {
  const char* windowClass;
  UINT id;
  const char* text;
  int x, y, cx, cy;  // dialog units
  DWORD style;
};

struct DialogTemplate {
  UINT id;
  const char* caption;
  DWORD style;
  int cx, cy;  // the client size in dialog units
  const char* face;
  int pointSize;
  std::span<const DialogItemTemplate> items;
  DWORD exStyle = 0;
};

using CDialogTemplates = CCodeResources<DialogTemplate>;
using CDialogTemplateRegistration = CCodeResourceRegistration<DialogTemplate>;
extern template class CCodeResources<DialogTemplate>;

// The font of a template: the dialog font for the platform's 8-point dialog
// faces, otherwise the face at its point size on a 96-dpi screen.
QFont DialogTemplateFont(const DialogTemplate& dialogTemplate);

// Where the built controls go: at their places in the template (the window's
// code may move them), or laid out by a CTemplateLayout of the window
// (TemplateLayout.h), which keeps the template's places unless a control's
// content needs more room (a list's longest item, a caption).
enum class DialogItemPlacement { kTemplatePlaces, kFitContent };

// Sets the template's font on the window and makes its controls as children
// of it, placed in pixels of that font; answers the client size in pixels.
// A click on one of its buttons is handed to the function with the button's
// id.
CSize BuildDialogItems(QWidget& window, const DialogTemplate& dialogTemplate,
                       const std::function<void(UINT)>& buttonClicked = {},
                       DialogItemPlacement placement = DialogItemPlacement::kTemplatePlaces);
