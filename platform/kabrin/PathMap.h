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
//
// Only the system's own paths are mapped: those of the stored settings, the
// saved batches and the fixed folders. A path that came from a file
// dialog, a drop or the command line is a path of this machine and is used
// as it stands ("drop/..\x.nc" names the file "..\x.nc" in "drop"). A
// caller that may hold either says which it has (PathForm).
//
// A stored setting that may hold either (the import, archive and local
// database folders: defaults and older settings in the system's form, a
// folder picked here as its local path) is read in the form it was stored
// in: a folder picked here is absolute and begins with '/', which a path of
// the system's form never does (StoredPathForm).

#include <string>
#include <string_view>

namespace kabrin {

inline constexpr const char* kDataRootVariable = "ZV_DATA_ROOT";

// Where a path comes from.
enum class PathForm {
  kSystem,  // the system's own path, Windows form: mapped
  kLocal,   // from a file dialog, a drop or the command line: as it stands
};

std::string DataRoot();
std::string MapPath(std::string_view path);
// The local path of a path of that form: MapPath for kSystem, the path
// itself for kLocal.
std::string LocalPath(std::string_view path, PathForm form);
// The form of a stored path: kLocal when it begins with '/', else kSystem.
PathForm StoredPathForm(std::string_view stored);
// The local path of a stored path: LocalPath in its StoredPathForm.
std::string StoredLocalPath(std::string_view stored);
// Of a local path: its folder, the text up to and with its last '/' (empty
// for a bare name), and its name, the text after it (a '\' is part of a
// name).
std::string LocalFolderOf(std::string_view localPath);
std::string LocalNameOf(std::string_view localPath);

}  // namespace kabrin
