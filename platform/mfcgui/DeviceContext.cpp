// Device contexts over QPainter: text layout, fills, edges, copies, device values.

#include "mfcgui/DeviceContext.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPen>
#include <QPicture>
#include <QPrinter>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <utility>
#include <cmath>
#include <vector>

#include "mfcgui/LogFont.h"
#include "mfcgui/PdfFilePrinter.h"
#include "mfcgui/QtGeometry.h"
#include "mfcgui/QtText.h"

namespace mfcgui_detail {
OwnedPainter::OwnedPainter(QWidget* widget) : painter(std::make_unique<QPainter>(widget)) {}
}  // namespace mfcgui_detail

namespace {

// One laid-out line: its text (prefixes taken out) and the index of the
// character to underline (-1 none).
struct Line {
  QString text;
  // An index into text after the prefixes are gone, so it can be measured and drawn without
  // knowing the source string.
  qsizetype underline = -1;
};

// Takes the '&' prefixes out: "&&" is one '&', "&x" underlines x.
Line StripPrefixes(const QString& text, bool keepPrefixes) {
  // Walks the text once, copying characters and skipping each '&' that acts as a prefix. "A&&B
  // &Cut" becomes "A&B Cut" with underline 4, the place of the C.
  Line line;
  if (keepPrefixes) {
    line.text = text;
    return line;
  }
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text.at(i) == QLatin1Char('&')) {
      // A single '&' at the very end has nothing to mark and is dropped.
      if (i + 1 >= text.size()) break;
      ++i;
      // Taken before the append, so the length so far is the index the character is about to get.
      // The first prefix wins; later ones lose their '&' but get no underline.
      if (text.at(i) != QLatin1Char('&') && line.underline < 0) line.underline = line.text.size();
    }
    line.text.append(text.at(i));
  }
  return line;
}

// Breaks a paragraph between words so that each line fits the width; a word
// wider than the width stands alone on its line.
void BreakWords(const Line& paragraph, int width, const QFontMetrics& metrics, std::vector<Line>& lines) {
  // Fills each line greedily, measuring from the line's start to the end of each further word. If
  // "one two" fits and "one two three" does not, the first pass stores characters 0 to 7 and
  // starts the next line at 8, past the space.
  const QString& text = paragraph.text;
  qsizetype start = 0;
  while (true) {
    qsizetype lineEnd = -1;  // end of the last word that fits
    qsizetype next = start;  // where the following line starts
    qsizetype pos = start;
    while (pos < text.size()) {
      qsizetype wordEnd = pos;
      while (wordEnd < text.size() && text.at(wordEnd) != QLatin1Char(' ')) ++wordEnd;
      const int lineWidth = metrics.horizontalAdvance(text.mid(start, wordEnd - start));
      // The lineEnd test lets the first word through whatever its width. Without it, a word too
      // wide for the line would leave the pass with no word taken.
      if (lineEnd >= 0 && lineWidth > width) break;
      lineEnd = wordEnd;
      pos = wordEnd;
      while (pos < text.size() && text.at(pos) == QLatin1Char(' ')) ++pos;
      next = pos;
    }
    // Reached for an empty paragraph, where the scan never runs; it still yields one empty line,
    // so blank lines keep their height.
    if (lineEnd < 0) lineEnd = text.size();
    Line line;
    line.text = text.mid(start, lineEnd - start);
    // Moves the underline from paragraph to line positions: underline 8 on a line starting at 8
    // becomes 0. Lines that don't hold the character keep -1.
    if (paragraph.underline >= start && paragraph.underline < lineEnd) line.underline = paragraph.underline - start;
    lines.push_back(line);
    // next has already passed the spaces after the last word, so trailing spaces end the loop here
    // instead of producing another line.
    if (next >= text.size() || next == start) break;
    start = next;
  }
}

// The width matters only for DT_END_ELLIPSIS on a single line and for DT_WORDBREAK otherwise. The
// result holds at least one line, even for empty text, and "a\n" gives two lines, the second
// empty.
std::vector<Line> LayOut(const QString& text, UINT format, int width, const QFontMetrics& metrics) {
  std::vector<Line> lines;
  const bool keepPrefixes = (format & DT_NOPREFIX) != 0;
  if (format & DT_SINGLELINE) {
    QString flat = text;
    // Line breaks are removed, not turned into spaces: "a\nb" becomes "ab".
    flat.remove(QLatin1Char('\r'));
    flat.remove(QLatin1Char('\n'));
    Line line = StripPrefixes(flat, keepPrefixes);
    if ((format & DT_END_ELLIPSIS) && metrics.horizontalAdvance(line.text) > width) {
      line.text = metrics.elidedText(line.text, Qt::ElideRight, width);
      // After shortening, the index may point at the ellipsis or past the end, so the underline is
      // given up.
      line.underline = -1;
    }
    lines.push_back(line);
    return lines;
  }
  QString normal = text;
  normal.remove(QLatin1Char('\r'));
  const QStringList paragraphs = normal.split(QLatin1Char('\n'));
  for (const QString& paragraph : paragraphs) {
    // Prefixes are taken out per paragraph, so each paragraph can have its own underlined
    // character.
    const Line stripped = StripPrefixes(paragraph, keepPrefixes);
    if (format & DT_WORDBREAK) {
      BreakWords(stripped, width, metrics, lines);
    } else {
      lines.push_back(stripped);
    }
  }
  return lines;
}

