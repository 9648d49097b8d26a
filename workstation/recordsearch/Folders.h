#pragma once
// Whether two folder texts name the same folder: both are mapped to the
// local file system (kabrin::MapPath, so "c:\x\" and the mapped POSIX path
// agree) and compared exactly, names in their case, a trailing separator
// not counting. Two empty texts are the same folder; an empty and a
// non-empty text are not.

#include "mfc/MfcTypes.h"

namespace recordsearch {

bool SameFolder(const CString& first, const CString& second);

}  // namespace recordsearch
