#pragma once
// The static control of the system: a text, an icon or a bitmap. Its default
// painting asks the virtual CtlColor for colours first (the platform's
// reflected colour request), so subclasses colour it as there; a static with
// SS_NOTIFY reports a click to the virtual OnClicked. A static with the
// owner-draw style paints only through the virtual DrawItem.
//
// Its size hints tell a layout what the text needs as the static paints it
// (DrawText, lines broken between words): the whole text on one line, at
// least its longest word, and the height of the text broken to a width. An
// icon or bitmap asks for its own size; a static without text or painting
// itself keeps a widget's hints.

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "mfcgui/DeviceContext.h"
#include "mfcgui/OwnerDraw.h"

inline constexpr DWORD SS_LEFT = 0x0;
inline constexpr DWORD SS_CENTER = 0x1;
inline constexpr DWORD SS_RIGHT = 0x2;
inline constexpr DWORD SS_ICON = 0x3;
inline constexpr DWORD SS_OWNERDRAW = 0xD;
inline constexpr DWORD SS_BITMAP = 0xE;
inline constexpr DWORD SS_TYPEMASK = 0x1F;
inline constexpr DWORD SS_NOTIFY = 0x100;

inline constexpr UINT CTLCOLOR_STATIC = 6;

class CStatic : public QWidget {
  Q_OBJECT

 public:
  explicit CStatic(QWidget* parent = nullptr);

  DWORD GetStyle() const { return style_; }
  void ModifyStyle(DWORD remove, DWORD add) { style_ = (style_ & ~remove) | add; }

  void SetWindowText(const CString& text);
  CString GetWindowText() const { return text_; }

  // Shows an icon (a null pixmap shows nothing) and hands back the one shown
  // before, which then belongs to the caller.
  QPixmap SetIcon(const QPixmap& icon);
  QPixmap GetIcon() const { return icon_; }
  // The same for a bitmap.
  QImage SetBitmap(const QImage& bitmap);
  QImage GetBitmap() const { return bitmap_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

  // Colours of the default painting: a brush to fill the background with
  // (Qt::NoBrush: leave it), or nullopt for the default colours.
  virtual HBRUSH CtlColor(CDC* dc, UINT ctlColor);
  virtual void OnClicked() {}
  // Paints an owner-drawn static; the base paints nothing.
  virtual void DrawItem(DRAWITEMSTRUCT* item);

 private:
  // Paints a text of its own (not an icon, a bitmap or the owner's drawing).
  bool ShowsText() const;
  // The text's rectangle as painted, broken to the width (DT_CALCRECT).
  CRect MeasureText(int width) const;

  DWORD style_ = SS_LEFT;
  CString text_;
  QPixmap icon_;
  QImage bitmap_;
};