int DeviceKindTechnology(const QPaintDevice& device) {
  switch (device.devType()) {
    case QInternal::Printer:
      return DT_RASPRINTER;
    case QInternal::Picture:
      return DT_METAFILE;
    default:
      return DT_RASDISPLAY;
  }
}

constexpr int kDisplayRasterCaps = RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT |
                                   RC_STRETCHBLT | RC_FLOODFILL | RC_STRETCHDIB | RC_OP_DX_OUTPUT;
// Differs from the display set by leaving out RC_FLOODFILL and RC_OP_DX_OUTPUT.
constexpr int kPrinterRasterCaps =
    RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT | RC_STRETCHBLT | RC_STRETCHDIB;
constexpr int kTextCaps = 0x7807;
constexpr int kDriverVersion = 0x4000;

}  // namespace

// Starts as a memory context without a bitmap: drawing fails until SelectObject gives it one.
CDC::CDC() : memory_(true) {}

// The painter is borrowed: it must stay active for as long as this context draws.
CDC::CDC(QPainter& painter) : painter_(&painter) {}

// Keeps a device but no painter, so it serves for measuring and device values; Paint has nothing
// to draw with.
CDC::CDC(QPaintDevice& device) : device_(&device) {}

// end() runs first, as the argument, and its result tells EndPainting whether the document
// finished. Members are destroyed after this body, so the printer is still there to be told.
CDC::~CDC() {
  // A document still open is finished before its printer goes.
  if (printerPainter_) EndPainting(printerPainter_->end());
}

bool CDC::CreateCompatibleDC(CDC* other) {
  // The returned printer is not kept, so it is destroyed here, after Detach has aborted any open
  // document.
  if (printer_) Detach();
  painter_ = nullptr;
  device_ = nullptr;
  memory_ = true;
  bitmap_ = nullptr;
  if (other != nullptr) {
    // These values answer LOGPIXELSX and LOGPIXELSY only while no usable bitmap is selected; after
    // that the image's own resolution does.
    memoryDpiX_ = other->GetDeviceCaps(LOGPIXELSX);
    memoryDpiY_ = other->GetDeviceCaps(LOGPIXELSY);
  } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    memoryDpiX_ = static_cast<int>(std::lround(screen->logicalDotsPerInchX()));
    memoryDpiY_ = static_cast<int>(std::lround(screen->logicalDotsPerInchY()));
  }
  return true;
}

// The same conditions under which Paint finds a painter; the two must change together. A printer
// context passes only between StartDoc and the end of its document.
bool CDC::CanDraw() const { return painter_ != nullptr || (memory_ && bitmap_ != nullptr && !bitmap_->IsEmpty()); }

template <class Draw>
bool CDC::Paint(Draw draw) {
  // Drawing goes through here. With no painter at hand, one is opened on the selected bitmap for
  // this call alone and closed on return, which leaves the image free to be read or painted by
  // others between calls. It is declared at this level so that it outlives the draw.
  std::optional<QPainter> own;
  QPainter* painter = painter_;
  if (painter == nullptr) {
    if (!memory_ || bitmap_ == nullptr || bitmap_->IsEmpty()) return false;
    painter = &own.emplace(&bitmap_->GetImage());
  }
  const bool transformed = viewportOrg_.x != 0 || viewportOrg_.y != 0 || clip_.has_value();
  if (transformed) {
    painter->save();
    // The translation comes before the clip because clip_ is measured from the viewport origin:
    // with origin (10, 20), a clip of (0, 0, 5, 5) covers (10, 20, 15, 25) on the device.
    // Intersecting keeps a clip the painter already had.
    painter->translate(viewportOrg_.x, viewportOrg_.y);
    if (clip_) painter->setClipRect(ToQRect(*clip_), Qt::IntersectClip);
  }
  draw(*painter);
  if (transformed) painter->restore();
  return true;
}

// The origin is in device dots and is added by Paint alone; LPtoDP and DPtoLP leave it out.
CPoint CDC::SetViewportOrg(int x, int y) { return std::exchange(viewportOrg_, CPoint(x, y)); }

