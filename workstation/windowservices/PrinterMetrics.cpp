/*
 * Turns a device snapshot into a text of ten lines. The snapshot's values are read first, the
 * right and bottom margins are derived from them, and the lines are then appended in a fixed
 * order. Horizontal lengths are divided by the horizontal resolution and vertical ones by the
 * vertical, which matters when the two differ.
 */
#include "workstation/windowservices/PrinterMetrics.h"

#include "mfc/StringFormat.h"

namespace {

// The cast comes before the division to keep the fraction: 30 pixels at 300 per inch give 0.10,
// where whole-number division would give 0.
double Inches(long pixels, long perInch) { return perInch == 0 ? 0.0 : static_cast<double>(pixels) / perInch; }

}  // namespace

CString GetPrinterMetricsText(const CDCInfo& info) {
  const long dpiX = info.GetPixelsPerHorzInch();
  const long dpiY = info.GetPixelsPerVertInch();
  const long left = info.GetPhysicalOffsetX();
  const long top = info.GetPhysicalOffsetY();
  const long printableWidth = info.GetWidthInPixels();
  const long printableHeight = info.GetHeightInPixels();
  const long physicalWidth = info.GetPhysicalWidthInPixels();
  const long physicalHeight = info.GetPhysicalHeightInPixels();
  // For example 2550 physical less 2400 printable less 30 on the left leaves 120. Without the test
  // for 0, a device that reports no physical size but 100 printable pixels would get a margin of
  // -100.
  const long right = physicalWidth == 0 ? 0 : physicalWidth - printableWidth - left;
  const long bottom = physicalHeight == 0 ? 0 : physicalHeight - printableHeight - top;

  CString text = mfc::FormatString("Pixels X: %ld dpi\nPixels Y: %ld dpi\n", dpiX, dpiY);
  text += mfc::FormatString("Unprintable space on left: %ld pixels = %3.2f inches\n", left, Inches(left, dpiX));
  text += mfc::FormatString("Unprintable space on top: %ld pixels = %3.2f inches\n", top, Inches(top, dpiY));
  text += mfc::FormatString("Printable space (Horizontal): %ld pixels = %3.2f inches\n", printableWidth,
                            Inches(printableWidth, dpiX));
  text += mfc::FormatString("Printable space (Vertical): %ld pixels = %3.2f inches\n", printableHeight,
                            Inches(printableHeight, dpiY));
  text += mfc::FormatString("Total Physical (Horizontal): %ld pixels = %3.2f inches\n", physicalWidth,
                            Inches(physicalWidth, dpiX));
  text += mfc::FormatString("Unprintable space on right: %ld pixels = %3.2f inches\n", right, Inches(right, dpiX));
  text += mfc::FormatString("Total Physical (Vertical): %ld pixels = %3.2f inches\n", physicalHeight,
                            Inches(physicalHeight, dpiY));
  text += mfc::FormatString("Unprintable space on bottom: %ld pixels = %3.2f inches\n", bottom,
                            Inches(bottom, dpiY));
  return text;
}
