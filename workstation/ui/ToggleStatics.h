#pragma once
// Statics of the workstation's forms that show a cursor of their own and an
// on/off state:
//  - CSetableCursorControl<Static>: a static whose owner may set the mouse
//    cursor shown over it (none: the default cursor);
//  - CToggleTextBitmapStatic: a text static that paints its background in
//    the on colour while on;
//  - CCheckedBoxStatic: the same drawn as a check box with its caption, as
//    the batch tree's header shows the contour kinds.
//
// The toggles repaint at once when their state or on colour changes; a
// state set to the value it has repaints nothing. A click on a toggle with
// SS_NOTIFY is sent as its control id to the nearest command target above
// it, as the platform's click notice reached the form.

#include <QCursor>
#include <optional>

#include "controls/pannet/TextBitmapStatic.h"
#include "mfcgui/Static.h"

// The hand cursor of the contour-kind boxes (cursor resource 187) with its
// hot spot at the finger tip.
inline constexpr unsigned IDC_GROUP_CURSOR = 187;
QCursor LoadGroupCursor();

template <class Static>
class CSetableCursorControl : public Static {
 public:
  explicit CSetableCursorControl(QWidget* parent = nullptr) : Static(parent) {}

  // The cursor shown over the static from now on; nullopt: the default.
  void SetCursorHandle(std::optional<QCursor> cursor) {
    cursor_ = std::move(cursor);
    if (cursor_) {
      this->setCursor(*cursor_);
    } else {
      this->unsetCursor();
    }
  }
  const std::optional<QCursor>& GetCursorHandle() const { return cursor_; }

 private:
  std::optional<QCursor> cursor_;
};

using CSetableCursorStatic = CSetableCursorControl<CStatic>;

class CToggleTextBitmapStatic : public CSetableCursorControl<CTextBitmapStatic> {
  Q_OBJECT

 public:
  static constexpr COLORREF kDefaultOnColor = RGB(240, 230, 140);

  explicit CToggleTextBitmapStatic(QWidget* parent = nullptr);

  bool IsOn() const { return on_; }
  // Stores and repaints only when the state changes.
  void SetOn(bool on);
  void Toggle();
  void SetOnColor(COLORREF color);
  COLORREF GetOnColor() const { return onColor_; }
  // The check box's left margin; nothing is repainted.
  void SetBoxOffset(int offset) { boxOffset_ = offset; }
  int GetBoxOffset() const { return boxOffset_; }

  // While on, the base drawing with the on colour as background.
  void DrawTextA(CDC& dc) override;

 protected:
  void OnClicked() override;
  // Invalidates the whole static and paints it at once.
  void RepaintNow();

 private:
  COLORREF onColor_ = kDefaultOnColor;
  bool on_ = false;
  int boxOffset_ = 0;
};

class CCheckedBoxStatic : public CToggleTextBitmapStatic {
  Q_OBJECT

 public:
  explicit CCheckedBoxStatic(QWidget* parent = nullptr);

  // The measured text rectangle widened to the right by the box offset and
  // the text height: the room the box and its caption take.
  void GetBoxTextRect(CRect& rect);

  // The background, then (when the text is not empty) the caption right of
  // a square box as tall as the text, vertically centred; the box is filled
  // with the on colour while on and always framed in black.
  void DrawTextA(CDC& dc) override;
};
