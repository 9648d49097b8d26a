// Foldane's builds of the classes both control libraries share
// (controls/shared): the device-context snapshot, CBitmapEx,
// CBitmapButtonEx, the popup, the height value and the MDI child frame.

#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "controls/foldane/Bitmaps.h"
#include "controls/foldane/DCInfo.h"
#include "controls/foldane/HeightValue.h"
#include "controls/foldane/MultiWndChildFrame.h"
#include "controls/foldane/PopupWnd.h"
#include "kabrin/PathMap.h"
#include "mfc/AsciiText.h"
#include "mfc/StringFormat.h"
#include "mfcgui/DialogUnits.h"
#include "mfcgui/QtText.h"
#include "mfcgui/Resources.h"
#include "mfcgui/Window.h"

namespace foldane {
#include "controls/shared/BitmapButtonExImpl.inc"
#include "controls/shared/BitmapExImpl.inc"
#include "controls/shared/DCInfoImpl.inc"
#include "controls/shared/HeightValueImpl.inc"
#include "controls/shared/MultiWndChildFrameImpl.inc"
#include "controls/shared/PopupWndImpl.inc"
}  // namespace foldane
