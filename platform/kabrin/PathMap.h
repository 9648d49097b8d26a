#pragma once
// The one place where the Windows-form paths of the system ("c:\zoruvavu\data\",
// "LAST_SAVED\") become local paths. Callers keep paths in the form they were
// given (folders end with a separator) and map them only when they touch the
// file system; every file helper of this library does so itself.
//
// Rules:
//  - '\' and '/' are both separators; the result uses '/'.
//  - "X:" followed by a path (any drive letter, either case) lies below the
//    data root, in a folder named by the lower-case drive letter:
//    "c:\zoruvavu\data\" -> "<root>/c/zoruvavu/data/".
//  - "\\server\share\..." lies below "<root>/unc/server/share/...".
//  - In a drive or UNC path "." and ".." are resolved by the text alone, and
//    ".." never climbs above the drive's folder (or the server and share):
//    "c:\..\..\tmp\" -> "<root>/c/tmp/". Doubled separators count as one.
//  - A POSIX absolute path ("/tmp/x") and a relative path keep their place.
//  - Names keep their exact case: "Zerud.dtc" and "Zerud.DTC" stay apart.
//
// The data root is $ZV_DATA_ROOT when that is set and not empty, else
// "$HOME/.zoruvavu". Nothing is created here; CreateDirectoryPath does that.

#include <string>
#include <string_view>

namespace kabrin {

inline constexpr const char* kDataRootVariable = "ZV_DATA_ROOT";

std::string DataRoot();
std::string MapPath(std::string_view path);

}  // namespace kabrin
