// Feeds arbitrary text to the reader of the installation settings file. A
// password found is at most a stored field wide, one line of the text, and
// stays the same when a later line names another.

#include <cstddef>
#include <cstdint>

#include "configdb/ApplicationSettingsValues.h"
#include "configdb/InstallationSettings.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CString text(reinterpret_cast<const char*>(data), size);
  const CString password = configdb::ParseInstallationPassword(text);
  Check(password.size() <= static_cast<std::size_t>(configdb::kPasswordWidth));
  Check(password.find('\0') == CString::npos && password.find('\n') == CString::npos);
  if (password.empty()) return 0;
  Check(text.find("=" + password) != CString::npos);
  Check(configdb::ParseInstallationPassword(text + "\nDefaultPassword=later\n") == password);
  return 0;
}
