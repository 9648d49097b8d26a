#pragma once
// Whether the texts of a window's controls fit them: every label, static,
// push button, check box, radio button, group box title, combo box item and
// tab is measured with QFontMetrics in the control's own font and compared
// with the room the control gives its text, as the style lays the control
// out (a button's contents, a combo box's edit field, a tab's text area),
// cut to the part of the control its parents leave visible. A text that
// breaks between words must fit the room's height once broken.
//
// Controls that paint their own text tell the check what they show through
// a reader added for them. A control of a window can be excepted by its
// object name, with the reason, when something outside the window fixes its
// size; an excepted control that is not met is a fault, so the list cannot
// outlive what it excuses.

#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "mfcgui/Gdi.h"

namespace testsupport {

// A text a control shows and the room it shows it in, in the control's
// coordinates.
struct ShownText {
  QString text;
  QFont font;
  QRect room;
  // Laid out as the platform's DrawText lays it out with this format (the
  // system's statics); otherwise as Qt draws a control's text.
  std::optional<UINT> drawFormat;
  bool breaksWords = false;  // Qt: lines break between words
  bool mnemonics = false;    // Qt: '&' marks a mnemonic, "&&" shows one '&'
  bool runsDown = false;     // turned a quarter: the text runs along the room's height
};

// What a control of a kind the check does not know shows; nullopt when the
// widget is not such a control (the general rules then apply).
using ShownTextReader = std::function<std::optional<std::vector<ShownText>>(const QWidget&)>;

struct TextFitFault {
  QString window;
  QString control;  // object name (the control id) and class
  QString text;
  QSize needed;
  QSize room;
};

class CTextFitCheck {
 public:
  void AddReader(ShownTextReader reader) { readers_.push_back(std::move(reader)); }
  // The control of that object name (a control without one: of that class)
  // in the window named so is not checked.
  void AddException(const QString& window, const QString& objectName, const QString& reason);

  // Checks the widget (a window, or a part of one: a pane, a page) and every
  // control below it that shows; what a control's parents up to its window
  // cut off is no room. The name is the one faults and exceptions go by.
  void Check(const QWidget& window, const QString& name);

  int Windows() const { return windows_; }
  int Controls() const { return controls_; }
  int Texts() const { return texts_; }
  // The texts that do not fit, and the exceptions never met.
  const std::vector<TextFitFault>& Faults() const { return faults_; }
  std::vector<QString> UnusedExceptions() const;
  // What was checked, the exceptions with their reasons and every fault.
  std::string Report() const;

 private:
  struct Exception {
    QString window;
    QString objectName;
    QString reason;
    bool met = false;
  };

  void CheckControl(const QString& name, const QWidget& control);
  std::vector<ShownText> Read(const QWidget& control) const;

  std::vector<ShownTextReader> readers_;
  std::vector<Exception> exceptions_;
  std::vector<TextFitFault> faults_;
  int windows_ = 0;
  int controls_ = 0;
  int texts_ = 0;
};

// The size a text needs in its font on the control's device: one line, or
// broken between words to the room's width (wider when a word is wider).
QSize NeededTextSize(const QWidget& control, const ShownText& shown);

}  // namespace testsupport
