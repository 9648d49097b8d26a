#pragma once
// Pannet's device-context snapshot CDCInfo (controls/shared/DCInfo.inc, the
// same in Foldane) and CPrinterDCInfo, the snapshot of the default printer
// of the installed printer provider.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "mfcgui/DeviceContext.h"

#include "controls/shared/DCInfo.inc"

class CPrinterDCInfo : public CDCInfo {
 public:
  // Takes the snapshot of the default printer's context; holds zeros when
  // there is no default printer or no context can be made for it.
  CPrinterDCInfo();
  CPrinterDCInfo(const CPrinterDCInfo&) = default;
  CPrinterDCInfo& operator=(const CPrinterDCInfo&) = default;
  virtual ~CPrinterDCInfo() = default;
};
