#pragma once
// A hyperlink static: underlined text in the link colour that opens its
// target (a URL, or a file or folder in the system's path form) with the
// desktop's handler when clicked, and shows in the visited colour from the
// first successful open on. The target is the window text unless one is set.

#include <QCursor>
#include <optional>

#include "mfcgui/Static.h"

class CStaticLink : public CStatic {
  Q_OBJECT

 public:
  explicit CStaticLink(QWidget* parent = nullptr);

  void SetTarget(const CString& target) { target_ = target; }
  const CString& GetTarget() const { return target_; }
  // The cursor shown over the control (none: the default one).
  void AssignCursor(const QCursor& cursor);
  bool IsVisited() const { return visited_; }
  COLORREF GetLinkColor() const { return linkColor_; }
  COLORREF GetVisitedColor() const { return visitedColor_; }

  // Opens the target (the window text when none is set); on success the
  // link is visited and repaints in the visited colour.
  virtual void HandleClicked();

 protected:
  // Adds SS_NOTIFY; a text static paints in the link font and colour over
  // its parent's background (the null brush), others take default colours.
  HBRUSH CtlColor(CDC* dc, UINT ctlColor) override;
  void OnClicked() override { HandleClicked(); }

 private:
  CFont linkFont_;
  COLORREF linkColor_;
  COLORREF visitedColor_ = RGB(0x80, 0x00, 0x80);
  bool visited_ = false;
  CString target_;
  std::optional<QCursor> cursor_;
};