int CDC::IntersectClipRect(const CRect& logical) {
  // The clip is kept in dots, so a later change of mapping mode does not rescale it. Calls can
  // only narrow it: 0..100 followed by 50..150 leaves 50..100.
  const CRect rect = ToDeviceRect(logical);
  CRect narrowed = rect;
  if (clip_) narrowed.IntersectRect(*clip_, rect);
  if (narrowed.IsRectEmpty()) narrowed.SetRectEmpty();
  // An empty result is stored, not reset: an absent clip_ means no clipping, while an empty one
  // means that nothing is visible.
  clip_ = narrowed;
  return narrowed.IsRectEmpty() ? NULLREGION : SIMPLEREGION;
}

int CDC::SelectClipRgn(std::nullptr_t) {
  // Drops this context's own clip. One set directly on a borrowed painter stays in force.
  clip_.reset();
  return SIMPLEREGION;
}

int CDC::SaveDC() {
  // Keeps the viewport origin and the clip; font, bitmap, colours, mapping mode and position are
  // not part of the saved state. The answer is a level counted from 1, to be given to RestoreDC.
  kept_.push_back(Kept{viewportOrg_, clip_});
  return static_cast<int>(kept_.size());
}

bool CDC::RestoreDC(int saved) {
  // -1 means the latest level. With three levels saved, RestoreDC(2) brings back the second and
  // drops levels 2 and 3, leaving one. With nothing saved, -1 becomes level 0 and is refused.
  const int level = saved == -1 ? static_cast<int>(kept_.size()) : saved;
  if (level < 1 || level > static_cast<int>(kept_.size())) return false;
  // A reference into kept_, so both values must be copied out before the resize below destroys the
  // entry.
  const Kept& state = kept_[static_cast<size_t>(level - 1)];
  viewportOrg_ = state.viewportOrg;
  clip_ = state.clip;
  kept_.resize(static_cast<size_t>(level - 1));
  return true;
}

CFont* CDC::SelectObject(CFont* font) {
  // The font is not owned: it must live until another is selected. The previous one is returned so
  // that the caller can put it back.
  CFont* previous = font_;
  font_ = font;
  return previous;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  // Null comes back both when the context refuses bitmaps and when none was selected before.
  if (!memory_) return nullptr;
  CBitmap* previous = bitmap_;
  bitmap_ = bitmap;
  return previous;
}

QFont CDC::GetQFont() const {
  // The selected font comes first, then the painter's, then the window's, then the application's.
  // Measuring and drawing both ask here, so they agree.
  if (font_ != nullptr && !font_->IsEmpty()) {
    if (mapMode_ == MM_TEXT) return font_->GetQFont();
    // The font's sizes are logical units of the mapping mode.
    LOGFONT logFont;
    font_->GetLogFont(&logFont);
    // With 3 dots to the unit, a height of -100 becomes -300; scaling keeps the sign, which tells
    // character height from cell height.
    logFont.lfHeight = static_cast<int32_t>(std::lround(logFont.lfHeight * DotsPerUnitY()));
    logFont.lfWidth = static_cast<int32_t>(std::lround(logFont.lfWidth * DotsPerUnitX()));
    return ToQFont(logFont);
  }
  if (painter_ != nullptr) return painter_->font();
  if (const auto* widget = dynamic_cast<const QWidget*>(device_)) return widget->font();
  return QGuiApplication::font();
}

COLORREF CDC::SetTextColor(COLORREF color) { return std::exchange(textColor_, color); }
COLORREF CDC::SetBkColor(COLORREF color) { return std::exchange(bkColor_, color); }
int CDC::SetBkMode(int mode) { return std::exchange(bkMode_, mode); }

void CDC::FillSolidRect(const CRect& rect, COLORREF color) {
  // The colour stays set after the call, so later text in OPAQUE mode is drawn on it.
  bkColor_ = color;
  const CRect dots = ToDeviceRect(rect);
  Paint([&](QPainter& painter) { painter.fillRect(ToQRect(dots), ToQColor(color)); });
}

void CDC::FillRect(const CRect& rect, const QBrush& brush) {
  const CRect dots = ToDeviceRect(rect);
  Paint([&](QPainter& painter) { painter.fillRect(ToQRect(dots), brush); });
}

void CDC::FrameRect(const CRect& rect, COLORREF color) {
  Draw3dRect(rect, color, color);
}

void CDC::Draw3dRect(const CRect& logical, COLORREF topLeft, COLORREF bottomRight) {
  const CRect rect = ToDeviceRect(logical);
  if (rect.IsRectEmpty()) return;
  Paint([&](QPainter& painter) {
    const QColor first = ToQColor(topLeft), second = ToQColor(bottomRight);
    // The top and left strips stop one dot short, leaving the top right and bottom left corners to
    // the second colour. In a 10 by 10 rectangle they cover 0 to 8, and the other two cover row
    // and column 9 in full.
    painter.fillRect(QRect(rect.left, rect.top, rect.Width() - 1, 1), first);
    painter.fillRect(QRect(rect.left, rect.top, 1, rect.Height() - 1), first);
    painter.fillRect(QRect(rect.right - 1, rect.top, 1, rect.Height()), second);
    painter.fillRect(QRect(rect.left, rect.bottom - 1, rect.Width(), 1), second);
  });
}

