#pragma once
// The shell's side of the workstation: showing a folder in the desktop's
// file manager and asking for a G-code file to write.

#include <cstdio>
#include <memory>

#include "mfc/MfcTypes.h"

// Opens the folder (the system's form, mapped to the local file system) in
// the desktop's file manager through QDesktopServices; no shell command is
// run and nothing is reported when it fails.
void ExploreFolder(const CString& folder);

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using CStdioFile = std::unique_ptr<std::FILE, FileCloser>;

// Asks for a file to save ("CNC text file (*.nc)", title "G-Code"); a file
// name without any "." gets ".nc". The path chosen is a local path and is
// used as it stands (a '\' is part of a name). Opens it for writing (created or
// emptied; binary, so the writer's CR LF line ends stay as written) into
// file and answers the path. Cancelled: empty, nothing opened. A file that
// cannot be opened: the message "error opening file <path>" under "File
// Error" with the error icon, and an empty answer.
CString AskSaveGCodeFile(CStdioFile& file);
