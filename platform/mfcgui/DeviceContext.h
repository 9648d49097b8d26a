#pragma once
// The device context of the system's drawing code, over QPainter.
//
// Three kinds:
//  - on a painter (CDC(QPainter&), CPaintDC in a paint event, a printer
//    page): draws through the painter, reads the values of its device;
//  - a memory context (CreateCompatibleDC): draws into the bitmap selected
//    into it; without one it draws nothing;
//  - an information context (CDC(QPaintDevice&)): measures text and answers
//    device values but draws nothing. A window outside its paint event is
//    reached this way, since Qt paints windows only in paint events.
//
// The context keeps the selected font, text and background colours and the
// background mode, as the platform's did; each drawing call applies them.
// DrawText lays text out itself (lines of ascent + descent, breaks between
// words, '&' prefixes), so measuring and drawing always agree.
//
// Device values (GetDeviceCaps) come from the device: a window answers its
// screen, an image its own size and resolution, a printer its printable page,
// paper and offsets. Values Qt cannot give are fixed per device kind: driver
// version 0x4000; technology raster display (screens, windows, images),
// raster printer (printers) or metafile (pictures); raster and text
// capabilities of a display or of a printer.
//
// Mapping modes: MM_TEXT (one unit is one device dot, y grows downward) and
// MM_LOENGLISH (one unit is 0.01 inch, y grows upward from the device's
// top-left corner, so the page lies at negative y). The conversion is our
// own: device = logical x dots per inch / 100, rounded half away from zero,
// y negated. It is not a painter transform, which would mirror the glyphs:
// text stays upright with its cell's top-left corner at the rectangle's top
// left, and heights of text come back signed as the mode gives them
// (negative under MM_LOENGLISH, downward). A font selected into the context
// is sized in its logical units (a height of -24 is 0.24 inch under
// MM_LOENGLISH); the device's own font keeps its size. DrawText, TextOut,
// GetTextExtent, the fills, frames and lines take logical units; BitBlt and
// DrawEdge work in device dots. TextOut turns its text by the selected
// font's escapement (tenths of a degree, counter-clockwise: 900 runs the
// text upwards from the point, its cell to the right of it); GetTextExtent
// measures along the text, as if it were not turned.
//
// A printer context owns its printer (Attach): it measures like an
// information context until StartDoc begins painting on the printer;
// StartPage/EndPage bracket each page and EndDoc finishes the document. A
// printer that reports an error (or was aborted) starts no page, and the
// page it was printing does not end well. A printer that delivers its
// documents itself (CDocumentPrinter) is told when a document begins and
// whether it finished (EndDoc that succeeds; a context that goes with its
// document open finishes it too) or not (AbortDoc, a failed EndDoc).

#include <QPaintDevice>
#include <QPainter>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

class QPrinter;

#include "mfc/Geometry.h"
#include "mfcgui/ColorRef.h"
#include "mfcgui/Gdi.h"

class QWidget;

// DrawText formats.
inline constexpr UINT DT_TOP = 0x0;
inline constexpr UINT DT_LEFT = 0x0;
inline constexpr UINT DT_CENTER = 0x1;
inline constexpr UINT DT_RIGHT = 0x2;
inline constexpr UINT DT_VCENTER = 0x4;
inline constexpr UINT DT_BOTTOM = 0x8;
inline constexpr UINT DT_WORDBREAK = 0x10;
inline constexpr UINT DT_SINGLELINE = 0x20;
inline constexpr UINT DT_EXPANDTABS = 0x40;
inline constexpr UINT DT_NOCLIP = 0x100;
inline constexpr UINT DT_EXTERNALLEADING = 0x200;
inline constexpr UINT DT_CALCRECT = 0x400;
inline constexpr UINT DT_NOPREFIX = 0x800;
inline constexpr UINT DT_END_ELLIPSIS = 0x8000;

// Clip region kinds.
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;

