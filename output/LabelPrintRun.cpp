// Label rows and pages.

#include "output/LabelPrintRun.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/CNCConfig.h"

// Turns a list of labels into printed pages. DrawPage works down the page by calling DrawRow,
// which takes labels from the list and moves the shared position on, so that position alone tells
// what is left to print. Each adding method sets the position back to the head, so labels go in
// before drawing starts. Sizes are held in millimetres and converted to MM_LOENGLISH units at each
// draw.
int MillimetresToLoEnglish(float millimetres) {
  const float units = millimetres * 3.937f;
  return static_cast<int>(std::lround(units));
}

CLabelPrintRun::CLabelPrintRun() : CLabelPrintRun(CCNCConfig::GetReference()) {}

CLabelPrintRun::CLabelPrintRun(const CCNCConfig& config)
    : m_fGapHorz(config.GetLabelGapHorz()),
      m_fGapVert(config.GetLabelGapVert()),
      m_fLabelWidth(config.GetLabelWidth()) {}

void CLabelPrintRun::AddLabel(std::unique_ptr<CDrawLabel> label) {
  if (label) m_labels.AddAtTail(label.release());
  Rewind();
}

void CLabelPrintRun::AddBarcodeLabel(const LABEL_STRUCT& record) {
  AddLabel(std::make_unique<CBarcodeLabel>(record));
}

// The position is set back once, after the whole batch.
void CLabelPrintRun::AddBarcodeLabels(const CSmartLabelStructList& records) {
  POSITION pos = records.HeadPosition();
  while (const LABEL_STRUCT* record = records.RetrieveNext(pos)) {
    m_labels.AddAtTail(new CBarcodeLabel(*record));
  }
  Rewind();
}

void CLabelPrintRun::Rewind() { m_position = m_labels.HeadPosition(); }

int CLabelPrintRun::GetLabelsLeft() const {
  int left = 0;
  for (POSITION pos = m_position; pos != nullptr; m_labels.RetrieveNext(pos)) ++left;
  return left;
}

CSize CLabelPrintRun::DrawRow(CDC& dc, const CRect& rowRect, int flags) {
  if (IsFinished()) return CSize(0, 0);
  const int previousMode = dc.SetMapMode(MM_LOENGLISH);
  const int pageWidth = MillimetresToLoEnglish(static_cast<float>(dc.GetDeviceCaps(HORZSIZE)));
  const int labelWidth = MillimetresToLoEnglish(m_fLabelWidth);
  const int gap = MillimetresToLoEnglish(m_fGapHorz);
  int x = 0;
  int rowHeight = 0;
  // Just the left edge is tested: on a page of 799 units with labels of 200, x = 600 still starts
  // a fourth label, which ends at 800.
  while (!IsFinished() && x < pageWidth) {
    CDrawLabel* label = m_labels.RetrieveNext(m_position);
    CRect rect = rowRect;
    rect.OffsetRect(x, 0);
    CSize size(0, 0);
    label->Draw(dc, rect, size, labelWidth, flags);
    x += labelWidth + gap;
    rowHeight = std::max(rowHeight, std::abs(size.cy));
  }
  dc.SetMapMode(previousMode);
  return CSize(x, rowHeight);
}

CSize CLabelPrintRun::DrawPage(CDC& dc, int flags) {
  const int previousMode = dc.SetMapMode(MM_LOENGLISH);
  const int pageHeight = MillimetresToLoEnglish(static_cast<float>(dc.GetDeviceCaps(VERTSIZE)));
  const int gap = MillimetresToLoEnglish(m_fGapVert);
  CSize used(0, 0);
  bool firstRow = true;
  while (!IsFinished() && used.cy < pageHeight) {
    // Under MM_LOENGLISH y grows upwards, so rows further down have a more negative top.
    const CRect row(0, -used.cy, 0, 0);
    if (!firstRow) {
      // A later row starts only when it fits above the page's bottom.
      const POSITION next = m_position;
      const CSize needed = DrawRow(dc, row, flags | kDrawMeasureOnly);
      // Measuring moves the position on as drawing does; without this step the measured row would
      // be skipped.
      m_position = next;
      if (used.cy + needed.cy > pageHeight) break;
    }
    const CSize drawn = DrawRow(dc, row, flags);
    if (drawn.cx == 0) break;  // no label started: nothing fits across
    used.cx = std::max(used.cx, drawn.cx);
    // The gap counts after the last row too: two rows of 100 with a gap of 10 use 220.
    used.cy += std::abs(drawn.cy + gap);
    firstRow = false;
  }
  dc.SetMapMode(previousMode);
  return used;
}
