#pragma once
// File and folder prompts. Filters come in the system's form, description
// and pattern pairs separated by '|' ("CNC text file (*.nc)|*.nc|");
// initial folders in the system's form are mapped to the local file system,
// a local one (the folder of a file picked before) is used as it stands.
// The answer is the local path chosen (a POSIX path, to be used as it
// stands), empty when the operator cancels.
//
// Tests answer the prompts through a hook instead of showing a dialog: with
// an answerer installed, every prompt hands its request to it and returns
// its answer (none: cancelled).

#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

#include "kabrin/PathMap.h"
#include "mfc/MfcTypes.h"

struct PromptRequest {
  enum class Kind { kOpenFile, kSaveFile, kFolder };
  Kind kind = Kind::kOpenFile;
  QString title;
  QString initialFolder;  // mapped to the local file system
  QStringList filters;    // Qt's form: "CNC text file (*.nc)"
};

using PromptAnswerer = std::function<std::optional<CString>(const PromptRequest&)>;

// Installs an answerer (empty: the dialogs again) for as long as it lives.
class CScopedPromptAnswerer {
 public:
  explicit CScopedPromptAnswerer(PromptAnswerer answerer);
  ~CScopedPromptAnswerer();
  CScopedPromptAnswerer(const CScopedPromptAnswerer&) = delete;
  CScopedPromptAnswerer& operator=(const CScopedPromptAnswerer&) = delete;

 private:
  PromptAnswerer previous_;
};

// A file dialog, open or (save true) save, owned by the main window.
CString GetPathName(const char* filter, const char* title, const char* initialFolder, bool save,
                    kabrin::PathForm folderForm = kabrin::PathForm::kSystem);
// A folder dialog.
CString SelectDirectory(const char* initialFolder, QWidget* owner, const char* title,
                        kabrin::PathForm folderForm = kabrin::PathForm::kSystem);

// The Qt filters of a filter in the system's form: each description without
// a pattern list it ends with, then the pattern in parentheses, ';' between
// patterns becoming a blank ("Text (*.txt;*.nc)|*.txt;*.nc|" -> "Text
// (*.txt *.nc)").
QStringList ToQtFilters(const char* filter);
