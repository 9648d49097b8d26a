#pragma once
// Path helpers of the workstation's windows. Paths stay in the form they were
// given: '\' and '/' both count as separators, since stored settings hold
// Windows-form paths and the file dialogs answer POSIX ones.

#include "mfc/MfcTypes.h"

// Appends a separator unless the text is empty or already ends with one: '/'
// when the text uses only forward slashes, '\' otherwise.
void AppendBackslash(CString& folder);

// The text before the last separator when that separator is not the first
// character; otherwise the whole text ("c:\x\y.nc" -> "c:\x", "\x" -> "\x").
CString GetFolderOfPath(const CString& path);

// The file-name part: the text after the last separator; for a path that
// ends with a separator, its last folder name with that separator.
CString GetFileNameOfPath(const CString& path);

// The running program's own file (a POSIX path); empty when unknown.
CString GetProgramPath();

// The current directory (a POSIX path); empty when unknown.
CString GetWorkingFolder();
