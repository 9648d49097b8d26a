#pragma once
// A label run: labels in print order laid out on printer pages, in rows
// across the page and rows down it, under MM_LOENGLISH (0.01 inch). The
// label width and the horizontal and vertical gaps (millimetres) come from
// the CNC configuration when the run is made (LABELWIDTH, LABELGAPHORZ,
// LABELGAPVERT). The run keeps its position between pages: DrawPage draws
// from the next label left and stops at the page's bottom.
//
// A row is started only when it fits below the rows before it, unless it is
// the page's first row; a page whose width takes no label draws nothing.

#include <memory>

#include "engine/LabelStruct.h"
#include "mfc/Geometry.h"
#include "mfcgui/DeviceContext.h"
#include "output/DrawLabel.h"

class CCNCConfig;

class CLabelPrintRun {
 public:
  // An empty run with the process-wide configuration's sizes, or another's.
  CLabelPrintRun();
  explicit CLabelPrintRun(const CCNCConfig& config);
  CLabelPrintRun(const CLabelPrintRun&) = delete;
  CLabelPrintRun& operator=(const CLabelPrintRun&) = delete;

  // Each appends and rewinds; the run owns its labels.
  void AddLabel(std::unique_ptr<CDrawLabel> label);
  void AddBarcodeLabel(const LABEL_STRUCT& record);
  void AddBarcodeLabels(const CSmartLabelStructList& records);

  void Rewind();
  bool IsFinished() const { return m_position == nullptr; }
  int GetLabelCount() const { return m_labels.Count(); }
  // The labels from the current position on.
  int GetLabelsLeft() const;

  // Draws labels across one row from the row rectangle's top-left corner
  // while labels are left and the next one starts inside the page's width.
  // Returns the row's width (where the next label would start) and height.
  CSize DrawRow(CDC& dc, const CRect& rowRect, int flags);
  // Draws rows down the page while labels are left and the next row fits
  // (the first row always starts). Returns the width and height used.
  CSize DrawPage(CDC& dc, int flags);

  float GetLabelWidthMM() const { return m_fLabelWidth; }
  float GetGapHorzMM() const { return m_fGapHorz; }
  float GetGapVertMM() const { return m_fGapVert; }

 private:
  CSmartDrawLabelList m_labels{true};
  float m_fGapHorz = 0.0f;
  float m_fGapVert = 0.0f;
  float m_fLabelWidth = 50.8f;
  POSITION m_position = nullptr;
};

// Millimetres to hundredths of an inch (x 3.937), rounded half away from
// zero in single precision.
int MillimetresToLoEnglish(float millimetres);
