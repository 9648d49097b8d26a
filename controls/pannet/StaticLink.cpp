// The hyperlink static: colours and opening the target.

#include "controls/pannet/StaticLink.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QUrl>

#include "kabrin/PathMap.h"
#include "mfcgui/QtText.h"
#include "mfcgui/Window.h"

namespace {

// A URL has a scheme of two or more letters; "c:\..." is a path.
QUrl TargetUrl(const CString& target) {
  const QString text = ToQString(target);
  static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
  // Strict parsing leaves a malformed address invalid instead of repairing it, and HandleClicked
  // then stops before opening anything.
  if (scheme.match(text).hasMatch()) return QUrl(text, QUrl::StrictMode);
  return QUrl::fromLocalFile(QString::fromStdString(kabrin::MapPath(target)));
}

}  // namespace

CStaticLink::CStaticLink(QWidget* parent) : CStatic(parent), linkColor_(GetSysColor(COLOR_HOTLIGHT)) {}

void CStaticLink::AssignCursor(const QCursor& cursor) {
  cursor_ = cursor;
  setCursor(cursor);
}

HBRUSH CStaticLink::CtlColor(CDC* dc, UINT /*ctlColor*/) {
  if (!(GetStyle() & SS_NOTIFY)) ModifyStyle(0, SS_NOTIFY);
  // The low byte of the style is the kind of static. Left, centred and right text are 0 to 2;
  // icons, frames and the rest lie above and get no brush from here.
  if ((GetStyle() & 0xFF) > SS_RIGHT) return std::nullopt;
  // The link font is derived once, at the first painting, from the window font or else the message
  // font. A window font set later does not change it.
  if (linkFont_.IsEmpty()) {
    const std::optional<QFont> windowFont = GetWindowFont(*this);
    LOGFONT logFont = windowFont ? LogFontFromQFont(*windowFont) : GetMessageFont();
    logFont.lfUnderline = 1;
    linkFont_.CreateFontIndirect(logFont);
  }
  dc->SelectObject(&linkFont_);
  dc->SetTextColor(visited_ ? visitedColor_ : linkColor_);
  dc->SetBkMode(TRANSPARENT);
  return QBrush(Qt::NoBrush);
}

void CStaticLink::HandleClicked() {
  // The window text is stored as the target at the first click, so changing the text afterwards
  // does not change where the link leads.
  if (target_.empty()) target_ = GetWindowText();
  const QUrl url = TargetUrl(target_);
  // A failed attempt leaves visited_ as it was, so a link opened earlier keeps its visited colour.
  if (!url.isValid() || !QDesktopServices::openUrl(url)) return;
  visited_ = true;
  update();
}
