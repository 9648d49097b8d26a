#pragma once
// The viewer's texts and numbered resources: string ids and the texts the
// program shows, exactly as it shows them, and the ids of its controls.

#include "mfcgui/StringTable.h"

namespace glimrow {

inline constexpr unsigned IDR_MAINFRAME = 128;  // title string and icon
inline constexpr unsigned IDD_ABOUTBOX = 100;
inline constexpr unsigned IDD_BASE_FORM = 101;
inline constexpr unsigned IDD_MAIN_FORM = 102;
inline constexpr unsigned IDD_EDIT_FORM = 104;
inline constexpr unsigned IDB_CLOSE = 311;
inline constexpr unsigned IDB_SAVE = 312;
inline constexpr unsigned ID_APP_ABOUT = 57664;

// Controls of the viewer pane (102) and the text panes (104).
inline constexpr unsigned IDC_GL_STATIC = 1000;
inline constexpr unsigned IDC_CLOSE_FILE = 1001;
inline constexpr unsigned IDC_CONVERT_INCHES = 1003;
inline constexpr unsigned IDC_SAVE = 1004;
inline constexpr unsigned IDC_CAPTION = 1005;
inline constexpr unsigned IDC_EDIT = 1007;
inline constexpr unsigned IDC_SLIDER = 1009;
inline constexpr unsigned IDC_ZOOM = 1010;

inline constexpr const char* kTitle = "GCode Viewer";
inline constexpr const char* kDragHint = "Drag NC or PIM into app to view...";
inline constexpr const char* kConvertInches = "Convert NC to Inches On Load";
inline constexpr const char* kZoom = "Zoom";
inline constexpr const char* kAbout = "About";
inline constexpr const char* kSave = "Save";
inline constexpr const char* kNCCaption = "NC File";
inline constexpr const char* kPIMCaption = "PIM File";
inline constexpr const char* kWrongType = "PIM or NC file types only";
inline constexpr const char* kWrongTypeCaption = "invalid";
inline constexpr const char* kFileError = "%s file error";
inline constexpr const char* kErrorCaption = "error";
inline constexpr const char* kLoading = "Loading %s";
inline constexpr const char* kNoGLPicture = "No OpenGL here: the tool path cannot be drawn.";

// The string table of the program (title and tooltips).
inline constexpr StringTableEntry kViewerStrings[] = {
    {IDR_MAINFRAME, kTitle},
    {IDC_CLOSE_FILE, "close file"},
};

}  // namespace glimrow
