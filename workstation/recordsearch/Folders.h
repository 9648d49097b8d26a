#pragma once
// Whether two folder texts name the same folder: both are taken to the
// local file system in the form they are stored in (kabrin::StoredLocalPath:
// a local path as it stands, the system's form mapped, so "c:\x\" and its
// mapped path agree) and compared exactly, names in their case, a trailing
// separator not counting. Two empty texts are the same folder; an empty and a
// non-empty text are not.

#include "mfc/MfcTypes.h"

namespace recordsearch {

bool SameFolder(const CString& first, const CString& second);

}  // namespace recordsearch
