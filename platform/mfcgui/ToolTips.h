#pragma once
// Tooltip text requests (the platform's TTN_NEEDTEXT). A window that shows
// tooltips for its controls hands each request to its handler; the handler
// either puts a text in or names a string of the string table, by the
// request's resource id with fromResources set.

#include <QPoint>
#include <QWidget>
#include <functional>

#include "mfcgui/Gdi.h"

inline constexpr UINT TTF_IDISHWND = 0x1;
inline constexpr UINT TTN_NEEDTEXT = static_cast<UINT>(-520);

struct NMHDR {
  QWidget* hwndFrom;
  UINT idFrom;
  UINT code;
};

struct NMTTDISPINFO {
  NMHDR hdr{};
  UINT uFlags = 0;
  QWidget* tool = nullptr;  // the control the tooltip is for
  CString text;             // a text put in by the handler
  UINT resourceId = 0;      // with fromResources: the string to show
  bool fromResources = false;
};

// The text a handled request shows: the string of its resource id when it
// asks for one, otherwise its text.
CString ResolveToolTipText(const NMTTDISPINFO& request);

// The control under a point of a window: the child there, or its nearest
// parent with a control id below the window; null when none.
QWidget* ControlAt(QWidget& window, const QPoint& point);
// The request a window makes for a control's tooltip, naming it by window.
NMTTDISPINFO MakeToolTipRequest(QWidget& window, QWidget& control);
// Answers a request that names its control by window with the string whose
// id is the control's id (1); 0 for other requests and for id 0.
int AnswerToolTipByControlId(NMTTDISPINFO* request);

// The tooltip text of the control under a point of a window, as the handler
// answers the window's request for it (empty: none).
CString ControlToolTipText(QWidget& window, const QPoint& point, const std::function<int(NMTTDISPINFO*)>& handler);

// For a window's event(): a tooltip event shows the text that textAt gives
// for its point (an empty text hides the tooltip). True when the event was a
// tooltip event.
bool HandleToolTipEvent(QWidget& window, QEvent* event, const std::function<CString(const QPoint&)>& textAt);
