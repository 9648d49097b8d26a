/*
 * Gives the viewer's panes their common file handling: filter texts, extensions, the save dialog,
 * and text files with uniform line ends. A pane builds a filter, asks SaveFileDialog for a path
 * and passes a non-empty answer to WriteTextFile. One process-wide answerer, swapped in and out by
 * the scoped class, can take the dialog's place.
 */
#include "viewer/app/FileRoads.h"

#include <QDir>
#include <QFileDialog>

#include <cerrno>
#include <cstdio>
#include <utility>

#include "kabrin/PathMap.h"
#include "mfc/StringFormat.h"
#include "mfcgui/MessageBox.h"
#include "viewer/nc/ProgramRead.h"

namespace glimrow {

namespace {

constexpr int kMaxPath = 260;
constexpr int kMaxFolder = 256;

// Holds an empty function until one is installed; the reference lets the scoped class replace it
// in place.
SaveFileAnswerer& InstalledAnswerer() {
  static SaveFileAnswerer answerer;
  return answerer;
}

// Only ASCII letters change, whatever the locale; other bytes pass through.
CString Upper(CString text) {
  for (char& c : text) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  return text;
}

CString Lower(CString text) {
  for (char& c : text) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return text;
}

// "NC File (*.nc)|*.nc|" as Qt writes a filter: "NC File (*.nc)".
QString QtFilter(const CString& filter) {
  const auto bar = filter.find('|');
  return QString::fromStdString(bar == CString::npos ? filter : filter.substr(0, bar));
}

}  // namespace

CString BuildFileFilter(const char* nameExtension, const char* patternExtension) {
  const CString pattern = Lower(patternExtension);
  return Upper(nameExtension) + " File (*." + pattern + ")|*." + pattern + "|";
}

CString JoinLines(const CBlockTextArray& lines) {
  CString text;
  for (int i = 0; i < lines.GetSize(); ++i) {
    if (i > 0) text += "\r\n";
    text += lines.GetAt(i);
  }
  return text;
}

// The folder is cut off first, at either kind of separator, so a dot in "C:\dir.nc\PART" is not
// taken for an extension.
CString GetExtension(const CString& path) {
  const auto separator = path.find_last_of("\\/");
  const CString name = separator == CString::npos ? path : path.substr(separator + 1);
  const auto dot = name.rfind('.');
  return dot == CString::npos ? CString() : name.substr(dot + 1);
}

// The earlier answerer is kept and put back by the destructor, so nested scopes must end in
// reverse order.
CScopedSaveFileAnswerer::CScopedSaveFileAnswerer(SaveFileAnswerer answerer)
    : previous_(std::exchange(InstalledAnswerer(), std::move(answerer))) {}

CScopedSaveFileAnswerer::~CScopedSaveFileAnswerer() { InstalledAnswerer() = std::move(previous_); }

CString SaveFileDialog(QWidget* owner, const CString& filter, const CString& defaultName, const CString& folder) {
  SaveFileRequest request;
  request.owner = owner;
  request.filter = filter;
  request.defaultName = defaultName.substr(0, kMaxPath);
  if (folder.size() > 1) request.folder = kabrin::MapPath(folder.substr(0, kMaxFolder));
  // The request is complete by now, so an answerer sees the shortened name and the mapped folder.
  if (InstalledAnswerer()) return InstalledAnswerer()(request);

  const QString start = request.folder.empty() ? QDir::currentPath() : QString::fromStdString(request.folder);
  QFileDialog dialog(owner, QStringLiteral("Save As"), start, QtFilter(filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
  // With an empty suffix a name typed as "part" stays "part".
  dialog.setDefaultSuffix(QString());
  dialog.selectFile(QString::fromStdString(request.defaultName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return CString();
  const QString chosen = dialog.selectedFiles().constFirst();
  if (QFileInfo(chosen).fileName().isEmpty()) return CString();
  return chosen.toStdString();
}

bool WriteTextFile(const CString& path, const CString& text, QWidget* parent) {
  CString bytes;
  bytes.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    // Dropping each CR and adding one before each LF gives the same result for both line ends:
    // "A\r\nB\n" becomes "A\r\nB\r\n".
    if (c == '\r') continue;
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  bool written = false;
  // Binary mode keeps the C library from translating the line ends built above.
  if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
    written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The calls stand left of the && so that flush and close run even after a failed write. A full
    // device may show up only here, because fwrite can succeed into the buffer.
    written = std::fflush(file) == 0 && written;
    written = std::fclose(file) == 0 && written;
  }
  if (!written) MessageBox(parent, path + " would not open for writing", "error", MB_ICONHAND);
  return written;
}

bool LoadTextLines(const CString& path, CBlockTextArray& lines) { return ReadTextLines(path, lines); }

}  // namespace glimrow
