// The text fit check of the widget tests.

#include "testsupport/TextFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>
#include <climits>
#include <sstream>

#include "mfcgui/Button.h"
#include "mfcgui/DeviceContext.h"
#include "mfcgui/LogFont.h"
#include "mfcgui/QtText.h"
#include "mfcgui/Static.h"

namespace testsupport {

namespace {

// The part of the control that its parents up to its window leave visible,
// in the control's coordinates.
QRect VisiblePart(const QWidget& control) {
  QRect visible = control.rect();
  QPoint offset;  // of the control in the widget reached so far
  for (const QWidget* widget = &control; !widget->isWindow() && widget->parentWidget() != nullptr;
       widget = widget->parentWidget()) {
    // The offset adds up the positions passed on the way, so each parent's rectangle can be moved
    // into the control's coordinates. A 60 x 20 control at (10, 5) in a 50 x 20 pane meets the
    // pane as (-10, -5) 50 x 20, which leaves 40 x 15.
    offset += widget->pos();
    visible &= widget->parentWidget()->rect().translated(-offset);
  }
  return visible;
}

// Whether the control and its parents up to its window have some size (a
// page never activated lies at 0 x 0 in its tab view).
bool IsShown(const QWidget& control) {
  for (const QWidget* widget = &control; widget != nullptr; widget = widget->parentWidget()) {
    if (widget->width() <= 0 || widget->height() <= 0) return false;
    // The window's own size is tested before the walk stops. Hidden widgets are not looked for
    // here: Check has passed over them already.
    if (widget->isWindow()) break;
  }
  return true;
}

// A text as Qt draws it in the control's font.
ShownText Text(const QWidget& control, const QString& text, const QRect& room, bool breaksWords = false) {
  // No drawFormat is set, so NeededTextSize measures this text by Qt's rules unless the caller
  // adds a format.
  ShownText shown;
  shown.text = text;
  shown.font = control.font();
  shown.room = room;
  shown.breaksWords = breaksWords;
  shown.mnemonics = true;
  return shown;
}

// Rebuilds the option a button hands to its style, as the style may lay out a flat or default
// button differently. Check boxes and radio buttons share this option type and just lack the push
// button's features.
QStyleOptionButton ButtonOption(const QAbstractButton& button) {
  QStyleOptionButton option;
  option.initFrom(&button);
  option.text = button.text();
  option.icon = button.icon();
  option.iconSize = button.iconSize();
  if (const auto* push = qobject_cast<const QPushButton*>(&button)) {
    if (push->isFlat()) option.features |= QStyleOptionButton::Flat;
    if (push->isDefault()) option.features |= QStyleOptionButton::DefaultButton;
    if (push->autoDefault() || push->isDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
  }
  return option;
}

// The room of a button's text: the contents the style gives it, less the
// icon shown beside the text.
QRect ButtonTextRoom(const QAbstractButton& button) {
  const QStyleOptionButton option = ButtonOption(button);
  QStyle::SubElement element = QStyle::SE_PushButtonContents;
  if (qobject_cast<const QCheckBox*>(&button) != nullptr) element = QStyle::SE_CheckBoxContents;
  if (qobject_cast<const QRadioButton*>(&button) != nullptr) element = QStyle::SE_RadioButtonContents;
  QRect room = button.style()->subElementRect(element, &option, &button);
  // Moving the left edge alone narrows the room: with a 16 pixel icon a room from 6 starts at 26
  // and is 20 pixels narrower.
  if (!button.icon().isNull()) room.setLeft(room.left() + button.iconSize().width() + 4);
  return room;
}

// Every item of a drop-down list, each in the closed list's edit field.
std::vector<ShownText> ComboItems(const QComboBox& combo) {
  QStyleOptionComboBox option;
  option.initFrom(&combo);
  option.editable = combo.isEditable();
  option.frame = combo.hasFrame();
  option.subControls = QStyle::SC_All;
  option.currentText = combo.currentText();
  // The field does not depend on the item, so one rectangle serves them all; only an item's icon
  // narrows its own copy.
  const QRect field = combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
  std::vector<ShownText> items;
  for (int index = 0; index < combo.count(); ++index) {
    QRect room = field;
    if (!combo.itemIcon(index).isNull()) room.setLeft(room.left() + combo.iconSize().width() + 4);
    ShownText item = Text(combo, combo.itemText(index), room);
    // An '&' in an item is measured as a character of its own, not as a mnemonic mark.
    item.mnemonics = false;
    items.push_back(item);
  }
  return items;
}

// A tab's text area along the tab; the tab bar's scroll buttons, when shown,
// cover what lies under them.
std::vector<ShownText> Tabs(const QTabBar& bar) {
  std::vector<ShownText> tabs;
  const bool vertical = bar.shape() == QTabBar::RoundedEast || bar.shape() == QTabBar::RoundedWest ||
                        bar.shape() == QTabBar::TriangularEast || bar.shape() == QTabBar::TriangularWest;
  // Starts as the whole bar and shrinks to the nearest visible button: with buttons at x 160 and
  // 180 the strip ends at 159, whichever is met first.
  QRect open = bar.rect();
  for (const QToolButton* button : bar.findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
    if (!button->isVisible()) continue;
    // The scroll buttons sit at the end of the strip.
    if (vertical) {
      open.setBottom(std::min(open.bottom(), button->geometry().top() - 1));
    } else {
      open.setRight(std::min(open.right(), button->geometry().left() - 1));
    }
  }
  for (int index = 0; index < bar.count(); ++index) {
    QStyleOptionTab option;
    option.initFrom(&bar);
    option.shape = bar.shape();
    option.rect = bar.tabRect(index);
    option.text = bar.tabText(index);
    option.icon = bar.tabIcon(index);
    option.iconSize = bar.iconSize();
    option.documentMode = bar.documentMode();
    // For a vertical tab at (0, 40), 24 wide and 100 high, a style area with left 12 and width 76
    // becomes the room (0, 52) 24 x 76.
    QRect text = bar.style()->subElementRect(QStyle::SE_TabBarTabText, &option, &bar);
    // The style gives a vertical tab's text area turned to run left to right
    // from the tab's corner: along the tab it is the text's run.
    if (vertical) text = QRect(option.rect.left(), option.rect.top() + text.left(), option.rect.width(), text.width());
    ShownText tab = Text(bar, bar.tabText(index), text & open);
    // Makes CheckControl swap the room's width and height before it compares, since the text is
    // measured as if it ran level.
    tab.runsDown = vertical;
    tabs.push_back(tab);
  }
  return tabs;
}

// The texts of the controls the check knows by their Qt class or as the
// system's statics and buttons.
std::vector<ShownText> GeneralRead(const QWidget& control) {
  // The first class that matches decides. An empty list means there is nothing to measure, and
  // CheckControl then neither counts the control nor looks for its exception.
  if (const auto* label = qobject_cast<const QLabel*>(&control)) {
    if (label->text().isEmpty()) return {};
    // An indent that was never set is -1 and must not widen the room. With margin 2 and no indent,
    // contents of 100 x 20 leave 96 x 16.
    const int margin = label->margin() + std::max(label->indent(), 0);
    QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    return {Text(control, label->text(), room, label->wordWrap())};
  }
  if (const auto* statik = dynamic_cast<const CStatic*>(&control)) {
    // The type is a number in the low bits of the style, not a set of flags, so it is masked out
    // first and compared whole.
    const DWORD type = statik->GetStyle() & SS_TYPEMASK;
    if (type == SS_ICON || type == SS_BITMAP || type == SS_OWNERDRAW) return {};
    // A static that holds a picture gives no text, even when its type is a text type.
    if (!statik->GetIcon().isNull() || !statik->GetBitmap().isNull()) return {};
    const QString text = ToQString(statik->GetWindowText());
    if (text.isEmpty()) return {};
    ShownText shown = Text(control, text, control.rect());
    // With a format set, NeededTextSize takes the DrawText path and does not look at the mnemonics
    // flag that Text has set.
    shown.drawFormat = DT_WORDBREAK | DT_EXPANDTABS;  // as the static paints it
    return {shown};
  }
  if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) {
    if (const auto* own = dynamic_cast<const CButton*>(button); own != nullptr && own->GetButtonStyle() == BS_OWNERDRAW) {
      return {};
    }
    // A tool button is passed over even when it has a text; it is measured only if a reader
    // answers for it.
    if (qobject_cast<const QToolButton*>(button) != nullptr || button->text().isEmpty()) return {};
    return {Text(control, button->text(), ButtonTextRoom(*button))};
  }
  if (const auto* combo = qobject_cast<const QComboBox*>(&control)) return ComboItems(*combo);
  if (const auto* bar = qobject_cast<const QTabBar*>(&control)) return Tabs(*bar);
  if (const auto* box = qobject_cast<const QGroupBox*>(&control)) {
    if (box->title().isEmpty()) return {};
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    option.textAlignment = box->alignment();
    const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    // Qt's common style sizes the label from the title itself. Cut to the box, the room of an
    // overlong title stays smaller than the title needs.
    return {Text(control, box->title(), label & box->rect())};
  }
  return {};
}

QString Describe(const QWidget& control) {
  const QString name = control.objectName().isEmpty() ? QStringLiteral("(unnamed)") : control.objectName();
  return name + QLatin1Char(' ') + QString::fromLatin1(control.metaObject()->className());
}

}  // namespace

QSize NeededTextSize(const QWidget& control, const ShownText& shown) {
  if (shown.drawFormat) {
    CDC dc(const_cast<QWidget&>(control));  // measures only
    LOGFONT logFont = LogFontFromQFont(shown.font);
    CFont font;
    font.CreateFontIndirect(logFont);
    dc.SelectObject(&font);
    // The width is what the lines break to, so it is kept at 1 or more even when nothing of the
    // control is visible.
    CRect rect(0, 0, std::max(shown.room.width(), 1), 0);
    // DT_CALCRECT draws nothing and writes the measured size back into the rectangle, which is
    // read right after.
    dc.DrawText(FromQString(shown.text), rect, *shown.drawFormat | DT_CALCRECT);
    return QSize(rect.Width(), rect.Height());
  }
  const QFontMetrics metrics(shown.font, &control);
  int flags = Qt::TextExpandTabs | (shown.mnemonics ? Qt::TextShowMnemonic : 0);
  // One line is as tall as the font: ascent and descent.
  if (!shown.breaksWords) return QSize(metrics.size(flags, shown.text).width(), metrics.height());
  flags |= Qt::TextWordWrap;
  const int width = std::max(shown.room.width(), 1);
  // The height is meant to be no limit, and half of INT_MAX leaves headroom for sums of
  // coordinates. A text that breaks into two lines of 15 pixels comes back 30 high; a word wider
  // than the room makes the result wider and so fails on width.
  return metrics.boundingRect(QRect(0, 0, width, INT_MAX / 2), flags, shown.text).size();
}

void CTextFitCheck::AddException(const QString& window, const QString& objectName, const QString& reason) {
  // Exceptions must be added before the Check they are for, as they are met only while controls
  // are checked. Of two equal entries only the first can be met; the second stays in
  // UnusedExceptions.
  exceptions_.push_back(Exception{window, objectName, reason});
}

void CTextFitCheck::Check(const QWidget& window, const QString& name) {
  // Counts, faults and met exceptions add up over calls, so one object can check many windows and
  // report once.
  ++windows_;
  CheckControl(name, window);
  for (const QWidget* control : window.findChildren<QWidget*>()) {
    // isVisibleTo asks whether the control would show if the window did, so the window itself need
    // not be on screen. Child windows are left out, to be checked by a call of their own.
    if (control->isWindow() || !control->isVisibleTo(&window)) continue;
    CheckControl(name, *control);
  }
}

std::vector<ShownText> CTextFitCheck::Read(const QWidget& control) const {
  for (const ShownTextReader& reader : readers_) {
    // Readers are asked in the order they were added and the first answer stands. An empty list is
    // an answer too: it keeps the general rules from being applied.
    if (std::optional<std::vector<ShownText>> texts = reader(control)) return *texts;
  }
  return GeneralRead(control);
}

void CTextFitCheck::CheckControl(const QString& name, const QWidget& control) {
  const std::vector<ShownText> texts = Read(control);
  // This comes before the exceptions, so an entry for a control without text or without size is
  // never marked as met.
  if (texts.empty() || !IsShown(control)) return;
  for (Exception& exception : exceptions_) {
    const QString identity =
        control.objectName().isEmpty() ? QString::fromLatin1(control.metaObject()->className()) : control.objectName();
    if (exception.window == name && exception.objectName == identity) {
      exception.met = true;
      // An excepted control is left out of the control and text counts as well as the faults.
      return;
    }
  }
  ++controls_;
  const QRect visible = VisiblePart(control);
  for (ShownText shown : texts) {
    ++texts_;
    // The cut comes before measuring, so a text that breaks between words is broken to the visible
    // width. Where nothing is visible the room is 0 x 0.
    shown.room &= visible;
    QSize room = shown.room.size();
    // A vertical tab's room of 24 x 76 becomes 76 x 24, so a text of 70 x 15 fits. The fault keeps
    // the swapped room, to be read against the needed size.
    if (shown.runsDown) room.transpose();
    const QSize needed = NeededTextSize(control, shown);
    if (needed.width() <= room.width() && needed.height() <= room.height()) continue;
    faults_.push_back(TextFitFault{name, Describe(control), shown.text, needed, room});
  }
}

std::vector<QString> CTextFitCheck::UnusedExceptions() const {
  std::vector<QString> unused;
  for (const Exception& exception : exceptions_) {
    if (!exception.met) unused.push_back(exception.window + QLatin1Char('/') + exception.objectName);
  }
  return unused;
}

std::string CTextFitCheck::Report() const {
  std::ostringstream out;
  out << "checked " << windows_ << " windows, " << controls_ << " controls, " << texts_ << " texts\n";
  for (const Exception& exception : exceptions_) {
    out << "  excepted " << exception.window.toStdString() << '/' << exception.objectName.toStdString() << ": "
        << exception.reason.toStdString() << (exception.met ? "" : " (not met)") << '\n';
  }
  for (const TextFitFault& fault : faults_) {
    out << "  does not fit: " << fault.window.toStdString() << '/' << fault.control.toStdString() << " \""
        << fault.text.toStdString() << "\" needs " << fault.needed.width() << 'x' << fault.needed.height()
        << ", room " << fault.room.width() << 'x' << fault.room.height() << '\n';
  }
  return out.str();
}

}  // namespace testsupport