bool CDC::DrawEdge(CRect& rect, UINT edge, UINT flags) {
  // Each border is one pixel: the outer one first, then the inner one.
  struct Border {
    UINT raised;
    UINT sunken;
    int raisedTopLeft, raisedBottomRight, sunkenTopLeft, sunkenBottomRight;
  };
  const Border borders[] = {
      {BDR_RAISEDOUTER, BDR_SUNKENOUTER, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_3DSHADOW, COLOR_3DHILIGHT},
      {BDR_RAISEDINNER, BDR_SUNKENINNER, COLOR_3DHILIGHT, COLOR_3DSHADOW, COLOR_3DDKSHADOW, COLOR_3DLIGHT},
  };
  // Shrinks after each border so the inner one lies within the outer: 0..20 with both borders on
  // all four sides ends as 2..18.
  CRect inside = rect;
  bool drawn = CanDraw();
  for (const Border& border : borders) {
    int topLeft = -1, bottomRight = -1;
    // If the raised and sunken bits of one border are both set, raised wins.
    if (edge & border.raised) {
      topLeft = border.raisedTopLeft;
      bottomRight = border.raisedBottomRight;
    } else if (edge & border.sunken) {
      topLeft = border.sunkenTopLeft;
      bottomRight = border.sunkenBottomRight;
    }
    if (topLeft < 0 || inside.IsRectEmpty()) continue;
    const QColor light = ToQColor(GetSysColor(topLeft)), dark = ToQColor(GetSysColor(bottomRight));
    Paint([&](QPainter& painter) {
      // Bottom and right are painted last, so the corners they share with the top and left get the
      // dark colour.
      if (flags & BF_TOP) painter.fillRect(QRect(inside.left, inside.top, inside.Width(), 1), light);
      if (flags & BF_LEFT) painter.fillRect(QRect(inside.left, inside.top, 1, inside.Height()), light);
      if (flags & BF_BOTTOM) painter.fillRect(QRect(inside.left, inside.bottom - 1, inside.Width(), 1), dark);
      if (flags & BF_RIGHT) painter.fillRect(QRect(inside.right - 1, inside.top, 1, inside.Height()), dark);
    });
    // Sides not asked for take no room. This runs even when nothing could be drawn, so BF_ADJUST
    // also works for measuring.
    inside.DeflateRect((flags & BF_LEFT) ? 1 : 0, (flags & BF_TOP) ? 1 : 0, (flags & BF_RIGHT) ? 1 : 0,
                       (flags & BF_BOTTOM) ? 1 : 0);
  }
  if (flags & BF_ADJUST) rect = inside;
  return drawn;
}

int CDC::DrawText(const CString& text, CRect& rect, UINT format) {
  if (mapMode_ == MM_TEXT) return DrawTextInDots(text, rect, format);
  CRect dots = rect;
  LPtoDP(&dots);
  // Kept to see whether DT_CALCRECT changed the width. If it did not, the caller's right edge is
  // left alone and picks up no rounding error.
  const int givenRight = dots.right;
  const int heightInDots = DrawTextInDots(text, dots, format);
  // Heights come back signed as the mode gives them (downward negative under
  // MM_LOENGLISH).
  POINT span[2] = {{0, 0}, {0, heightInDots}};
  // A distance is converted as the difference of two points. At 3 dots to the unit, 60 dots down
  // become -20 under MM_LOENGLISH, and adding that to the top moves the bottom down the page.
  DPtoLP(span, 2);
  const int height = span[1].y - span[0].y;
  if (format & DT_CALCRECT) {
    if (dots.right != givenRight) {
      POINT width[2] = {{0, 0}, {dots.Width(), 0}};
      DPtoLP(width, 2);
      rect.right = rect.left + (width[1].x - width[0].x);
    }
    rect.bottom = rect.top + height;
  }
  return height;
}

