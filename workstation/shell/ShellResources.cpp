// The shell's resources, added to the program's tables when it loads.

#include "workstation/shell/ShellResources.h"

#include "mfcgui/DialogTemplate.h"
#include "mfcgui/Static.h"
#include "mfcgui/StringTable.h"
#include "mfcgui/WindowStyles.h"
#include "workstation/startup/StartupTexts.h"

namespace shell {
namespace {

// Holds the shell's texts, dialog layouts and menus as constant tables. Two static registration
// objects hand the strings and the dialog templates over during static initialization, while the
// menu bar is not registered but fetched through MainMenu(). Dialogs and menus are nested tables:
// an outer row refers to an array of items defined above it, so inner arrays must come first.
// Texts with placeholders fix their callers' arguments: IDS_WINSOCK_INFO needs four integers and
// then two strings, in that order.
constexpr StringTableEntry kStrings[] = {
    {IDS_TITLE, "Velku CAM v. 12.9.7"},
    {IDS_WORKSPACE, "Workspace"},
    {IDS_DIRECTORY_MISSING, startup::kTextDirectoryDoesNotExist},
    {IDS_BOUNDARY_MAPS, startup::kTextBoundaryMaps},
    {IDS_SET_LANDSCAPE, "Set to &Landscape"},
    {IDS_SET_PORTRAIT, "Set to &Portrait"},
    {IDS_CONFIGURATION, "Configuration"},
    {IDS_VERIFY_NOW, "Verify Application readiness now?"},
    {IDS_START, "Start"},
    {IDS_VERIFY_TITLE, "Verify Application"},
    {IDS_VERIFYING_SERVICE, "Verifying Database Service"},
    {IDS_TEST_COMPLETE, "Test complete."},
    {IDS_FAILED, "Failed"},
    {IDS_CONNECTING, "Connecting to Server ..."},
    {IDS_NOT_SAVED_CLOSE, "Settings have not been saved ... close anyway?"},
    {IDS_ERROR_UPDATING_SETTINGS, "Error updating Settings"},
    {IDS_DATABASE_ERROR, "Database Error"},
    {IDS_WINSOCK_INFO, "Winsock %d.%d Requested (%d.%d supported)\n%s %s"},
    {IDS_INVALID_ENTRY, "Invalid Entry"},
    {IDS_DATA_CHANGED, "Data has changed .... close all associated Views?"},
    {IDS_ATTENTION, "Attention"},
    {IDS_UNSAVED_SHEET, kTextUnsavedSheet},
    // The pane's tool bar (the batch tree's commands): each button's prompt
    // and tooltip.
    {32841, "Save the batch to G-code files\nSave Batch"},
    {32852, "Print the manifest report of every sheet\nPrint Report for Batch"},
    {32851, "Print the labels of every item\nPrint Labels for Batch"},
    {32864, "Print the layout of the selected sheet\nPrint Sheet Layout"},
    {32783, "Show the layout of every sheet\nShow Batch Layout"},
    {32815, "Show the selected sheet's G-code in 3-D\nVisualize Sheet G-code"},
    {32831, "Close the batch\nClose Batch"},
};
// Runs before main. The order against static initializers in other source files is not fixed, so
// those must not count on these strings being there.
const CStringTableRegistration strings(kStrings);

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// DS_SETFONT goes with the font name and size that each row of kTemplates gives.
constexpr DWORD kModal = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;

// About box 100; the variant 24025 adds the local-database box.
#define ZV_ABOUT_ITEMS                                                                           \
  {"STATIC", IDC_ABOUT_ICON, "#156", 11, 14, 21, 20, kChild | SS_ICON},                          \
      {"STATIC", IDC_VERSION, "Velku CNC Milling Version v.12.9.7", 40, 14, 190, 8, kChild},     \
      {"STATIC", IDC_INFORMATION, "", 40, 30, 230, 40, kChild},                                  \
      {"BUTTON", IDC_CLEAR_DO_NOT_SHOW, "Clear Do Not Show List", 40, 76, 100, 14, kChild | WS_TABSTOP}, \
      {"STATIC", IDC_SECOND_INFORMATION, "", 40, 94, 230, 8, kChild}
// The macro keeps the items common to both About boxes in one place. It ends without a comma, so
// the use that appends another item has to supply one.
constexpr DialogItemTemplate kAbout[] = {ZV_ABOUT_ITEMS};
// The added check box is built from WS_CHILD rather than kChild, so it lacks WS_VISIBLE and stays
// hidden until code shows it. It stands right of the clear button, which ends at 40 + 100 = 140,
// while the box starts at 160.
constexpr DialogItemTemplate kAdminAbout[] = {
    ZV_ABOUT_ITEMS,
    {"BUTTON", IDC_LOCAL_DB, "Local Db", 160, 78, 60, 10, WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX},
};
#undef ZV_ABOUT_ITEMS

// Items give x, y, width and height. The list spans 7 + 200 across and 20 + 80 down, which with a
// margin of 7 makes the 214 x 107 of its row in kTemplates; a change here needs the same change
// there.
constexpr DialogItemTemplate kSerialTask[] = {
    {"STATIC", IDC_INFORMATION, "in process ...", 7, 7, 200, 8, kChild},
    {"LISTBOX", IDC_STEP_LIST, "", 7, 20, 200, 80, kChild | WS_BORDER},
};

// The two labels with id 0xFFFF share it, so they cannot be told apart by id; a label whose text
// must change needs an id of its own. Ids need to be unique only within one dialog, which is why
// IDC_INFORMATION, IDC_LOCAL_DB and IDC_CLEAR_DO_NOT_SHOW can also appear in the About boxes.
constexpr DialogItemTemplate kNetworkSettings[] = {
    {"STATIC", IDC_INFORMATION, "Information", 7, 7, 261, 50, kChild},
    {"STATIC", IDC_PING_RESULT, "ping", 7, 62, 261, 8, kChild | SS_CENTER},
    {"STATIC", 0xFFFF, "Database IP Address:", 7, 80, 80, 8, kChild},
    {"EDIT", IDC_SERVER_ADDRESS, "", 90, 78, 100, 12, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {"STATIC", 0xFFFF, "Db Port:", 7, 98, 80, 8, kChild},
    {"EDIT", IDC_SERVER_PORT, "", 90, 96, 50, 12, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {"BUTTON", IDC_PING_DB, "&Ping Db", 200, 78, 60, 14, kChild | WS_TABSTOP},
    {"BUTTON", IDC_APPLY, "&Apply", 200, 96, 60, 14, kChild | WS_TABSTOP},
    {"BUTTON", IDC_LOCAL_DB, "Use Local Database", 7, 122, 120, 10, kChild | WS_TABSTOP | BS_AUTOCHECKBOX},
    {"BUTTON", IDC_ZERO_OFFSETS, "Use Zero Offsets", 7, 138, 120, 10, kChild | WS_TABSTOP | BS_AUTOCHECKBOX},
    {"BUTTON", IDC_CLEAR_DO_NOT_SHOW, "Flush Do Not Show List", 7, 170, 100, 14, kChild | WS_TABSTOP},
};

// ES_PASSWORD masks what is typed, and BS_DEFPUSHBUTTON makes Enter submit. There is no Cancel
// item; the way to leave without submitting is the close box that WS_SYSMENU in kModal brings.
constexpr DialogItemTemplate kPassword[] = {
    {"STATIC", IDC_CREDENTIAL_PROMPT, "Enter required credentials:", 7, 7, 158, 8, kChild},
    {"EDIT", IDC_PASSWORD, "", 7, 19, 158, 12, kChild | WS_BORDER | WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL},
    {"BUTTON", IDOK, "Submit", 61, 36, 50, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
};

// Each row ties a dialog id to its caption, style, size, font and items. The process dialog alone
// adds WS_THICKFRAME, which gives it a border for resizing.
constexpr DialogTemplate kTemplates[] = {
    {IDD_ABOUTBOX, "Velku CAM", kModal, 280, 104, "MS Sans Serif", 8, kAbout},
    {IDD_ADMIN_ABOUTBOX, "Velku CAM", kModal, 280, 104, "MS Sans Serif", 8, kAdminAbout},
    {IDD_SERIAL_TASK, "Process", kModal | WS_THICKFRAME, 214, 107, "MS Sans Serif", 8, kSerialTask},
    {IDD_NETWORK_SETTINGS, "Network Settings", kModal, 275, 198, "MS Sans Serif", 8, kNetworkSettings},
    {IDD_PASSWORD, "Credential Entry", kModal, 172, 54, "MS Sans Serif", 8, kPassword},
};
const CDialogTemplateRegistration templates(kTemplates);

// A separator has a null text as well as id 0, so code that walks the items must test the id
// before it uses the text.
constexpr MenuItemTemplate kConfigurationMenu[] = {{ID_VERIFY_APPLICATION, "&Verify Application"},
                                                   {0, nullptr},
                                                   {ID_APP_ABOUT, "&About"}};
// The orientation text is only the starting one: CTessaranApp::OnUpdateSetLandscape replaces it
// with the portrait wording while landscape is on.
constexpr MenuItemTemplate kPrintingMenu[] = {{ID_SET_LANDSCAPE, "Set to &Landscape"},
                                              {ID_PRINTING_OPTIONS, "Printing Configuration Options ..."}};
constexpr MenuItemTemplate kViewsMenu[] = {{ID_FAB_OPTIONS_PANE, "&Fab Options Pane"},
                                           {ID_CNC_PARAMS_PANE, "&CNC Params Pane"},
                                           {0, nullptr},
                                           {ID_3D_TABLE, "&3D Table"}};
constexpr MenuItemTemplate kWindowMenu[] = {{ID_CLOSE_ALL, "Close &All"},
                                            {0, nullptr},
                                            {ID_WINDOW_CASCADE, "&Cascade"},
                                            {ID_WINDOW_TILE_HORZ, "Tile &Horizontally"},
                                            {ID_WINDOW_TILE_VERT, "Tile &Vertically"},
                                            {ID_WINDOW_ARRANGE, "&Arrange Icons"}};
constexpr MenuPopupTemplate kMainMenu[] = {{"&Configuration", kConfigurationMenu},
                                           {"&Printing", kPrintingMenu},
                                           {"&Views", kViewsMenu},
                                           {"&Window", kWindowMenu}};

}  // namespace

// The returned span and the spans inside it point to constant arrays with static storage, so
// callers may keep them for the program's whole run.
std::span<const MenuPopupTemplate> MainMenu() { return kMainMenu; }

}  // namespace shell
