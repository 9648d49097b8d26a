#pragma once
// Building a form's controls from its template and hearing what the user
// does with them.
//
// Notifications (each with the control's id):
//  - kClicked: a click on a push button or check box;
//  - kTextChanged: an edit's text changed, by the user or by the program
//    (as the system's edits report it);
//  - kSelectionChanged: the user chose a list item. A selection made by the
//    program is not reported.

#include <QWidget>
#include <functional>

#include "mfc/Geometry.h"
#include "mfcgui/Gdi.h"

namespace forms {

enum class ControlNotification { kClicked, kTextChanged, kSelectionChanged };
using ControlNotify = std::function<void(UINT id, ControlNotification what)>;

// Reports the text changes of the window's edits and the user's selections
// in its lists (its buttons report through the template builder).
void ConnectEditAndListNotifications(QWidget& window, const ControlNotify& notify);

// Makes the controls of the registered template on the form (the template's
// font, places in its dialog units, laid out so that every control's content
// fits it: mfcgui/TemplateLayout.h), centres the edits' text and sizes the
// form to the template or more when its controls need it; every
// notification goes to notify. False when no such template is registered.
bool BuildFormControls(QWidget& form, UINT templateId, const ControlNotify& notify);

// Enables or disables the form's control of that id (none: nothing).
void EnableControl(QWidget& form, UINT id, bool enable);
bool IsControlEnabled(QWidget& form, UINT id);

}  // namespace forms