int CDC::DrawTextInDots(const CString& text, CRect& rect, UINT format) {
  const QFont font = GetQFont();
  QPaintDevice* device = GetDevice();
  // Measured for the device drawn on, since the same font has other widths in dots at a printer's
  // resolution than on a screen.
  const QFontMetrics metrics = device != nullptr ? QFontMetrics(font, device) : QFontMetrics(font);
  const std::vector<Line> lines = LayOut(ToQString(text), format, rect.Width(), metrics);
  const int lineHeight = metrics.height() + ((format & DT_EXTERNALLEADING) ? metrics.leading() : 0);
  const int textHeight = lineHeight * static_cast<int>(lines.size());
  int widest = 0;
  for (const Line& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line.text));

  if (format & DT_CALCRECT) {
    // A single line sets the width to its own, smaller or larger. Several lines only widen it:
    // with 100 given and a widest line of 140, it becomes 140. Left and top stay put, and nothing
    // is drawn.
    if (lines.size() <= 1) {
      rect.right = rect.left + widest;
    } else {
      rect.right = rect.left + std::max(rect.Width(), widest);
    }
    rect.bottom = rect.top + textHeight;
    return textHeight;
  }

  int y = rect.top;
  // Vertical placement applies to DT_SINGLELINE alone: text 20 high centred in a rectangle 40 high
  // starts 10 below its top.
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) y = rect.top + (rect.Height() - textHeight) / 2;
    else if (format & DT_BOTTOM) y = rect.bottom - textHeight;
  }
  Paint([&](QPainter& painter) {
    // The painter may belong to the caller or serve a whole print job, so clip, font and pen must
    // be put back.
    painter.save();
    if (!(format & DT_NOCLIP)) painter.setClipRect(ToQRect(rect), Qt::IntersectClip);
    painter.setFont(font);
    painter.setPen(ToQColor(textColor_));
    int lineTop = y;
    for (const Line& line : lines) {
      const int width = metrics.horizontalAdvance(line.text);
      int x = rect.left;
      if (format & DT_CENTER) x = rect.left + (rect.Width() - width) / 2;
      else if (format & DT_RIGHT) x = rect.right - width;
      // The background covers each line's own text, not the whole rectangle.
      if (bkMode_ == OPAQUE) painter.fillRect(QRect(x, lineTop, width, lineHeight), ToQColor(bkColor_));
      // Qt places text by its baseline, hence the ascent added to the line's top.
      painter.drawText(QPoint(x, lineTop + metrics.ascent()), line.text);
      if (line.underline >= 0) {
        // The underline's start is the width of the text before the character. It is at least one
        // dot thick, even if the font reports less.
        const int start = x + metrics.horizontalAdvance(line.text.left(line.underline));
        const int length = metrics.horizontalAdvance(line.text.mid(line.underline, 1));
        const int underlineY = lineTop + metrics.ascent() + metrics.underlinePos();
        painter.fillRect(QRect(start, underlineY, length, std::max(1, metrics.lineWidth())), ToQColor(textColor_));
      }
      lineTop += lineHeight;
    }
    painter.restore();
  });
  // For these formats the answer is the distance from the rectangle's top to the text's bottom:
  // text 20 high centred in 40 gives 10 + 20 = 30.
  if (format & (DT_VCENTER | DT_BOTTOM)) return y - rect.top + textHeight;
  return textHeight;
}

bool CDC::TextOut(int logicalX, int logicalY, const CString& text) {
  POINT at{logicalX, logicalY};
  LPtoDP(&at);
  const int x = at.x, y = at.y;
  const QFont font = GetQFont();
  QPaintDevice* device = GetDevice();
  const QFontMetrics metrics = device != nullptr ? QFontMetrics(font, device) : QFontMetrics(font);
  const QString qtext = ToQString(text);
  LOGFONT logFont;
  // logFont is read only when a font is selected and GetLogFont succeeds; otherwise the text is
  // not turned.
  const int escapement = font_ != nullptr && font_->GetLogFont(&logFont) ? logFont.lfEscapement : 0;
  return Paint([&](QPainter& painter) {
    painter.save();
    // The cell is laid out from (0, 0) in a frame turned about the point.
    painter.translate(x, y);
    // Escapement counts tenths of a degree counterclockwise, while QPainter turns clockwise: 900
    // becomes rotate(-90), text running upwards. Whole turns are skipped.
    if (escapement % 3600 != 0) painter.rotate(-escapement / 10.0);
    painter.setFont(font);
    painter.setPen(ToQColor(textColor_));
    if (bkMode_ == OPAQUE) {
      painter.fillRect(QRect(0, 0, metrics.horizontalAdvance(qtext), metrics.height()), ToQColor(bkColor_));
    }
    painter.drawText(QPoint(0, metrics.ascent()), qtext);
    painter.restore();
  });
}

CPoint CDC::MoveTo(int x, int y) { return std::exchange(position_, CPoint(x, y)); }

bool CDC::LineTo(int logicalX, int logicalY) {
  // The position is held in logical units and converted only now, with the mapping mode in force
  // at this call.
  POINT ends[2] = {{position_.x, position_.y}, {logicalX, logicalY}};
  // Moves on even if drawing fails, so a chain of LineTo calls keeps its course.
  position_ = CPoint(logicalX, logicalY);
  LPtoDP(ends, 2);
  const QPoint from(ends[0].x, ends[0].y), to(ends[1].x, ends[1].y);
  if (from == to) return CanDraw();
  return Paint([&](QPainter& painter) {
    const QColor black(0, 0, 0);
    if (from.y() == to.y()) {
      // Dots from the start up to, not including, the end.
      const int left = std::min(from.x(), to.x() + 1), right = std::max(from.x() + 1, to.x());
      // Drawing from 2 to 5 fills dots 2, 3 and 4; from 5 to 2 it fills 5, 4 and 3. Connected
      // lines thus don't paint the joint twice.
      if (right > left) painter.fillRect(QRect(left, from.y(), right - left, 1), black);
    } else if (from.x() == to.x()) {
      const int top = std::min(from.y(), to.y() + 1), bottom = std::max(from.y() + 1, to.y());
      if (bottom > top) painter.fillRect(QRect(from.x(), top, 1, bottom - top), black);
    } else {
      painter.save();
      painter.setPen(QPen(black, 1, Qt::SolidLine, Qt::FlatCap));
      painter.drawLine(from, to);
      painter.restore();
    }
  });
}

