#pragma once
// The picture of a sheet's layout: the sheet hatched, each tile a white
// rectangle in a red frame with three columns of upward text (customer
// identifier, name, side with the tile's place in the list), a 3-D frame
// around it all. The sheet's origin is the picture's bottom left; the
// picture is stretched to its target in x and y independently.
//
// CBaseSheetDraw keeps the picture of a window in a cached bitmap of the
// window's client size until the cache is dropped (ReleaseMemoryDC, a new
// sheet). CPrinterSheetDraw prints one sheet's layout as a one-page
// document ("Sheet Layout BATCH b SHEET s", JobNames.h) on the default
// printer, under the sheet's title, drawing on the
// printer's own painter at its resolution (never through a picture of the
// page), in the orientation the operator set for the application's
// printing (Set to Landscape). Print's error texts:
//   no default printer                 string 61271 "Error finding default printer"
//   the document does not start        string 164
//   the page does not start or end     string 165 (the document is aborted)
//   the document cannot be finished    string 192
//
// Label text is 12 units high on a window and PRINTFONTSIZE + 12 on a
// context marked as printing. A tile too small for its three columns at that
// height takes a smaller font, down to half of it; its text is kept inside
// its frame, so the frame never runs through the text.

#include <memory>

#include "mfc/Geometry.h"
#include "mfc/MfcTypes.h"
#include "mfcgui/DeviceContext.h"
#include "mfcgui/Gdi.h"

class CBasePackedSheet;
class CBaseRectTile;

class CBaseSheetDraw {
 public:
  // The sheet is not owned; null draws nothing.
  explicit CBaseSheetDraw(CBasePackedSheet* sheet);
  virtual ~CBaseSheetDraw();
  CBaseSheetDraw(const CBaseSheetDraw&) = delete;
  CBaseSheetDraw& operator=(const CBaseSheetDraw&) = delete;

  // Repaints the owner.
  virtual void Refresh() = 0;
  // Drops the cached picture and its memory context.
  virtual void ReleaseMemoryDC();
  // Each tile as it is drawn, with its rectangle in picture coordinates.
  virtual void OnItemDrawn(CBaseRectTile* /*tile*/, const CRect& /*rect*/) {}
  // "Tahoma" (Liberation Sans here), the height, escapement and orientation
  // 900 (text running upwards), weight 700, variable pitch, Swiss family.
  virtual std::unique_ptr<CFont> CreateLabelFont(int height);

  CBasePackedSheet* GetSheet() const { return m_pSheet; }
  // Takes the sheet, drops the cached picture and repaints the owner.
  void SetSheet(CBasePackedSheet* sheet);

  // Copies the cached picture to the target at (0, 0), drawing it first at
  // the client rectangle's size when there is none; answers the copy's
  // result.
  bool Draw(CDC& target, const CRect& client);
  // The picture at (0, 0) to (width, height) of the context.
  void DrawSheet(CDC& dc, int width, int height);

  // Picture units per tenth of a millimetre across (the sheet's width) and
  // along (its length); false without a sheet or for a sheet of width or
  // length 0.
  bool GetScale(int width, int height, float& xScale, float& yScale) const;
  // Left and right times the x scale, top and bottom times the y scale,
  // each cut toward zero.
  static void ScaleRect(CRect& rect, float xScale, float yScale);
  // Mirrors the rectangle top to bottom within the height.
  static void FlipRect(CRect& rect, int height);
  // Drops the cache and makes a new bitmap of the size.
  void CreateBitmap(CDC& dc, int width, int height);
  // A new cache of the size, compatible with the context, filled with
  // RGB(250, 250, 255); false when it cannot be made.
  bool CreateMemoryDC(CDC& dc, int width, int height);
  // Writes the text at the rectangle's bottom-left corner (it runs upwards
  // in the label font); the size is its extent along and across the text.
  // Answers its height.
  static int DrawTileText(CDC& dc, const CRect& rect, const CString& text, CSize& size);

  // The cached picture; null while there is none.
  const CBitmap* GetPicture() const { return m_pBitmap.get(); }

 protected:
  CBasePackedSheet* m_pSheet;
  std::unique_ptr<CBitmap> m_pBitmap;
  std::unique_ptr<CDC> m_pMemoryDC;

 private:
  // The tile's three texts in its rectangle (its frame drawn), in the
  // sheet's label font (selected) or a smaller one when they need it.
  void DrawTileTexts(CDC& dc, const CRect& tile, const CString (&texts)[3], int fontHeight);
};

class CPrinterSheetDraw : public CBaseSheetDraw {
 public:
  using CBaseSheetDraw::CBaseSheetDraw;

  void Refresh() override {}
  // Prints the layout on the default printer; false with the error text.
  bool Print(CString& error);
};

// Makes the font "Tahoma" (Liberation Sans here) of the height and weight,
// variable pitch of the Swiss family.
bool CreateTahomaFont(CFont& font, int height, int weight);
