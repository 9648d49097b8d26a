#pragma once
// The system's message box over QMessageBox: a text, a caption and a style
// made of a button set and an icon, as the platform numbered them; the
// answer is the id of the button pressed.
//
//   buttons: MB_OK (answers IDOK), MB_OKCANCEL (IDOK, IDCANCEL),
//            MB_YESNO (IDYES, IDNO), MB_YESNOCANCEL (IDYES, IDNO, IDCANCEL)
//   icons:   MB_ICONHAND 16 (error), MB_ICONQUESTION 32,
//            MB_ICONEXCLAMATION 48 (warning), MB_ICONASTERISK 64 (information)
// So style 16 is an error with OK, 36 a Yes/No question, 64 information.
// Escape answers Cancel where there is one, else No, else OK.
//
// Answering by script: while an answerer is installed, every message box,
// and every dialog of the system that stands in for one (a question whose
// answer may be remembered), hands its request to the answerer instead of
// showing a window, and the answerer's answer is the result. Tests install
// one (testsupport/MessageBoxScript.h records and answers from a script).

#include <QPixmap>
#include <QWidget>
#include <functional>
#include <optional>

#include "mfc/MfcTypes.h"
#include "mfcgui/Gdi.h"
#include "mfcgui/WindowStyles.h"

inline constexpr UINT MB_OK = 0x0;
inline constexpr UINT MB_OKCANCEL = 0x1;
inline constexpr UINT MB_YESNOCANCEL = 0x3;
inline constexpr UINT MB_YESNO = 0x4;
inline constexpr UINT MB_TYPEMASK = 0xF;
inline constexpr UINT MB_ICONHAND = 0x10;
inline constexpr UINT MB_ICONQUESTION = 0x20;
inline constexpr UINT MB_ICONEXCLAMATION = 0x30;
inline constexpr UINT MB_ICONASTERISK = 0x40;
inline constexpr UINT MB_ICONMASK = 0xF0;
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;

// Answers besides IDOK and IDCANCEL.
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

struct MessageBoxRequest {
  QWidget* owner = nullptr;
  CString text;
  CString caption;
  UINT style = MB_OK;
  // A question whose answer the user may ask to be remembered ("Do not show
  // this message again").
  bool offersDoNotShowAgain = false;
};

struct MessageBoxAnswer {
  int button = 0;
  // Only for a question that offers it.
  bool doNotShowAgain = false;
};

using MessageBoxAnswerer = std::function<MessageBoxAnswer(const MessageBoxRequest&)>;

// Installs an answerer (empty: the windows again) for as long as it lives.
class CScopedMessageBoxAnswerer {
 public:
  explicit CScopedMessageBoxAnswerer(MessageBoxAnswerer answerer);
  ~CScopedMessageBoxAnswerer();
  CScopedMessageBoxAnswerer(const CScopedMessageBoxAnswerer&) = delete;
  CScopedMessageBoxAnswerer& operator=(const CScopedMessageBoxAnswerer&) = delete;

 private:
  MessageBoxAnswerer previous_;
};

// The installed answerer's answer; nullopt when none is installed (the
// caller shows its window).
std::optional<MessageBoxAnswer> AnswerByScript(const MessageBoxRequest& request);

// The icon a message box of the style shows (null for a style without one).
QPixmap MessageBoxIcon(UINT style);

// Shows the message box (owned by the owner, or by the main window when
// null) and answers the button pressed.
int MessageBox(QWidget* owner, const CString& text, const CString& caption, UINT style);