CSize CDC::GetTextExtent(const CString& text) const {
  const QFont font = GetQFont();
  QPaintDevice* device = GetDevice();
  const QFontMetrics metrics = device != nullptr ? QFontMetrics(font, device) : QFontMetrics(font);
  // Measured as one row: '&' counts as a character and no lines are broken. The height stays
  // positive in either mapping mode, unlike DrawText's.
  const CSize dots(metrics.horizontalAdvance(ToQString(text)), metrics.height());
  if (mapMode_ == MM_TEXT) return dots;
  return CSize(static_cast<int32_t>(std::lround(dots.cx / DotsPerUnitX())),
               static_cast<int32_t>(std::lround(dots.cy / DotsPerUnitY())));
}

QImage CDC::SourceImage() const {
  // Copying a QImage shares its pixels until one side is written to, so this costs little.
  if (memory_) return bitmap_ != nullptr ? bitmap_->GetImage() : QImage();
  if (auto* image = dynamic_cast<QImage*>(GetDevice())) return *image;
  // A window's information context reads what the window shows.
  if (auto* window = dynamic_cast<QWidget*>(device_); window != nullptr && painter_ == nullptr) {
    return window->grab().toImage();
  }
  return QImage();
}

bool CDC::BitBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, DWORD rop) {
  if (rop != SRCCOPY || source == nullptr || width <= 0 || height <= 0) return false;
  const QImage sourceImage = source->SourceImage();
  if (sourceImage.isNull()) return false;
  QRect from(sourceX, sourceY, width, height);
  // Only the part inside the source is copied, and the destination shifts to match: with sourceX
  // -5 and width 20, 15 columns are copied from 0 and land at x + 5.
  from = from.intersected(sourceImage.rect());
  // A block wholly outside the source copies nothing and counts as success if this context can
  // draw.
  if (from.isEmpty()) return CanDraw();
  // The copy ignores an alpha channel, as a block copy of device pixels does.
  const QImage block = sourceImage.copy(from).convertToFormat(QImage::Format_RGB32);
  return Paint([&](QPainter& painter) {
    painter.save();
    // Replaces the destination's pixels instead of blending with them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(x + from.x() - sourceX, y + from.y() - sourceY), block);
    painter.restore();
  });
}

bool CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, int sourceWidth,
                     int sourceHeight, DWORD rop) {
  if (rop != SRCCOPY || source == nullptr || width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) {
    return false;
  }
  const QImage sourceImage = source->SourceImage();
  if (sourceImage.isNull()) return false;
  const QRect from(sourceX, sourceY, sourceWidth, sourceHeight);
  const QRect inside = from.intersected(sourceImage.rect());
  if (inside.isEmpty()) return CanDraw();
  // The part of the block outside the source maps to the same part of the
  // destination, which stays as it was.
  const double scaleX = static_cast<double>(width) / sourceWidth;
  const double scaleY = static_cast<double>(height) / sourceHeight;
  // For a source 10 wide from -5 stretched to 20, the scale is 2: the 5 columns inside the image
  // land at x + 10 and fill 10 dots.
  const QRectF to(x + (inside.x() - sourceX) * scaleX, y + (inside.y() - sourceY) * scaleY, inside.width() * scaleX,
                  inside.height() * scaleY);
  const QImage block = sourceImage.copy(inside).convertToFormat(QImage::Format_RGB32);
  return Paint([&](QPainter& painter) { painter.drawImage(to, block); });
}

bool CopyBitmapInto(CDC& dc, CBitmap& image, int x, int y, int width, int height) {
  CDC memory;
  memory.CreateCompatibleDC(&dc);
  CBitmap* old = memory.SelectObject(&image);
  const bool copied = dc.BitBlt(x, y, width, height, &memory, 0, 0, SRCCOPY);
  // Takes the image out of the temporary context again; the caller keeps ownership of it.
  memory.SelectObject(old);
  return copied;
}

int CDC::SetMapMode(int mode) {
  // 0 means refused, with the mode unchanged. It can't be mistaken for a previous mode, as MM_TEXT
  // is 1.
  if (mode != MM_TEXT && mode != MM_LOENGLISH) return 0;
  return std::exchange(mapMode_, mode);
}

