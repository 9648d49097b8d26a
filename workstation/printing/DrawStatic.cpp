// Preview statics drawn through a memory bitmap.

#include "workstation/printing/DrawStatic.h"

#include <algorithm>
#include <cmath>

#include "controls/pannet/DCInfo.h"
#include "engine/LabelStruct.h"
#include "mfc/StringFormat.h"
#include "mfcgui/Window.h"
#include "output/IDDrawer.h"
#include "output/LabelPrintRun.h"
#include "workstation/printing/AltPrinter.h"
#include "workstation/printing/ManifestReport.h"

CDrawStatic::CDrawStatic(QWidget* parent) : CStatic(parent) {}

CDrawStatic::~CDrawStatic() { ReleaseBitmap(); }

bool CDrawStatic::BuildPicture(CDC* compatible, int width, int height) {
  auto memory = std::make_unique<CDC>();
  memory->CreateCompatibleDC(compatible);
  auto bitmap = std::make_unique<CBitmap>();
  if (!bitmap->CreateCompatibleBitmap(width, height)) return false;
  memory->SelectObject(bitmap.get());
  m_memoryDC = std::move(memory);
  m_bitmap = std::move(bitmap);
  DrawContents(*m_memoryDC, width, height);
  return true;
}

void CDrawStatic::paintEvent(QPaintEvent* /*event*/) {
  CPaintDC dc(this);
  const CRect client = GetClientRect(*this);
  if (!m_bitmap && !BuildPicture(&dc, client.Width(), client.Height())) return;
  dc.BitBlt(0, 0, client.Width(), client.Height(), m_memoryDC.get(), 0, 0, SRCCOPY);
}

void CDrawStatic::Refresh() {
  if (!m_bitmap) return;
  const CRect client = GetClientRect(*this);
  if (m_bitmap->GetSize() == client.Size()) {
    DrawContents(*m_memoryDC, client.Width(), client.Height());
  } else {
    // The window changed size: a picture of the new size.
    ReleaseBitmap();
    BuildPicture(nullptr, client.Width(), client.Height());
  }
  update();
}

void CDrawStatic::ReleaseBitmap() {
  if (m_memoryDC) m_memoryDC->SelectObject(static_cast<CBitmap*>(nullptr));
  m_bitmap.reset();
  m_memoryDC.reset();
}

void CDrawStatic::DrawContents(CDC& dc, int width, int height) {
  dc.FillSolidRect(CRect(0, 0, width, height), RGB(255, 255, 255));
}

void CDrawLabelStatic::DrawContents(CDC& dc, int width, int height) {
  CDrawStatic::DrawContents(dc, width, height);
  LABEL_STRUCT sample;
  sample.SetDummy();
  CLabelPrintRun run;
  for (int i = 0; i < 3; ++i) run.AddBarcodeLabel(sample);
  run.DrawPage(dc, 0);
}

void CDrawReportStatic::SetReportFontSize(int size) {
  m_nReportFontSize = size;
  Refresh();
}

void CDrawReportStatic::SetBarcodeFontSize(int size) {
  m_nBarcodeFontSize = size;
  Refresh();
}

namespace {

// A snapshot filled later.
struct CPrinterSnapshot : CDCInfo {
  CPrinterSnapshot() = default;
};

}  // namespace

double CDrawReportStatic::GetPrinterScale() const {
  CPrinterSnapshot printer;
  if (!CreateDefaultPrinterDCInfo(printer) || printer.GetPixelsPerVertInch() <= 0) return 1.0;
  // The window's information context answers its screen's values.
  CDC screen(*static_cast<QPaintDevice*>(const_cast<CDrawReportStatic*>(this)));
  return static_cast<double>(screen.GetDeviceCaps(LOGPIXELSY)) / printer.GetPixelsPerVertInch();
}

namespace {

// The sample row at a scale: the identifier as barcode with its caption at
// the top left, the name right of the caption. Answers the rectangle the
// row takes (an information context measures it without drawing).
CRect DrawSampleRow(CDC& dc, int barcodeFontSize, int reportFontSize, double scale) {
  CBarcodeFontIDDrawer ids(static_cast<int>(std::trunc(barcodeFontSize * scale)));
  CRect rect;
  const int idHeight = ids.DrawId("00-0000000", dc, rect, CRect(), 0);

  CManifestFont font(static_cast<int>(std::trunc(reportFontSize * scale)));
  CFont* previous = dc.SelectObject(&font);
  const CString sample = mfc::FormatString("%s, %s", "Label", "Dummy");
  CRect name = rect;
  name.OffsetRect(rect.Width(), 0);
  CRect measured = name;
  dc.DrawText(sample, measured, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
  dc.DrawText(sample, name, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
  dc.SelectObject(previous);
  return CRect(0, 0, std::max(measured.right, rect.right), std::max(idHeight, measured.bottom));
}

}  // namespace

void CDrawReportStatic::DrawContents(CDC& dc, int width, int height) {
  CDrawStatic::DrawContents(dc, width, height);
  // The row as large as the default printer prints it; a row larger than the
  // picture (sizes meant for a printer's fine dots, shown without a printer)
  // is drawn as large as the picture holds it.
  double scale = GetPrinterScale();
  CDC measure(*static_cast<QPaintDevice*>(this));
  for (int attempt = 0; attempt < 8; ++attempt) {
    const CRect row = DrawSampleRow(measure, m_nBarcodeFontSize, m_nReportFontSize, scale);
    if (row.Width() <= width && row.Height() <= height) break;
    scale *= 0.98 * std::min(static_cast<double>(width) / std::max(row.Width(), 1),
                             static_cast<double>(height) / std::max(row.Height(), 1));
  }
  DrawSampleRow(dc, m_nBarcodeFontSize, m_nReportFontSize, scale);
}