// Background modes.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// Raster operation of BitBlt (only copying is drawn).
inline constexpr DWORD SRCCOPY = 0x00CC0020;

// DrawEdge borders and sides.
inline constexpr UINT BDR_RAISEDOUTER = 0x1;
inline constexpr UINT BDR_SUNKENOUTER = 0x2;
inline constexpr UINT BDR_RAISEDINNER = 0x4;
inline constexpr UINT BDR_SUNKENINNER = 0x8;
inline constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
inline constexpr UINT EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
inline constexpr UINT EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
inline constexpr UINT EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
inline constexpr UINT BF_LEFT = 0x1;
inline constexpr UINT BF_TOP = 0x2;
inline constexpr UINT BF_RIGHT = 0x4;
inline constexpr UINT BF_BOTTOM = 0x8;
inline constexpr UINT BF_RECT = 0xF;
inline constexpr UINT BF_ADJUST = 0x2000;

// GetDeviceCaps indexes.
inline constexpr int DRIVERVERSION = 0;
inline constexpr int TECHNOLOGY = 2;
inline constexpr int HORZSIZE = 4;
inline constexpr int VERTSIZE = 6;
inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int BITSPIXEL = 12;
inline constexpr int PLANES = 14;
inline constexpr int TEXTCAPS = 34;
inline constexpr int RASTERCAPS = 38;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;
inline constexpr int PHYSICALWIDTH = 110;
inline constexpr int PHYSICALHEIGHT = 111;
inline constexpr int PHYSICALOFFSETX = 112;
inline constexpr int PHYSICALOFFSETY = 113;

// Technologies.
inline constexpr int DT_PLOTTER = 0;
inline constexpr int DT_RASDISPLAY = 1;
inline constexpr int DT_RASPRINTER = 2;
inline constexpr int DT_RASCAMERA = 3;
inline constexpr int DT_CHARSTREAM = 4;
inline constexpr int DT_METAFILE = 5;
inline constexpr int DT_DISPFILE = 6;

// Raster capabilities.
inline constexpr int RC_BITBLT = 0x1;
inline constexpr int RC_BANDING = 0x2;
inline constexpr int RC_SCALING = 0x4;
inline constexpr int RC_BITMAP64 = 0x8;
inline constexpr int RC_GDI20_OUTPUT = 0x10;
inline constexpr int RC_DI_BITMAP = 0x80;
inline constexpr int RC_PALETTE = 0x100;
inline constexpr int RC_DIBTODEV = 0x200;
inline constexpr int RC_BIGFONT = 0x400;
inline constexpr int RC_STRETCHBLT = 0x800;
inline constexpr int RC_FLOODFILL = 0x1000;
inline constexpr int RC_STRETCHDIB = 0x2000;
inline constexpr int RC_OP_DX_OUTPUT = 0x4000;
inline constexpr int RC_DEVBITS = 0x8000;

// Mapping modes.
inline constexpr int MM_TEXT = 1;
inline constexpr int MM_LOENGLISH = 4;

// The failure result of the print job brackets.
inline constexpr int SP_ERROR = -1;

// What StartDoc is told about a document.
struct DOCINFO {
  int cbSize = 0;
  const char* lpszDocName = nullptr;
  const char* lpszOutput = nullptr;
  const char* lpszDatatype = nullptr;
  DWORD fwType = 0;
};

class CDC {
 public:
  // A memory context without a device until CreateCompatibleDC.
  CDC();
  // Draws through an active painter (not owned; it must outlive the context).
  explicit CDC(QPainter& painter);
  // Measures and answers values of the device; draws nothing.
  explicit CDC(QPaintDevice& device);
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;
  virtual ~CDC();

  // Makes this a memory context with the resolution of the other context
  // (the screen's when null); it draws into the bitmap selected into it.
  bool CreateCompatibleDC(CDC* other);
  bool IsMemoryDC() const { return memory_; }
  bool CanDraw() const;

