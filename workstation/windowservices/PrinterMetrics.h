#pragma once
// The printer report of a device snapshot: resolution, unprintable margins
// and printable and physical sizes, in pixels and inches, one line each.

#include "controls/pannet/DCInfo.h"
#include "mfc/MfcTypes.h"

// Inches are pixels over the resolution of their direction (0 when the
// resolution is 0); the right (bottom) margin is the physical size less the
// printable size and the left (top) offset, 0 when the physical size is 0.
CString GetPrinterMetricsText(const CDCInfo& info);
