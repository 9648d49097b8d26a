// Tooltip requests.

#include "mfcgui/ToolTips.h"

#include "mfcgui/StringTable.h"

CString ResolveToolTipText(const NMTTDISPINFO& request) {
  if (request.fromResources) return CStringTable::Load(request.resourceId);
  return request.text;
}