  // The mapping mode (MM_TEXT or MM_LOENGLISH); another mode changes
  // nothing and answers 0, else the answer is the mode before.
  int SetMapMode(int mode);
  int GetMapMode() const { return mapMode_; }
  // Logical units to device dots and back, under the current mapping mode
  // (corners converted one by one: a y-up rectangle becomes a y-down one).
  // The viewport origin is not part of it: drawing adds it.
  void LPtoDP(POINT* points, int count = 1) const;
  void LPtoDP(RECT* rect) const;
  void DPtoLP(POINT* points, int count = 1) const;
  void DPtoLP(RECT* rect) const;

  // Printer contexts. Attach takes the printer over; false (and nothing
  // taken) when the printer is null or the context already has a device.
  bool Attach(std::unique_ptr<QPrinter> printer);
  bool HasPrinter() const { return printer_ != nullptr; }
  // Aborts an open document and hands the printer back.
  std::unique_ptr<QPrinter> Detach();
  // Begins painting on the printer under the document's name: > 0, or
  // SP_ERROR without a printer, with a document already open, or when the
  // printer cannot begin (its output cannot be opened).
  int StartDoc(const DOCINFO& info);
  // A page of the open document: > 0, or SP_ERROR without an open document,
  // with a page still open, or when the printer cannot start a new page.
  int StartPage();
  int EndPage();
  // Finishes the document: > 0, or SP_ERROR without an open document or when
  // the printer cannot finish it.
  int EndDoc();
  // Ends painting and drops the document's remaining output.
  int AbortDoc();
  bool IsDocumentOpen() const { return printerPainter_ != nullptr; }

  // Selection returns what was selected before: a font pointer (null = the
  // device's own font) or, in a memory context, a bitmap pointer.
  CFont* SelectObject(CFont* font);
  CBitmap* SelectObject(CBitmap* bitmap);
  CFont* GetCurrentFont() const { return font_; }
  CBitmap* GetCurrentBitmap() const { return bitmap_; }
  // The Qt font text is measured and drawn with (a selected font sized for
  // the current mapping mode).
  QFont GetQFont() const;

  COLORREF SetTextColor(COLORREF color);
  COLORREF GetTextColor() const { return textColor_; }
  COLORREF SetBkColor(COLORREF color);
  COLORREF GetBkColor() const { return bkColor_; }
  int SetBkMode(int mode);
  int GetBkMode() const { return bkMode_; }

