// The remembering Yes/No question: its template, fitting and answers.

#include "workstation/ui/MsgBoxDlg.h"

#include <QApplication>
#include <QCheckBox>

#include "engine/CNCConfig.h"
#include "mfcgui/DeviceContext.h"
#include "mfcgui/QtText.h"
#include "mfcgui/Static.h"
#include "mfcgui/StringTable.h"
#include "mfcgui/Window.h"

namespace {

// The coordinates are dialog units and only a starting layout; OnInitDialog moves and sizes the
// controls to fit the text. Yes carries the id IDOK, so it arrives in OnOK, while No has an id of
// its own and needs a command handler.
constexpr DialogItemTemplate kItems[] = {
    {"STATIC", CMsgBoxDlg::IDC_MSGBOX_ICON, "", 7, 7, 21, 20, WS_CHILD | WS_VISIBLE | SS_ICON},
    {"STATIC", CMsgBoxDlg::IDC_MSGBOX_TEXT, "", 36, 12, 150, 10, WS_CHILD | WS_VISIBLE},
    {"BUTTON", CMsgBoxDlg::IDC_DONOTSHOW, "Do not show this message again", 36, 30, 120, 10,
     WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX},
    {"BUTTON", IDOK, "Yes", 45, 48, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
    {"BUTTON", CMsgBoxDlg::IDC_NO, "No", 105, 48, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP},
};
constexpr DialogTemplate kTemplates[] = {
    {CMsgBoxDlg::IDD, "Dialog", DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, 200, 70,
     "MS Sans Serif", 8, kItems},
};
const CDialogTemplateRegistration templates(kTemplates);

constexpr int kGap = 16;

}  // namespace

CMsgBoxDlg::CMsgBoxDlg(QWidget* parent, UINT messageId, const CString& caption, UINT iconId)
    : CDialog(IDD, parent), messageId_(messageId), text_(CStringTable::Load(messageId)), caption_(caption),
      iconId_(iconId) {
  // Copies the box's state into remember_ at each click, so Answer can decide without looking the
  // control up. If the control isn't found, nothing is remembered.
  OnCommand(IDC_DONOTSHOW, [this] {
    auto* box = qobject_cast<QCheckBox*>(GetDlgItem(IDC_DONOTSHOW));
    remember_ = box != nullptr && box->isChecked();
  });
  OnCommand(IDC_NO, [this] { Answer(IDNO); });
}

// Id 0 switches off both reading and storing an answer, in DoModal and in Answer. The delegated
// constructor fills text_ from the string table first, so the given text has to replace it
// afterwards.
CMsgBoxDlg::CMsgBoxDlg(QWidget* parent, const CString& text, const CString& caption, UINT iconId)
    : CMsgBoxDlg(parent, 0u, caption, iconId) {
  text_ = text;
}

// Feeds both the scripted request and the picture in OnInitDialog, so the two agree on the icon.
// IDI_QUESTION and unknown ids take the default branch.
UINT CMsgBoxDlg::Style() const {
  switch (iconId_) {
    case IDI_HAND:
      return MB_YESNO | MB_ICONHAND;
    case IDI_EXCLAMATION:
      return MB_YESNO | MB_ICONEXCLAMATION;
    case IDI_ASTERISK:
      return MB_YESNO | MB_ICONASTERISK;
    default:
      return MB_YESNO | MB_ICONQUESTION;
  }
}

int CMsgBoxDlg::DoModal() {
  if (messageId_ != 0) {
    const int stored = CCNCConfig::GetReference().GetDoNotShowAnswer(messageId_);
    // Values other than these two fall through and the question is asked.
    if (stored == IDYES || stored == IDNO) return stored;
  }
  MessageBoxRequest request;
  request.owner = parentWidget();
  request.text = text_;
  request.caption = caption_;
  request.style = Style();
  request.offersDoNotShowAgain = true;
  if (const std::optional<MessageBoxAnswer> scripted = AnswerByScript(request)) {
    // Whatever button the script names, callers get just two results: IDCANCEL, for example,
    // becomes IDNO.
    const int answer = scripted->button == IDYES ? IDYES : IDNO;
    remember_ = scripted->doNotShowAgain;
    // This path returns without passing through Answer, so it has to store the answer itself.
    if (remember_ && messageId_ != 0) CCNCConfig::GetReference().SetDoNotShowAnswer(messageId_, answer);
    return answer;
  }
  return CDialog::DoModal();
}

bool CMsgBoxDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  setWindowTitle(ToQString(caption_));
  if (auto* icon = dynamic_cast<CStatic*>(GetDlgItem(IDC_MSGBOX_ICON))) {
    const QPixmap picture = MessageBoxIcon(Style());
    icon->SetIcon(picture);
    SizeWindow(*icon, picture.width(), picture.height());
  }
  auto* text = dynamic_cast<CStatic*>(GetDlgItem(IDC_MSGBOX_TEXT));
  QWidget* check = GetDlgItem(IDC_DONOTSHOW);
  QWidget* yes = GetDlgItem(IDOK);
  QWidget* no = GetDlgItem(IDC_NO);
  // The fitting below uses all four controls; if one is absent the template's layout stays.
  if (text == nullptr || check == nullptr || yes == nullptr || no == nullptr) return true;