// A unit of MM_LOENGLISH is a hundredth of an inch, so 300 dots per inch give 3 dots to the unit.
double CDC::DotsPerUnitX() const { return mapMode_ == MM_TEXT ? 1.0 : GetDeviceCaps(LOGPIXELSX) / 100.0; }
double CDC::DotsPerUnitY() const { return mapMode_ == MM_TEXT ? 1.0 : GetDeviceCaps(LOGPIXELSY) / 100.0; }

void CDC::LPtoDP(POINT* points, int count) const {
  if (mapMode_ == MM_TEXT || points == nullptr) return;
  const double dx = DotsPerUnitX(), dy = DotsPerUnitY();
  for (int i = 0; i < count; ++i) {
    points[i].x = static_cast<int32_t>(std::lround(points[i].x * dx));
    // Logical y grows upwards and device y downwards, hence the minus: at 96 dots per inch, (100,
    // -50) becomes (96, 48).
    points[i].y = static_cast<int32_t>(-std::lround(points[i].y * dy));
  }
}

void CDC::DPtoLP(POINT* points, int count) const {
  if (mapMode_ == MM_TEXT || points == nullptr) return;
  const double dx = DotsPerUnitX(), dy = DotsPerUnitY();
  // A device that reports no resolution would lead to a division by zero; the points then stay as
  // they were.
  if (dx <= 0 || dy <= 0) return;
  for (int i = 0; i < count; ++i) {
    points[i].x = static_cast<int32_t>(std::lround(points[i].x / dx));
    points[i].y = static_cast<int32_t>(-std::lround(points[i].y / dy));
  }
}

