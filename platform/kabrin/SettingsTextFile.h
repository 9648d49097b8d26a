#pragma once
// Reading a small settings text file whole (installation settings, the site
// prefix list) through the reader of files from outside (RegularFile.h):
// only a regular file is read, and only up to a size far above any real
// one: a FIFO, a device, a folder or a link to one of them is refused
// before a byte is read, and opening never waits for a writer. A link to a
// regular file is followed.
//
// Outcomes: kRead (the text holds the whole file), kMissing (no such file),
// kNotRegular, kTooLarge (more than the limit, also when the file grows
// while it is read), kUnreadable (any other failure to open or read).

#include <cstddef>

#include "kabrin/RegularFile.h"
#include "mfc/MfcTypes.h"

namespace kabrin {

using SettingsTextRead = FileRead;

// The limit of a settings text file: 1 MB.
inline constexpr std::size_t kSettingsTextLimit = 1u << 20;

// Reads the file at the path (caller's form, mapped here) into text; text is
// empty unless the outcome is kRead.
SettingsTextRead ReadSettingsTextFile(const CString& path, CString& text,
                                      std::size_t limit = kSettingsTextLimit);

}  // namespace kabrin
