#pragma once
// A progress bar that paints itself: a bar from the left over the given
// percentage of the width, and the percentage ("50 %") centred over the
// control, in the text colour beside the bar and in the background colour
// where it lies over the bar. Update paints an off-screen picture (made at
// the first update and again whenever the control's size changes) and shows
// it at once; painting copies the picture, or the button face before the
// first update.

#include <QBrush>
#include <memory>

#include "mfcgui/ColorRef.h"
#include "mfcgui/DeviceContext.h"
#include "mfcgui/Static.h"

class CProgressCtrlEx : public CStatic {
  Q_OBJECT

 public:
  // Colours 0x00BBGGRR; the background is the button face by default.
  explicit CProgressCtrlEx(COLORREF barColor = 0xFF0000, COLORREF textColor = 0x0000FF,
                           COLORREF backgroundColor = GetSysColor(COLOR_BTNFACE), QWidget* parent = nullptr);
  ~CProgressCtrlEx() override;

  // Paints the bar at the percentage and shows it.
  void Update(int percent);
  // Paints the last percentage again and repaints the window.
  void Refresh();

  int GetPercent() const { return percent_; }
  const CString& GetText() const { return text_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  CString text_;
  std::unique_ptr<CDC> memory_;
  std::unique_ptr<CBitmap> picture_;
  QBrush barBrush_;
  QBrush backgroundBrush_;
  COLORREF textColor_;
  COLORREF backgroundColor_;
  int width_ = 0;
  int height_ = 0;
  int percent_ = 0;
};
