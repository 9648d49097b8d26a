#pragma once
// The numbered resources of the workstation's shell: string ids, dialog
// templates and control ids, the icons, and the menu bar (menu 128), kept in
// code (ShellResources.cpp adds them when the program loads). The pane's
// tool bar (163) is the batch tree's.

#include <span>

#include "mfcgui/Gdi.h"

namespace shell {

// Strings.
inline constexpr UINT IDS_TITLE = 128;  // the product title: frame, registry key
inline constexpr UINT IDS_WORKSPACE = 61216;
inline constexpr UINT IDS_DIRECTORY_MISSING = 61299;
inline constexpr UINT IDS_BOUNDARY_MAPS = 61300;
inline constexpr UINT IDS_SET_LANDSCAPE = 61274;
inline constexpr UINT IDS_SET_PORTRAIT = 61275;
inline constexpr UINT IDS_CONFIGURATION = 61244;
inline constexpr UINT IDS_VERIFY_NOW = 173;
inline constexpr UINT IDS_START = 174;
inline constexpr UINT IDS_VERIFY_TITLE = 183;
inline constexpr UINT IDS_VERIFYING_SERVICE = 180;
inline constexpr UINT IDS_TEST_COMPLETE = 177;
inline constexpr UINT IDS_FAILED = 179;
inline constexpr UINT IDS_CONNECTING = 61242;
inline constexpr UINT IDS_NOT_SAVED_CLOSE = 61243;
inline constexpr UINT IDS_ERROR_UPDATING_SETTINGS = 61249;
inline constexpr UINT IDS_DATABASE_ERROR = 61250;
inline constexpr UINT IDS_WINSOCK_INFO = 51460;
inline constexpr UINT IDS_INVALID_ENTRY = 61282;
inline constexpr UINT IDS_DATA_CHANGED = 233;
inline constexpr UINT IDS_ATTENTION = 61252;
inline constexpr UINT IDS_UNSAVED_SHEET = 242;
inline constexpr const char* kTextUnsavedSheet = "Unsaved Sheet %d";

// Texts of the frame's views that are not in the string table.
inline constexpr const char* kText3DSample = "3d Sample";
inline constexpr const char* kTextEndMillPath = "end mill path";
inline constexpr const char* kTextNotGCodeFile = " is not a gcode file";
inline constexpr const char* kTextNotRegularFile = " is not a regular file";
inline constexpr const char* kTextFileTooLarge = " is larger than %d MB";
inline constexpr const char* kTextWouldNotOpen = " would not open";
inline constexpr const char* kTextError = "Error";
inline constexpr const char* kTextOpen = "Open";
inline constexpr const char* kGCodeFilter = "GCode (*.nc)|*.nc|";
inline constexpr const char* kGCodeExtension = ".nc";

// Icons and the menu bar.
inline constexpr UINT IDR_MAINFRAME = 128;
inline constexpr UINT IDI_APPLICATION_ICON = 156;
inline constexpr UINT IDI_CHILD_FRAME = 128;

// Commands of the frame, the application and the pane's tool bar.
inline constexpr UINT ID_APP_ABOUT = 57664;
inline constexpr UINT ID_VERIFY_APPLICATION = 32868;
inline constexpr UINT ID_3D_TABLE = 32880;
inline constexpr UINT ID_PRINTING_OPTIONS = 32876;
inline constexpr UINT ID_CLOSE_ALL = 32891;
inline constexpr UINT ID_WINDOW_ARRANGE = 57649;
inline constexpr UINT ID_WINDOW_CASCADE = 57650;
inline constexpr UINT ID_WINDOW_TILE_HORZ = 57651;
inline constexpr UINT ID_WINDOW_TILE_VERT = 57652;
inline constexpr UINT ID_NETWORK_SETTINGS = 32878;
inline constexpr UINT ID_GCODE_TEST = 32875;
inline constexpr UINT ID_OPEN_GCODE_FILE = 32812;
inline constexpr UINT ID_SET_LANDSCAPE = 32795;
inline constexpr UINT ID_FAB_OPTIONS_PANE = 32882;
inline constexpr UINT ID_CNC_PARAMS_PANE = 32883;
inline constexpr UINT ID_FILE_CLOSE = 57602;

// Dialog templates.
inline constexpr UINT IDD_ABOUTBOX = 100;
inline constexpr UINT IDD_ADMIN_ABOUTBOX = 24025;
inline constexpr UINT IDD_SERIAL_TASK = 170;
inline constexpr UINT IDD_NETWORK_SETTINGS = 24012;
inline constexpr UINT IDD_PASSWORD = 169;

// Controls.
inline constexpr UINT IDC_INFORMATION = 4902;
inline constexpr UINT IDC_SECOND_INFORMATION = 4903;
inline constexpr UINT IDC_VERSION = 4904;
inline constexpr UINT IDC_ABOUT_ICON = 4905;
inline constexpr UINT IDC_CLEAR_DO_NOT_SHOW = 1095;
inline constexpr UINT IDC_LOCAL_DB = 1110;
inline constexpr UINT IDC_ZERO_OFFSETS = 1111;
inline constexpr UINT IDC_STEP_LIST = 1100;
inline constexpr UINT IDC_PING_RESULT = 1236;
inline constexpr UINT IDC_SERVER_ADDRESS = 1900;
inline constexpr UINT IDC_SERVER_PORT = 2901;
inline constexpr UINT IDC_PING_DB = 1235;
inline constexpr UINT IDC_APPLY = 1033;
inline constexpr UINT IDC_CREDENTIAL_PROMPT = 1091;
inline constexpr UINT IDC_PASSWORD = 1096;

// A menu bar kept in code: popups of items; an item of id 0 is a separator.
struct MenuItemTemplate {
  UINT id;
  const char* text;
};
struct MenuPopupTemplate {
  const char* text;
  std::span<const MenuItemTemplate> items;
};

// The frame's menu bar (menu 128).
std::span<const MenuPopupTemplate> MainMenu();

}  // namespace shell
