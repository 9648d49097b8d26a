// Foldane's builds of the classes both control libraries share
// (controls/shared): the device-context snapshot, CBitmapEx and
// CBitmapButtonEx.

#include <QImageReader>
#include <QPainter>
#include <cstring>
#include <string>

#include "controls/foldane/Bitmaps.h"
#include "controls/foldane/DCInfo.h"
#include "kabrin/PathMap.h"
#include "mfc/AsciiText.h"
#include "mfc/StringFormat.h"
#include "mfcgui/DialogUnits.h"
#include "mfcgui/Resources.h"
#include "mfcgui/Window.h"

namespace foldane {
#include "controls/shared/BitmapButtonExImpl.inc"
#include "controls/shared/BitmapExImpl.inc"
#include "controls/shared/DCInfoImpl.inc"
}  // namespace foldane
