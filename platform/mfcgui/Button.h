#pragma once
// Push buttons of the system. A button with the owner-draw style paints
// through the virtual DrawItem, which gets the platform's DRAWITEMSTRUCT: the
// state (pressed = ODS_SELECTED, focus, disabled), the button's rectangle and
// a context on the button. Other buttons paint as Qt push buttons, with the
// bitmap set by SetBitmap as their picture. CBitmapButton is the owner-drawn
// button with four state images.
//
// A button's least size is what its caption and picture need inside the
// style's frame and margins: Qt's own least width of push buttons with text
// does not apply, so a template's narrow "..." button keeps its width.

#include <QImage>
#include <QPushButton>

#include "mfcgui/DeviceContext.h"
#include "mfcgui/OwnerDraw.h"

inline constexpr DWORD BS_PUSHBUTTON = 0x0;
inline constexpr DWORD BS_OWNERDRAW = 0xB;
inline constexpr DWORD BS_TYPEMASK = 0xF;

class CButton : public QPushButton {
  Q_OBJECT

 public:
  explicit CButton(QWidget* parent = nullptr);

  DWORD GetButtonStyle() const { return style_; }
  void SetButtonStyle(DWORD style);

  // Shows the bitmap as the button's picture and hands back the one shown
  // before.
  QImage SetBitmap(const QImage& bitmap);
  QImage GetBitmap() const { return bitmap_; }

  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  // Paints an owner-drawn button; the base paints nothing.
  virtual void DrawItem(DRAWITEMSTRUCT* item);

 private:
  DWORD style_ = BS_PUSHBUTTON;
  QImage bitmap_;
};

class CBitmapButton : public CButton {
  Q_OBJECT

 public:
  explicit CBitmapButton(QWidget* parent = nullptr);

  // Sizes the button to its normal image.
  void SizeToContent();

 protected:
  // The selected image while pressed, the focus image while focused, the
  // disabled image while disabled (each when it exists), else the normal one.
  void DrawItem(DRAWITEMSTRUCT* item) override;

  CBitmap m_bitmap;
  CBitmap m_bitmapSel;
  CBitmap m_bitmapFocus;
  CBitmap m_bitmapDisabled;
};
