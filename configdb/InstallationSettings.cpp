#include "configdb/InstallationSettings.h"

#include <fstream>
#include <string>

#include "configdb/ApplicationSettingsValues.h"
#include "kabrin/PathMap.h"
#include "mfc/AsciiText.h"

namespace configdb {

CString ReadInstallationPassword(const CString& folder) {
  std::ifstream file(kabrin::MapPath(folder + kInstallationFileName), std::ios::binary);
  if (!file) return CString();
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string::size_type equals = line.find('=');
    if (line.empty() || line[0] == ';' || line[0] == '#' || equals == std::string::npos) continue;
    if (mfc::CompareNoCase(mfc::Trim(line.substr(0, equals)), kDefaultPasswordKey) != 0) continue;
    CString value = line.substr(equals + 1);
    if (value.size() > static_cast<std::size_t>(kPasswordWidth) || value.find('\0') != CString::npos) return CString();
    return value;
  }
  return CString();
}

}  // namespace configdb