  // The text static takes the text's size; the dialog grows when it must.
  CDC measure(*static_cast<QPaintDevice*>(text));
  CRect needed(0, 0, 1, 1);
  // DT_CALCRECT only measures: it sets needed to the text's extent and draws nothing.
  measure.DrawText(text_, needed, DT_CALCRECT | DT_EXPANDTABS);
  CRect textRect = GetRectInParent(*text);
  // The width follows the text in both directions, but the height never drops below the
  // template's. With left 54 and a measured width of 300, right becomes 54 + 300 + 8 = 362.
  textRect.right = textRect.left + needed.Width() + 8;
  textRect.bottom = textRect.top + std::max(textRect.Height(), needed.Height());
  MoveWindow(*text, textRect);
  int clientWidth = GetDialogClientRect().Width();
  // Keeps 8 pixels free to the right of the text and never narrows the dialog: right 362 in a
  // client width of 300 gives 370.
  if (textRect.right + 8 > clientWidth) clientWidth += textRect.right + 8 - clientWidth;

  // The check box, then the buttons as a pair, centred below the text.
  CRect checkRect = GetRectInParent(*check);
  checkRect.right = checkRect.left + std::max(checkRect.Width(), check->sizeHint().width());
  checkRect.MoveToXY((clientWidth - checkRect.Width()) / 2, textRect.bottom + kGap);
  MoveWindow(*check, checkRect);
  CRect yesRect = GetRectInParent(*yes);
  CRect noRect = GetRectInParent(*no);
  // The gap between the buttons comes from their template positions, so it must be read before
  // either moves. With a client width of 400, buttons 75 wide and a gap of 15, the pair takes 165
  // and starts at (400 - 165) / 2 = 117.
  const int spacing = noRect.left - yesRect.right;
  const int pairLeft = (clientWidth - (yesRect.Width() + spacing + noRect.Width())) / 2;
  yesRect.MoveToXY(pairLeft, checkRect.bottom + kGap);
  // Relies on yesRect having been moved already: in that example No starts at 117 + 75 + 15 = 207.
  noRect.MoveToXY(yesRect.right + spacing, checkRect.bottom + kGap);
  MoveWindow(*yes, yesRect);
  MoveWindow(*no, noRect);
  setFixedSize(clientWidth, noRect.bottom + kGap / 2);

  text->SetWindowText(text_);
  return true;
}

// Both buttons end here, so the answer is stored before the dialog closes.
void CMsgBoxDlg::Answer(int answer) {
  if (remember_ && messageId_ != 0) CCNCConfig::GetReference().SetDoNotShowAnswer(messageId_, answer);
  EndDialog(answer);
}

void CMsgBoxDlg::OnOK() { Answer(IDYES); }

// Ends the dialog directly instead of through Answer, so even a checked box stores nothing.
void CMsgBoxDlg::OnCancel() { EndDialog(IDNO); }