void CDC::LPtoDP(RECT* rect) const {
  if (rect == nullptr) return;
  POINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
  LPtoDP(corners, 2);
  *rect = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void CDC::DPtoLP(RECT* rect) const {
  if (rect == nullptr) return;
  POINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
  DPtoLP(corners, 2);
  *rect = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

CRect CDC::ToDeviceRect(const CRect& rect) const {
  if (mapMode_ == MM_TEXT) return rect;
  CRect dots = rect;
  LPtoDP(&dots);
  // The flipped y axis can leave top below bottom, which would read as empty to the fills and the
  // clip. Under MM_TEXT the rectangle is passed on as given.
  dots.NormalizeRect();
  return dots;
}

bool CDC::Attach(std::unique_ptr<QPrinter> printer) {
  // Accepts a printer only in a context with no other painter, device or bitmap. The printer is
  // passed by value, so a refused one is destroyed with the parameter.
  if (!printer || printer_ || painter_ != nullptr || device_ != nullptr || bitmap_ != nullptr) return false;
  printer_ = std::move(printer);
  device_ = printer_.get();
  memory_ = false;
  return true;
}

std::unique_ptr<QPrinter> CDC::Detach() {
  // Must come before the printer is moved out, because AbortDoc still uses it. To keep the
  // document, call EndDoc before detaching.
  if (printerPainter_) AbortDoc();
  if (printer_) {
    device_ = nullptr;
    memory_ = true;
  }
  return std::move(printer_);
}

int CDC::StartDoc(const DOCINFO& info) {
  if (!printer_ || printerPainter_) return SP_ERROR;
  const QString name = info.lpszDocName != nullptr ? ToQString(info.lpszDocName) : QString();
  printer_->setDocName(name);
  auto* delivering = dynamic_cast<CDocumentPrinter*>(printer_.get());
  // A CDocumentPrinter is told of the document before painting begins; if the painter then can't
  // start, EndDocument(false) closes what was opened. Other printers skip both calls.
  if (delivering != nullptr && !delivering->BeginDocument(name)) return SP_ERROR;
  auto painter = std::make_unique<QPainter>();
  if (!painter->begin(printer_.get())) {
    if (delivering != nullptr) delivering->EndDocument(false);
    return SP_ERROR;
  }
  printerPainter_ = std::move(painter);
  // From here on Paint draws to the printer; before this the context could only measure.
  painter_ = printerPainter_.get();
  pageOpen_ = false;
  pagesEnded_ = 0;
  return 1;
}

// A printer in error (or aborted) takes no page and delivers none.
bool CDC::PrinterFailed() const {
  // Uses printer_ unchecked, so callers first make sure that a document or page is open.
  const QPrinter::PrinterState state = printer_->printerState();
  return state == QPrinter::Error || state == QPrinter::Aborted;
}

int CDC::StartPage() {
  if (!printerPainter_ || pageOpen_ || PrinterFailed()) return SP_ERROR;
  // The document's first page is open from its start; later ones are new.
  if (pagesEnded_ > 0 && !printer_->newPage()) return SP_ERROR;
  pageOpen_ = true;
  return 1;
}

int CDC::EndPage() {
  if (!pageOpen_) return SP_ERROR;
  // No page is fed here. That waits for the next StartPage, so a document does not end with an
  // extra blank page.
  pageOpen_ = false;
  ++pagesEnded_;
  return PrinterFailed() ? SP_ERROR : 1;
}

int CDC::EndDoc() {
  if (!printerPainter_) return SP_ERROR;
  // A page left open is closed first; its result is not used, as the painter's end() decides the
  // outcome.
  if (pageOpen_) EndPage();
  const bool finished = printerPainter_->end();
  EndPainting(finished);
  return finished ? 1 : SP_ERROR;
}

int CDC::AbortDoc() {
  if (!printerPainter_) return SP_ERROR;
  // The job is aborted before its painter ends, so that ending does not complete the document.
  printer_->abort();
  printerPainter_->end();
  EndPainting(false);
  pageOpen_ = false;
  return 1;
}

void CDC::EndPainting(bool finished) {
  // painter_ points at the object freed on the next line, so it is cleared first. The painter is
  // gone before EndDocument runs, and the printer stays attached, ready for another StartDoc.
  painter_ = nullptr;
  printerPainter_.reset();
  if (auto* delivering = dynamic_cast<CDocumentPrinter*>(printer_.get())) delivering->EndDocument(finished);
}

QPaintDevice* CDC::GetDevice() const {
  // An active painter's device comes before the others. Null means a memory context with no usable
  // bitmap, which callers must handle.
  if (painter_ != nullptr) return painter_->device();
  if (memory_) return bitmap_ != nullptr && !bitmap_->IsEmpty() ? &bitmap_->GetImage() : nullptr;
  return device_;
}

int CDC::GetDeviceCaps(int index) const {
  QPaintDevice* device = GetDevice();
  const QScreen* screen = QGuiApplication::primaryScreen();
  // A window answers for the screen it is on, which need not be the primary one.
  if (auto* widget = dynamic_cast<QWidget*>(device); widget != nullptr && widget->screen() != nullptr) {
    screen = widget->screen();
  }
  const bool windowDevice = device == nullptr || device->devType() == QInternal::Widget;
  const auto* printer = dynamic_cast<const QPrinter*>(device);
  const int technology = device != nullptr ? DeviceKindTechnology(*device) : DT_RASDISPLAY;

  switch (index) {
    case DRIVERVERSION:
      return kDriverVersion;
    case TECHNOLOGY:
      return technology;
    case RASTERCAPS:
      return technology == DT_RASPRINTER ? kPrinterRasterCaps : kDisplayRasterCaps;
    case TEXTCAPS:
      return kTextCaps;
    case PLANES:
      return 1;
    default:
      break;
  }
  // Must come before the window branch, which also takes a null device and would answer with the
  // screen's resolution.
  if (memory_ && device == nullptr) {
    // A memory context without a bitmap: the values of its compatible device's resolution.
    if (index == LOGPIXELSX) return memoryDpiX_;
    if (index == LOGPIXELSY) return memoryDpiY_;
  }
  // Sizes here are those of the whole screen, not of the window; images and printers report their
  // own below.
  if (windowDevice) {
    if (screen == nullptr) return 0;
    const QSize size = screen->size();
    switch (index) {
      case HORZRES:
        return size.width();
      case VERTRES:
        return size.height();
      case HORZSIZE:
        return static_cast<int>(std::lround(screen->physicalSize().width()));
      case VERTSIZE:
        return static_cast<int>(std::lround(screen->physicalSize().height()));
      case LOGPIXELSX:
        return static_cast<int>(std::lround(screen->logicalDotsPerInchX()));
      case LOGPIXELSY:
        return static_cast<int>(std::lround(screen->logicalDotsPerInchY()));
      case BITSPIXEL:
        return screen->depth();
      default:
        return 0;
    }
  }
  switch (index) {
    case HORZRES:
      return device->width();
    case VERTRES:
      return device->height();
    case HORZSIZE:
      return device->widthMM();
    case VERTSIZE:
      return device->heightMM();
    case LOGPIXELSX:
      return device->logicalDpiX();
    case LOGPIXELSY:
      return device->logicalDpiY();
    case BITSPIXEL:
      return device->depth();
    default:
      break;
  }
  if (printer != nullptr) {
    const QRectF paper = printer->paperRect(QPrinter::DevicePixel);
    const QRectF page = printer->pageRect(QPrinter::DevicePixel);
    switch (index) {
      case PHYSICALWIDTH:
        return static_cast<int>(std::lround(paper.width()));
      case PHYSICALHEIGHT:
        return static_cast<int>(std::lround(paper.height()));
      case PHYSICALOFFSETX:
        // The distance from the paper's edge to the printable area: with the paper at 0 and the
        // page starting at 50, the offset is 50 dots.
        return static_cast<int>(std::lround(page.x() - paper.x()));
      case PHYSICALOFFSETY:
        return static_cast<int>(std::lround(page.y() - paper.y()));
      default:
        return 0;
    }
  }
  return 0;
}
