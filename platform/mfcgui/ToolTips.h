#pragma once
// Tooltip text requests (the platform's TTN_NEEDTEXT). A window that shows
// tooltips for its controls hands each request to its handler; the handler
// either puts a text in or names a string of the string table, by the
// request's resource id with fromResources set.

#include <QWidget>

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
