#pragma once
// One line of a label: a text and the name of its font in the font table
// (LogFontMap.h). A line draws itself under MM_LOENGLISH (0.01 inch, y up):
// heights come back negative, downward. Texts are data: "&" prints as it is.
//
// CWrapDrawString breaks its text between words; CMultiFontDrawString draws
// parts in their own fonts side by side.

#include <memory>
#include <vector>

#include "mfc/MfcTypes.h"
#include "mfcgui/DeviceContext.h"

class CDrawString {
 public:
  CDrawString(const CString& text, const CString& fontName);
  virtual ~CDrawString() = default;
  CDrawString(const CDrawString&) = default;
  CDrawString& operator=(const CDrawString&) = delete;

  virtual CString GetText() const { return m_text; }
  virtual CString GetFontName() const { return m_fontName; }
  // Calculates the text's rectangle from the rectangle's top-left corner
  // (single line, in its named font or, when the name is not in the table,
  // the context's current font, under MM_LOENGLISH) and leaves it in the
  // rectangle, cut to maxWidth; unless measureOnly, draws the text into it.
  // Returns the text's height (negative); 0 for an empty text, which draws
  // nothing. The context's font and mapping mode are put back.
  virtual int Draw(CDC& dc, CRect& rect, int maxWidth, bool measureOnly);
  // The text's rectangle at (0, 0) in its font, in the context's current
  // mapping mode; empty for an empty text.
  virtual CRect Measure(CDC& dc);

  // A copy of the same kind (labels copy their lines).
  virtual std::unique_ptr<CDrawString> Clone() const;

 protected:
  // Selects the named font (kept in font) and answers the font selected
  // before.
  CFont* SelectNamedFont(CDC& dc, CFont& font) const;

 private:
  CString m_text;
  CString m_fontName;
};

// A line that breaks its text between words into the rectangle, whose right
// edge is first held within the device's width less 20 dots.
class CWrapDrawString : public CDrawString {
 public:
  using CDrawString::CDrawString;
  int Draw(CDC& dc, CRect& rect, int maxWidth, bool measureOnly) override;
  std::unique_ptr<CDrawString> Clone() const override;
};

// Parts drawn side by side, each in its own font, each starting where the
// one before ended. The line's own text and font name are empty.
class CMultiFontDrawString : public CDrawString {
 public:
  CMultiFontDrawString();
  CMultiFontDrawString(const CMultiFontDrawString& other);

  void AddPart(std::unique_ptr<CDrawString> part);
  int GetPartCount() const { return static_cast<int>(m_parts.size()); }

  // Draws the parts; the rectangle ends as the parts' span, as high as the
  // tallest. Returns the height of greatest magnitude.
  int Draw(CDC& dc, CRect& rect, int maxWidth, bool measureOnly) override;
  // The tallest part's rectangle.
  CRect Measure(CDC& dc) override;
  // The parts' texts, each followed by "\n"; and their font names the same way.
  virtual CString GetPartTexts() const;
  virtual CString GetPartFontNames() const;
  std::unique_ptr<CDrawString> Clone() const override;

 private:
  std::vector<std::unique_ptr<CDrawString>> m_parts;
};
