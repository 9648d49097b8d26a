// The text of an installation settings file; the file reader is
// InstallationSettings.cpp.

#include "configdb/InstallationSettings.h"

#include <string_view>

#include "configdb/ApplicationSettingsValues.h"
#include "mfc/AsciiText.h"

namespace configdb {

// The first line with the matching key decides, even when its value is refused; later lines with
// the same key are not looked at.
CString ParseInstallationPassword(const CString& text) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == CString::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    // Moved on before the skips below, which would otherwise loop on the same line. After a last
    // line without '\n' it lies one past the size and ends the loop.
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t equals = line.find('=');
    if (line.empty() || line[0] == ';' || line[0] == '#' || equals == std::string_view::npos) continue;
    if (mfc::CompareNoCase(mfc::Trim(line.substr(0, equals)), kDefaultPasswordKey) != 0) continue;
    const std::string_view value = line.substr(equals + 1);
    if (value.size() > static_cast<std::size_t>(kPasswordWidth) || value.find('\0') != std::string_view::npos) {
      return CString();
    }
    return CString(value);
  }
  return CString();
}

}  // namespace configdb
