// Foldane's dialog template, added to the template table when the library
// loads.

#include "controls/foldane/DialogTemplates.h"

#include "mfcgui/DialogTemplate.h"
#include "mfcgui/Static.h"
#include "mfcgui/WindowStyles.h"

namespace foldane {
namespace {

constexpr DialogItemTemplate kPlaceHolder[] = {
    {"STATIC", 0xFFFF, "Place Holder View", 7, 42, 171, 8, WS_CHILD | WS_VISIBLE | SS_CENTER},
};

constexpr DialogTemplate kTemplates[] = {
    {IDD_PLACE_HOLDER_VIEW, "", DS_SETFONT | WS_CHILD, 185, 93, "MS Shell Dlg", 8, kPlaceHolder},
};

const CDialogTemplateRegistration registration(kTemplates);

}  // namespace
}  // namespace foldane
