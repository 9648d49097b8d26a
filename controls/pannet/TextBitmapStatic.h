#pragma once
// A static that paints an information string itself: its own font, draw
// format (DT_ values, default centred and word-wrapped) and background colour
// (default white). All painting goes through the virtual DrawTextA, so a
// derived static that overrides it controls everything painted. The string
// shows at once when set; a new format or colour shows at the next paint.

#include "mfcgui/DeviceContext.h"
#include "mfcgui/Static.h"

class CTextBitmapStatic : public CStatic {
  Q_OBJECT

 public:
  explicit CTextBitmapStatic(QWidget* parent = nullptr);

  void SetInfoString(const char* text);
  const CString& GetInfoString() const { return info_; }
  void SetDrawFormat(UINT format) { format_ = format; }
  UINT GetDrawFormat() const { return format_; }
  void SetBackgroundColor(COLORREF color) { background_ = color; }
  COLORREF GetBackgroundColor() const { return background_; }

  // Replaces the owned font by one made from the logical font.
  void InstallFont(const LOGFONT& logFont);
  // Makes the caller's logical font 4 pixels taller, bold and Times New
  // Roman, and installs it.
  virtual void SetFont(LOGFONT& logFont);
  // Installs the control's window font (the system's message font when it
  // has none) with the height, face (when not empty; cut at 31 characters),
  // weight and underline given. The window's own font is not changed.
  void CreateInstallFont(const char* face, int height, int weight, int underline);
  const CFont& GetFont() const { return font_; }

  // The size the string needs with the format and font (from (0, 0, 1, 1));
  // the 5-pixel inset of the painting is not included.
  void GetRect(CRect& rect);
  // The same from (0, 0, width, 0): the height of the string broken to the
  // width when the format breaks lines between words.
  int GetTextHeight(int width);
  int ContainsScreenPoint(const CPoint& point) const;

  // Fills the client area with the background colour and draws the string
  // 5 pixels inside it with the format and the owned font.
  virtual void DrawTextA(CDC& dc);

 protected:
  void paintEvent(QPaintEvent* event) override;

  UINT format_ = DT_CENTER | DT_WORDBREAK;
  COLORREF background_ = RGB(255, 255, 255);
  CString info_;
  CFont font_;
};
