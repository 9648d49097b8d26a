// Preview statics drawn through a memory bitmap.

#include "workstation/printing/DrawStatic.h"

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

void CDrawReportStatic::DrawContents(CDC& dc, int width, int height) {
  CDrawStatic::DrawContents(dc, width, height);
  const double scale = GetPrinterScale();
  CBarcodeFontIDDrawer ids(static_cast<int>(std::trunc(m_nBarcodeFontSize * scale)));
  CRect rect;
  ids.DrawId("00-0000000", dc, rect, CRect(), 0);

  CManifestFont font(static_cast<int>(std::trunc(m_nReportFontSize * scale)));
  CFont* previous = dc.SelectObject(&font);
  CRect name = rect;
  name.OffsetRect(rect.Width(), 0);
  dc.DrawText(mfc::FormatString("%s, %s", "Label", "Dummy"), name, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
  dc.SelectObject(previous);
}
