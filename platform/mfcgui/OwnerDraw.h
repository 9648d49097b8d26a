#pragma once
// Owner drawing: a control with the owner-draw style paints through its
// virtual DrawItem, which gets the item's kind, id, state (pressed =
// ODS_SELECTED, focus, disabled), rectangle and a context on the control.

#include <QWidget>

#include "mfc/Geometry.h"
#include "mfcgui/DeviceContext.h"

inline constexpr UINT ODT_BUTTON = 4;
inline constexpr UINT ODT_STATIC = 5;
inline constexpr UINT ODA_DRAWENTIRE = 0x1;
inline constexpr UINT ODS_SELECTED = 0x1;
inline constexpr UINT ODS_DISABLED = 0x4;
inline constexpr UINT ODS_FOCUS = 0x10;

struct DRAWITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemAction;
  UINT itemState;
  QWidget* hwndItem;
  CDC* hDC;
  CRect rcItem;
};