  // Fills the rectangle; the colour also becomes the background colour.
  void FillSolidRect(const CRect& rect, COLORREF color);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color) { FillSolidRect(CRect(x, y, x + cx, y + cy), color); }
  void FillRect(const CRect& rect, const QBrush& brush);
  // One-pixel frame inside the rectangle.
  void FrameRect(const CRect& rect, COLORREF color);
  void Draw3dRect(const CRect& rect, COLORREF topLeft, COLORREF bottomRight);
  bool DrawEdge(CRect& rect, UINT edge, UINT flags);

  // Lays the text out in the rectangle with the format; with DT_CALCRECT only
  // sets the rectangle's right and bottom to what the text needs. Returns the
  // height of the text.
  int DrawText(const CString& text, CRect& rect, UINT format);
  // Text with its cell's top-left corner at (x, y); opaque mode fills the cell
  // with the background colour.
  bool TextOut(int x, int y, const CString& text);
  // Width and height (ascent + descent) of one line.
  CSize GetTextExtent(const CString& text) const;

  // Lines in the stock pen: black, one device dot wide. MoveTo sets the
  // current position and answers the one before; LineTo draws from it to
  // the point, the end point left out, and makes the point current.
  CPoint MoveTo(int x, int y);
  bool LineTo(int x, int y);

  // Whether the context draws a printed page: its owner marks it, drawing
  // code reads it (the platform's m_bPrinting).
  bool IsPrinting() const { return printing_; }
  void SetPrinting(bool printing) { printing_ = printing; }

  // Copies a block of the source context's bitmap or device (only SRCCOPY):
  // a memory context's bitmap, an image, or what a window shows (its
  // information context). The copy is clipped to the source; nothing is
  // stretched.
  bool BitBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, DWORD rop);
  // Copies a block of the source onto a rectangle of another size (only
  // SRCCOPY). The painter scales the block as it draws, at the resolution of
  // this context's device: a printer gets the source pixels, not an enlarged
  // copy of them.
  bool StretchBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, int sourceWidth,
                  int sourceHeight, DWORD rop);

  // Logical (0, 0) lies at this device point; drawing and clipping take
  // logical coordinates. Returns the origin before.
  CPoint SetViewportOrg(int x, int y);
  CPoint GetViewportOrg() const { return viewportOrg_; }
  // Narrows the clip area to the rectangle (logical coordinates); answers
  // NULLREGION when nothing is left to draw into, else SIMPLEREGION.
  int IntersectClipRect(const CRect& rect);
  // Removes the clipping: the whole device again.
  int SelectClipRgn(std::nullptr_t);
  // Keeps the clip area and the viewport origin and answers their level;
  // RestoreDC brings back the ones kept at a level (-1: the last kept) and
  // forgets that level and the ones after it. False for a level not kept.
  int SaveDC();
  bool RestoreDC(int saved);

  // Virtual, so a stand-in device can answer other values.
  virtual int GetDeviceCaps(int index) const;
  QPaintDevice* GetDevice() const;
  QPainter* GetPainter() const { return painter_; }

 private:
  bool PrinterFailed() const;
  template <class Draw>
  bool Paint(Draw draw);
  int DrawTextInDots(const CString& text, CRect& rect, UINT format);
  // Logical lengths to device dots and back (no sign change).
  double DotsPerUnitX() const;
  double DotsPerUnitY() const;
  CRect ToDeviceRect(const CRect& rect) const;
  // The picture a copy reads from the context; null when it has none.
  QImage SourceImage() const;
  // After the painter of a document ended: drops it and tells a printer that
  // delivers its documents itself (mfcgui/PdfFilePrinter.h) how it ended.
  void EndPainting(bool finished);

  QPainter* painter_ = nullptr;
  QPaintDevice* device_ = nullptr;  // information contexts
  bool memory_ = false;
  int memoryDpiX_ = 96;
  int memoryDpiY_ = 96;
  CFont* font_ = nullptr;
  CBitmap* bitmap_ = nullptr;
  COLORREF textColor_ = RGB(0, 0, 0);
  COLORREF bkColor_ = RGB(255, 255, 255);
  int bkMode_ = OPAQUE;
  int mapMode_ = MM_TEXT;
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<QPainter> printerPainter_;  // while a document is open
  bool pageOpen_ = false;
  int pagesEnded_ = 0;
  CPoint viewportOrg_;
  std::optional<CRect> clip_;
  struct Kept {
    CPoint viewportOrg;
    std::optional<CRect> clip;
  };
  std::vector<Kept> kept_;
  CPoint position_;  // of MoveTo and LineTo, logical
  bool printing_ = false;
};

// Copies the bitmap's top-left block of that size to (x, y) of the context
// through a compatible memory context (a block copy, no stretching).
bool CopyBitmapInto(CDC& dc, CBitmap& image, int x, int y, int width, int height);

namespace mfcgui_detail {
struct OwnedPainter {
  explicit OwnedPainter(QWidget* widget);
  std::unique_ptr<QPainter> painter;
};
}  // namespace mfcgui_detail

// The context of a paint event: a painter on the widget for the event's
// duration, the widget's font as the device font.
class CPaintDC : private mfcgui_detail::OwnedPainter, public CDC {
 public:
  explicit CPaintDC(QWidget* widget) : OwnedPainter(widget), CDC(*painter) {}
};
