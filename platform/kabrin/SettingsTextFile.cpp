/*
 * Maps the caller's path and leaves the bounded read to ReadRegularFile, whose outcome is returned
 * unchanged.
 */
#include "kabrin/SettingsTextFile.h"

#include "kabrin/PathMap.h"
#include "kabrin/RegularFile.h"

namespace kabrin {

SettingsTextRead ReadSettingsTextFile(const CString& path, CString& text, std::size_t limit) {
  text.clear();
  if (path.empty()) return SettingsTextRead::kMissing;
  return ReadRegularFile(MapPath(path), limit, text);
}

}  // namespace kabrin
