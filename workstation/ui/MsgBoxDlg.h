#pragma once
// The Yes/No question that can remember its answer: with "Do not show this
// message again" checked, the answer is stored in the CNC configuration's
// list of remembered answers under the message's string id, and from then
// on the question answers itself without a window. A stored value other
// than Yes (6) or No (7) asks again. A question given as text (id 0) is
// never remembered.
//
// The answer is IDYES or IDNO. Escape and the window's close button answer
// No (the choice that changes nothing) and remember nothing.
//
// Template 180, kept in code: icon static 1137, text static 1138, check box
// 1110, buttons Yes (1) and No (7). The window is fitted to the text: the
// text static takes the text's width plus 8 (the dialog grows when it must),
// the check box is centred 16 pixels below the text, the two buttons are
// centred as a pair 16 pixels below the check box, and the dialog's height
// ends below them.
//
// While a message-box answerer is installed (mfcgui/MessageBox.h), the
// question goes to it as a Yes/No request that offers "do not show again",
// and its answer is taken as the user's.

#include "mfcgui/Dialog.h"
#include "mfcgui/MessageBox.h"

// System icons by id.
inline constexpr UINT IDI_HAND = 32513;
inline constexpr UINT IDI_QUESTION = 32514;
inline constexpr UINT IDI_EXCLAMATION = 32515;
inline constexpr UINT IDI_ASTERISK = 32516;

class CMsgBoxDlg : public CDialog {
  Q_OBJECT

 public:
  static constexpr UINT IDD = 180;
  static constexpr UINT IDC_MSGBOX_ICON = 1137;
  static constexpr UINT IDC_MSGBOX_TEXT = 1138;
  static constexpr UINT IDC_DONOTSHOW = 1110;
  static constexpr UINT IDC_NO = 7;

  // The text is the string of the message id.
  CMsgBoxDlg(QWidget* parent, UINT messageId, const CString& caption, UINT iconId);
  // The text as given; nothing is remembered.
  CMsgBoxDlg(QWidget* parent, const CString& text, const CString& caption, UINT iconId);

  int DoModal();

  bool OnInitDialog() override;
  // Yes.
  void OnOK() override;
  // Escape and the close button: No, not remembered.
  void OnCancel() override;

  UINT GetMessageId() const { return messageId_; }
  const CString& GetText() const { return text_; }

 private:
  void Answer(int answer);
  // The message-box style of the question with the icon.
  UINT Style() const;

  UINT messageId_;
  CString text_;
  CString caption_;
  UINT iconId_;
  bool remember_ = false;
};
