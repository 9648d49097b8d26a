// The workstation's command line.

#include "workstation/startup/CmdLine.h"

#include <cstring>

#include "mfc/AsciiText.h"

namespace {

// Whether the item begins with the prefix, without regard to case.
bool HasPrefix(const char* item, const char* prefix) {
  const size_t length = std::strlen(prefix);
  // The length test comes first, so the view never reaches past the end of a short item.
  return std::strlen(item) >= length && mfc::CompareNoCase(std::string_view(item, length), prefix) == 0;
}

}  // namespace

void CCmdLine::ParseCommandLine(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    // A null entry is read as an empty item, which matches no switch.
    const char* item = argv[i] == nullptr ? "" : argv[i];
    const bool flag = item[0] == '-' || item[0] == '/';
    // Turns "/startdb=x" into "startdb=x". ParseParam does not look at the flag, so an item
    // written without a dash or slash is taken as well.
    ParseParam(flag ? item + 1 : item, flag, i == argc - 1);
  }
}

void CCmdLine::ParseParam(const char* param, bool /*flag*/, bool /*last*/) {
  if (param == nullptr) return;
  struct Switch {
    const char* prefix;
    CString* value;
    bool restarts;
  };
  const Switch switches[] = {
      {"startdb=", &m_sStartFolder, true},
      {"log=", &m_sLogValue, false},
      {"boundarymap=", &m_sBoundaryMapFolder, true},
  };
  // No prefix here begins another, so at most one can match and the table's order does not change
  // the result.
  for (const Switch& s : switches) {
    if (!HasPrefix(param, s.prefix)) continue;
    const CString value = param + std::strlen(s.prefix);
    if (value.empty()) return;
    *s.value = value;
    // Built from the table's prefix, not from the typed text: "/STARTDB=d:\cam" is kept as
    // "-startdb=d:\cam".
    const CString understood = CString("-") + s.prefix + value;
    m_sSwitchText += " " + understood;
    if (s.restarts) m_restartArguments.push_back(understood);
    return;
  }
  if (HasPrefix(param, "localdb")) {
    m_bUseLocalDb = true;
    m_sSwitchText += " -localdb";
    m_restartArguments.push_back("-localdb");
  }
}
