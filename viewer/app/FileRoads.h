#pragma once
// The viewer's file roads shared by its panes: the save dialog's filter, the
// text of a line block, a path's extension, the save dialog itself and the
// writing and loading of text files.
//
// The save dialog goes through a seam: while an answerer is installed it is
// asked instead of showing a window (tests answer it). The folder it opens
// in is in the system's form ("C:\GCODE\PIM\") and is mapped with
// kabrin::MapPath; the paths it answers, like dropped paths, are local
// paths and are used as they stand (a '\' is part of a name).
//
// Text files: loading drops every CR, so a line holds no line-end
// character (only a regular file is loaded, as ReadTextLines says);
// writing drops every CR of the text and writes each line end as CR LF,
// checking every write and the close. A file that cannot be opened or
// written completely gives the message "<path> would not open for writing"
// (caption "error", error icon) on the parent.

#include <QWidget>

#include <functional>

#include "engine/nctext/BlockTextArray.h"
#include "mfc/MfcTypes.h"

namespace glimrow {

// "%s File (*.%s)|*.%s|" with the first extension upper-cased and the
// second lower-cased.
CString BuildFileFilter(const char* nameExtension, const char* patternExtension);

// The lines joined with CR LF between them (none after the last).
CString JoinLines(const CBlockTextArray& lines);

// The text after the last "." of the file name; empty when it has none.
CString GetExtension(const CString& path);

// What the save dialog is asked: the filter as BuildFileFilter makes it, the
// default name (may be empty) and the folder it opens in, already mapped
// (empty: the current directory).
struct SaveFileRequest {
  QWidget* owner = nullptr;
  CString filter;
  CString defaultName;
  CString folder;
};

// Answers the path chosen; empty for a cancelled dialog.
using SaveFileAnswerer = std::function<CString(const SaveFileRequest&)>;

// Installs an answerer for as long as it lives.
class CScopedSaveFileAnswerer {
 public:
  explicit CScopedSaveFileAnswerer(SaveFileAnswerer answerer);
  ~CScopedSaveFileAnswerer();
  CScopedSaveFileAnswerer(const CScopedSaveFileAnswerer&) = delete;
  CScopedSaveFileAnswerer& operator=(const CScopedSaveFileAnswerer&) = delete;

 private:
  SaveFileAnswerer previous_;
};

// The "Save As" dialog with overwrite prompt and no default extension,
// opened in the folder (mapped; the current directory when it is empty or
// one character long) with the default name filled in. The path chosen, or
// empty when the user cancels or leaves the name empty.
CString SaveFileDialog(QWidget* owner, const CString& filter, const CString& defaultName, const CString& folder);

// Writes the text as described above; false (after the message) when it
// could not be written completely.
bool WriteTextFile(const CString& path, const CString& text, QWidget* parent);

// Appends the file's lines without any CR; false, with the block unchanged,
// when it cannot be read.
bool LoadTextLines(const CString& path, CBlockTextArray& lines);

}  // namespace glimrow
