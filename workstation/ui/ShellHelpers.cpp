// Folders shown in the file manager; the G-code save prompt.

#include "workstation/ui/ShellHelpers.h"

#include <QDesktopServices>
#include <QUrl>

#include "kabrin/PathMap.h"
#include "mfcgui/MessageBox.h"
#include "mfcgui/QtText.h"
#include "mfcgui/Window.h"
#include "workstation/windowservices/Prompts.h"

void ExploreFolder(const CString& folder) {
  // Without this, an empty name would still go through the mapping and be opened.
  if (folder.empty()) return;
  QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(kabrin::MapPath(folder))));
}

CString AskSaveGCodeFile(CStdioFile& file) {
  CString path = GetPathName("CNC text file (*.nc)|*.nc|", "G-Code", nullptr, true);
  if (path.empty()) return CString();
  // A local path, used as it stands.
  if (kabrin::LocalNameOf(path).find('.') == CString::npos) path += ".nc";
  // Closes any file the caller still held; a failed open leaves the pointer null.
  file.reset(std::fopen(path.c_str(), "wb"));
  if (!file) {
    MessageBox(GetMainWindow(), "error opening file " + path, "File Error", MB_OK | MB_ICONERROR);
    return CString();
  }
  return path;
}
