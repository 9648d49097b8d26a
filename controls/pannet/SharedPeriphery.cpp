// Pannet's builds of the popup, the height value and the MDI child frame
// (controls/shared, the same sources as Foldane's).

#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "controls/pannet/HeightValue.h"
#include "controls/pannet/MultiWndChildFrame.h"
#include "controls/pannet/PopupWnd.h"
#include "mfcgui/QtText.h"

#include "controls/shared/HeightValueImpl.inc"
#include "controls/shared/MultiWndChildFrameImpl.inc"
#include "controls/shared/PopupWndImpl.inc"
