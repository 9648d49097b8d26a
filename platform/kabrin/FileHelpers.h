#pragma once
// File and folder helpers. Every path is taken in the caller's form (Windows
// or POSIX) and mapped with kabrin::MapPath before the file system sees it;
// paths handed back keep the caller's form.

#include <cstdint>
#include <string>

#include "mfc/MfcTypes.h"

// Whether a file (or folder) of that name exists.
bool FileExists(const char* path);

// Non-zero when the folder exists.
int VerifyPath(const char* folder);

// Creates every missing folder of the path (owner rights only for new
// folders is the caller's choice; these get 0777 less the umask). True when
// the folder exists afterwards.
bool CreateDirectoryPath(CString& path);

// The same with owner-only rights (0700) for every folder it creates; folders
// that exist keep theirs. For folders of records, settings and backups.
bool CreateOwnerOnlyDirectoryPath(const CString& path);

// The data root (kabrin::DataRoot, a local path), made owner-only with every
// missing folder above it; a root that exists keeps its rights. True when it
// exists afterwards. Each program calls it first, before anything is made
// below the root: CreateDirectoryPath would make a missing root open to
// every local account, and what is kept below it names customers.
bool CreateDataRoot();

// Appends a separator unless the text already ends with one. The separator is
// '/' when the text begins with '/' (a local path, where a '\' is part of a
// name: kabrin::StoredPathForm) or uses only forward slashes, else '\'. An
// empty text stays empty. The length argument is kept for the
// callers' sake and not needed.
void EnsureBackslash(CString& path, int length = 0);

// base + "_N" + extension for the smallest N from 1 that names no existing
// file; the bare base + extension is never returned. Empty when N would pass
// 9999. The extension includes its dot (".txt").
CString CreateUniquePath(const char* base, const char* extension);

// Copies the listed files into a new owner-only folder beside the first
// file, named "Backup_YYYYMMDD_HHMMSS" from the local time; when that folder exists
// already (two calls in one second), "_2", "_3"... is appended. The folder
// path is handed back through folderOut when given. False, with nothing
// left half-copied, when the list is empty, a file cannot be read or written;
// a missing file is skipped only when skipMissing is set.
bool CopyFilesToTimestampedFolder(CStringArray& files, CString* folderOut = nullptr, bool skipMissing = false);

// The whole file in a new array (array new; the caller frees it, usually by
// handing it to a CSmartByteBuffer) and its size. Null, size 0, when the file
// cannot be opened or read, is not a regular file (RegularFile.h: opened
// without waiting, the opened file checked) or is larger than the limit
// (at most, and by default, 4 GiB - 1). An empty file gives an array (of
// one byte, not counted) and size 0.
inline constexpr std::uint64_t kBufferLimit = 0xFFFFFFFFu;
unsigned char* ReadBuffer(const char* path, unsigned& size, std::uint64_t limit = kBufferLimit);
// The same for a path of the local file system, taken as it stands (never
// mapped): for a file whose name was listed from a folder, where a '\' is
// part of the name, or a file the operator picked.
unsigned char* ReadLocalBuffer(const std::string& localPath, unsigned& size, std::uint64_t limit = kBufferLimit);

// The variable's value in the process environment; empty when not set.
CString FindEnvironmentVariable(const char* name);
