#pragma once
// Preview pictures of the printing options: a static that draws its
// contents once into a bitmap of its client size (through a memory context)
// and copies that to the window on every paint. Refresh draws the picture
// again; ReleaseBitmap drops it, so the next paint builds a new one.
//
// CDrawLabelStatic shows three barcode labels of the sample record laid out
// as a label run lays them (current label width and gaps).
// CDrawReportStatic shows a report row in miniature: the sample identifier
// "00-0000000" as barcode with its caption at the top left and the sample
// name "Label, Dummy" in the report font right of the barcode. Both font
// sizes are scaled by the screen's vertical dots per inch over the default
// printer's (1.0 without a printer), so the row looks as large as printed;
// a row larger than the picture (without a printer the sizes count as
// screen pixels) is drawn smaller, as large as the picture holds it.

#include <memory>

#include "mfcgui/DeviceContext.h"
#include "mfcgui/Gdi.h"
#include "mfcgui/Static.h"

class CDrawStatic : public CStatic {
 public:
  explicit CDrawStatic(QWidget* parent = nullptr);
  ~CDrawStatic() override;

  // Draws the picture again at the client size, when there is one, and
  // asks for a repaint.
  void Refresh();
  // Drops the picture and its memory context.
  void ReleaseBitmap();
  // The picture; null before the first paint and after ReleaseBitmap.
  const CBitmap* GetPicture() const { return m_bitmap.get(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  // Draws the picture of that size; the base fills it white.
  virtual void DrawContents(CDC& dc, int width, int height);

 private:
  bool BuildPicture(CDC* compatible, int width, int height);

  std::unique_ptr<CDC> m_memoryDC;
  std::unique_ptr<CBitmap> m_bitmap;
};

class CDrawLabelStatic : public CDrawStatic {
 public:
  explicit CDrawLabelStatic(QWidget* parent = nullptr) : CDrawStatic(parent) {}
  int GetFontSize() const { return m_nFontSize; }

 protected:
  void DrawContents(CDC& dc, int width, int height) override;

 private:
  int m_nFontSize = 80;  // kept; the picture does not use it
};

class CDrawReportStatic : public CDrawStatic {
 public:
  explicit CDrawReportStatic(QWidget* parent = nullptr) : CDrawStatic(parent) {}

  int GetReportFontSize() const { return m_nReportFontSize; }
  int GetBarcodeFontSize() const { return m_nBarcodeFontSize; }
  // Each stores the size and refreshes the picture.
  void SetReportFontSize(int size);
  void SetBarcodeFontSize(int size);

  // The screen's vertical dots per inch over the default printer's; 1.0
  // without a default printer.
  double GetPrinterScale() const;

 protected:
  void DrawContents(CDC& dc, int width, int height) override;

 private:
  int m_nReportFontSize = 80;
  int m_nBarcodeFontSize = 80;
};
