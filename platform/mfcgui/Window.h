#pragma once
// Window helpers of the system over QWidget.
//
// Control ids: a control's id is its object name, the id in decimal ("1012");
// a widget without a numeric name has id 0.
// Window font: the platform told a control with a font set (WM_SETFONT, as
// every control of a dialog template gets) from one without. Here a widget
// "has a window font" when it or one of its parents had a font set
// explicitly (QWidget::setFont); a form built in code sets the dialog font.
// Main window: the program registers its main window; drag outlines and
// other main-window drawing go there.

#include <QPointer>
#include <QWidget>
#include <optional>

#include "mfc/Geometry.h"
#include "mfcgui/Gdi.h"

// The platform's first pane id, which forms take as their child id.
inline constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;

void SetControlId(QWidget& control, UINT id);
UINT GetControlId(const QWidget& control);
// The first descendant with that id; null when none.
QWidget* FindControl(const QWidget& parent, UINT id);

std::optional<QFont> GetWindowFont(const QWidget& window);

void SetMainWindow(QWidget* window);
QWidget* GetMainWindow();

// System metrics the system's layout code reads.
inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CYHSCROLL = 3;
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYBORDER = 6;
inline constexpr int SM_CXEDGE = 45;
inline constexpr int SM_CYEDGE = 46;
int GetSystemMetrics(int index);

// The client rectangle: (0, 0, width, height).
CRect GetClientRect(const QWidget& window);
// The window rectangle in screen coordinates.
CRect GetWindowRect(const QWidget& window);
// The window rectangle in its parent's client coordinates.
CRect GetRectInParent(const QWidget& window);
CPoint ScreenToClient(const QWidget& window, const CPoint& point);
CPoint ClientToScreen(const QWidget& window, const CPoint& point);
// Moves and sizes a window (in its parent's client coordinates); with
// repaint, it is painted at once.
void MoveWindow(QWidget& window, const CRect& rect, bool repaint = true);
// Sizes a window without moving it.
void SizeWindow(QWidget& window, int width, int height);

// The drag outline of a window: a rubber band over the window's client area.
// Shows it at the rectangle (client coordinates); an empty rectangle or a
// null pointer hides it. The last rectangle is the outline drawn before,
// which the band replaces (null: nothing drawn before).
void DrawDragRect(QWidget& window, const CRect* rect, const CRect* last);
// The window's drag outline when one is shown; null otherwise.
QWidget* GetDragOutline(const QWidget& window);
