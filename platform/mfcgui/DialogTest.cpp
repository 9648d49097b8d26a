/*
 * Tests dialogs, command updates, tool bars and dialog bars through real Qt widgets. The
 * templates, tool bars and strings in the tables below are registered by constants at namespace
 * scope, so each test finds them by number without any setup of its own. Small command targets
 * record or count what reaches them, and the tests compare that with the clicks, keys and calls
 * they made. Dialogs are created hidden, so a test that sends mouse or key events shows its dialog
 * first.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <vector>

#include "mfcgui/CmdTarget.h"
#include "mfcgui/ControlBars.h"
#include "mfcgui/Dialog.h"
#include "mfcgui/DialogTemplate.h"
#include "mfcgui/DialogUnits.h"
#include "mfcgui/QtGeometry.h"
#include "mfcgui/Static.h"
#include "mfcgui/StringTable.h"
#include "mfcgui/Window.h"
#include "testsupport/WidgetImages.h"

namespace {

constexpr UINT kTestDialog = 64000;
constexpr UINT kHiddenEdit = 64010;
constexpr UINT kApplyButton = 700;
constexpr UINT kCheckBox = 701;
constexpr UINT kToolBar = 920;  // its bitmap is a test resource: red, green and blue buttons
// This bar has a template but no bitmap, so loading it must fail at the second step and not at the
// lookup.
constexpr UINT kNoBitmapToolBar = 921;

// Two rows differ on purpose: kHiddenEdit lacks WS_VISIBLE, and IDOK is the one default button.
// The same table also fills the dialog bar in the ControlBars test.
constexpr DialogItemTemplate kItems[] = {
    {"STATIC", 1005, "Prompt", 7, 7, 100, 10, WS_CHILD | WS_VISIBLE | SS_CENTER},
    {"EDIT", 1006, "12.5", 7, 20, 100, 14, WS_CHILD | WS_VISIBLE},
    {"EDIT", kHiddenEdit, "", 7, 40, 100, 14, WS_CHILD},
    {"msctls_trackbar32", 3000, "", 7, 60, 100, 15, WS_CHILD | WS_VISIBLE | TBS_NOTICKS},
    {"BUTTON", IDOK, "Accept", 120, 7, 50, 14, WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON},
    {"BUTTON", IDCANCEL, "Cancel", 120, 24, 50, 14, WS_CHILD | WS_VISIBLE},
    {"BUTTON", kApplyButton, "Apply", 120, 41, 50, 14, WS_CHILD | WS_VISIBLE},
    {"BUTTON", kCheckBox, "Remember", 120, 58, 55, 10, WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX},
    {"msctls_progress32", 1043, "", 120, 70, 55, 8, WS_CHILD | WS_VISIBLE},
};
constexpr UINT kChoicesDialog = 64001;
// No row is a default push button, which the Enter check at the end of the choices test depends
// on.
constexpr DialogItemTemplate kChoices[] = {
    {"STATIC", 1100, "#10", 7, 7, 20, 20, WS_CHILD | WS_VISIBLE | SS_ICON},
    {"BUTTON", 1101, "Use it", 30, 7, 60, 10, WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX},
    {"BUTTON", 1102, "Name", 30, 20, 60, 10, WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON},
    {"BUTTON", 1103, "Kind", 100, 7, 70, 30, WS_CHILD | WS_VISIBLE | BS_GROUPBOX},
    {"EDIT", 1104, "", 7, 40, 100, 14, WS_CHILD | WS_VISIBLE | ES_PASSWORD},
    {"LISTBOX", 1105, "", 7, 60, 100, 40, WS_CHILD | WS_VISIBLE},
};
// Neither style has WS_VISIBLE, so Create leaves both dialogs hidden, and neither has a sizing
// border, so their size is fixed.
constexpr DialogTemplate kTemplates[] = {
    {kTestDialog, "Test Dialog", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 180, 80, "MS Sans Serif", 8, kItems},
    {kChoicesDialog, "Choices", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 180, 110, "MS Sans Serif", 8,
     kChoices},
};
const CDialogTemplateRegistration templates(kTemplates);

// 0 stands for a separator. It counts as an index in the bar but takes no image from the strip, so
// 802 has index 2 and image 1.
constexpr UINT kButtons[] = {801, 0, 802, 803};
constexpr ToolBarTemplate kToolBars[] = {{kToolBar, 16, 15, kButtons}, {kNoBitmapToolBar, 16, 15, kButtons}};
const CToolBarTemplateRegistration toolBars(kToolBars);

// The part after the line end is the tool tip: 801 shows "Open". A string without a line end, as
// for 802, is shown whole. 803 has no string.
constexpr StringTableEntry kStrings[] = {{801, "Open the file\nOpen"}, {802, "Save"}};
const CStringTableRegistration strings(kStrings);

// A dialog that records what reached it.
class RecordingDialog : public CDialog {
 public:
  using CDialog::OnCommand;
  // The handlers are in place before the template is built, as commands are found by id and need
  // no control yet. The using declaration above lets a test add handlers of its own.
  explicit RecordingDialog(UINT templateId = kTestDialog) : CDialog(templateId) {
    OnCommand(kApplyButton, [this] { events.push_back("apply"); });
    OnCommand(kCheckBox, [this] { events.push_back("check"); });
  }
  void OnOK() override {
    events.push_back("ok");
    CDialog::OnOK();
  }
  void OnCancel() override {
    events.push_back("cancel");
    // By default a cancel is recorded but does not end the dialog, so one test can send several
    // cancels in a row to the same open dialog.
    if (endOnCancel) CDialog::OnCancel();
  }
  bool OnInitDialog() override {
    events.push_back("init");
    // This ends the dialog from within its own initialisation, before DoModal has begun to wait.
    if (endAtOnce) EndDialog(42);
    return true;
  }
  std::vector<std::string> events;
  bool endOnCancel = false;
  bool endAtOnce = false;
};

TEST(DialogTemplate, BuildsTheControlsInDialogUnitsOfTheTemplatesFont) {
  RecordingDialog dialog;
  ASSERT_TRUE(dialog.Create(kTestDialog));
  // Create has run OnInitDialog once, and building the controls has sent no command.
  EXPECT_EQ(dialog.events, std::vector<std::string>{"init"});
  EXPECT_FALSE(dialog.isVisible());  // the template is not visible
  EXPECT_FALSE(dialog.Create(kTestDialog));  // made once
  const CDialogUnits units(DialogFont());
  EXPECT_EQ(dialog.GetDialogClientRect(), CRect(0, 0, units.ToPixelsX(180), units.ToPixelsY(80)));
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());  // no sizing border
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Test Dialog"));
  EXPECT_EQ(dialog.font(), DialogFont());

  auto* prompt = dynamic_cast<CStatic*>(dialog.GetDlgItem(1005));
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(prompt->GetWindowText(), "Prompt");
  EXPECT_EQ(prompt->GetStyle() & SS_TYPEMASK, SS_CENTER);
  // The expected rectangle is given by edges: 7 + 100 = 107 and 7 + 10 = 17, each converted by
  // itself as BuildDialogItems does.
  EXPECT_EQ(GetRectInParent(*prompt), units.ToPixels(CRect(7, 7, 107, 17)));
  auto* edit = qobject_cast<QLineEdit*>(dialog.GetDlgItem(1006));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text(), QStringLiteral("12.5"));
  // isHidden tells whether the control itself was hidden. isVisible would be false for each
  // control here, because the dialog is not shown.
  EXPECT_TRUE(dialog.GetDlgItem(kHiddenEdit)->isHidden());
  auto* slider = qobject_cast<QSlider*>(dialog.GetDlgItem(3000));
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->tickPosition(), QSlider::NoTicks);
  auto* accept = qobject_cast<QPushButton*>(dialog.GetDlgItem(IDOK));
  ASSERT_NE(accept, nullptr);
  EXPECT_TRUE(accept->isDefault());
  auto* check = qobject_cast<QCheckBox*>(dialog.GetDlgItem(kCheckBox));
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(check->text(), QStringLiteral("Remember"));
  EXPECT_FALSE(check->isChecked());
  auto* progress = qobject_cast<QProgressBar*>(dialog.GetDlgItem(1043));
  ASSERT_NE(progress, nullptr);
  EXPECT_FALSE(progress->isTextVisible());
  EXPECT_EQ(dialog.GetDlgItem(4711), nullptr);

  // No template has number 1, so both ways of making the dialog fail, and OnInitDialog is not run
  // by either.
  RecordingDialog unknown(1);
  EXPECT_FALSE(unknown.Create(1));
  EXPECT_EQ(unknown.DoModal(), -1);
  EXPECT_TRUE(unknown.events.empty());
}

TEST(DialogTemplate, ChoicesListsPasswordsAndIcons) {
  RecordingDialog dialog(kChoicesDialog);
  std::vector<UINT> clicked;
  dialog.OnCommand(1101, [&] { clicked.push_back(1101); });
  dialog.OnCommand(1102, [&] { clicked.push_back(1102); });
  ASSERT_TRUE(dialog.Create(kChoicesDialog));
  // Create left the dialog hidden; it must be on the screen before the mouse and key events below
  // are sent.
  testsupport::ShowAndExpose(dialog);

  auto* icon = dynamic_cast<CStatic*>(dialog.GetDlgItem(1100));
  ASSERT_NE(icon, nullptr);
  EXPECT_FALSE(icon->GetIcon().isNull());
  // "#10" names the icon and must not show up as a caption.
  EXPECT_TRUE(icon->GetWindowText().empty());
  auto* box = qobject_cast<QCheckBox*>(dialog.GetDlgItem(1101));
  auto* radio = qobject_cast<QRadioButton*>(dialog.GetDlgItem(1102));
  ASSERT_NE(box, nullptr);
  ASSERT_NE(radio, nullptr);
  EXPECT_EQ(box->text(), QStringLiteral("Use it"));
  ASSERT_NE(qobject_cast<QGroupBox*>(dialog.GetDlgItem(1103)), nullptr);
  ASSERT_NE(qobject_cast<QListWidget*>(dialog.GetDlgItem(1105)), nullptr);
  auto* password = qobject_cast<QLineEdit*>(dialog.GetDlgItem(1104));
  ASSERT_NE(password, nullptr);
  EXPECT_EQ(password->echoMode(), QLineEdit::Password);

  // Check boxes and radio buttons change their own state and also send their id as a command, so
  // both effects are checked.
  QTest::mouseClick(box, Qt::LeftButton);
  QTest::mouseClick(radio, Qt::LeftButton);
  EXPECT_TRUE(box->isChecked());
  EXPECT_TRUE(radio->isChecked());
  EXPECT_EQ(clicked, (std::vector<UINT>{1101, 1102}));

  // Without a default button Enter is OK.
  dialog.events.clear();
  // A line edit does not keep Return for itself; the key goes on to the dialog, which has no
  // default button to press.
  QTest::keyClick(password, Qt::Key_Return);
  EXPECT_EQ(dialog.events, std::vector<std::string>{"ok"});
}

TEST(Dialog, ButtonsKeysAndTheCloseButtonReachOkCancelAndCommands) {
  RecordingDialog dialog;
  ASSERT_TRUE(dialog.Create(kTestDialog));
  testsupport::ShowAndExpose(dialog);
  dialog.events.clear();

  QTest::mouseClick(dialog.GetDlgItem(kApplyButton), Qt::LeftButton);
  QTest::mouseClick(dialog.GetDlgItem(kCheckBox), Qt::LeftButton);
  EXPECT_TRUE(qobject_cast<QCheckBox*>(dialog.GetDlgItem(kCheckBox))->isChecked());
  // Escape and close() both go through reject to OnCancel, and each must give exactly one
  // "cancel". As the dialog is still visible after OnCancel, Qt ignores the close.
  QTest::keyClick(&dialog, Qt::Key_Escape);
  dialog.close();
  EXPECT_EQ(dialog.events, (std::vector<std::string>{"apply", "check", "cancel", "cancel"}));
  EXPECT_TRUE(dialog.isVisible());  // a Cancel that does not end leaves it open

  // The focus is in an edit, not on the button, so Return has to find the default button "Accept",
  // whose id IDOK leads to OnOK.
  dialog.GetDlgItem(1006)->setFocus();
  QTest::keyClick(dialog.GetDlgItem(1006), Qt::Key_Return);  // the default button
  EXPECT_EQ(dialog.events.back(), "ok");
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), static_cast<int>(IDOK));

  // From here OnCancel calls the base class and ends the dialog. The hidden dialog is shown again
  // with show(), as Create would refuse a second time.
  dialog.endOnCancel = true;
  dialog.show();
  QTest::mouseClick(dialog.GetDlgItem(IDCANCEL), Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), static_cast<int>(IDCANCEL));
}

TEST(Dialog, AModalDialogItsInitialisationEndsReturnsAtOnce) {
  RecordingDialog dialog;
  // EndDialog(42) is called before the modal wait starts, so DoModal has to notice it and return
  // 42. Nothing else in this test would end the dialog.
  dialog.endAtOnce = true;
  EXPECT_EQ(dialog.DoModal(), 42);
  EXPECT_FALSE(dialog.isVisible());
}

// A command target with handlers for 1 and 2 and an update handler for 2.
class Target : public CCmdTarget {
 public:
  Target() {
    OnCommand(1, [this] { ++ran; });
    OnCommand(2, [] {});
    // The handler sets only the check mark, so whatever happens to the enabled state of item 2
    // does not come from here.
    OnUpdateCommandUI(2, [](CCmdUI* item) { item->SetCheck(1); });
  }
  int ran = 0;
};

TEST(CmdUI, UpdatesByHandlerOrDisablesWithoutOne) {
  Target target;
  struct Case {
    UINT id;  // 1: a handler only; 2: an update handler; 3: neither
    bool disableIfNoHandler;
    bool enabledBefore;
    bool enabledAfter;
    bool checked;
  };
  // Item 1 starts disabled and is enabled because a command handler exists. Item 2 is left to its
  // update handler, so it stays disabled and becomes checked. Item 3 has no handler: it is
  // disabled when the flag asks for that and left alone otherwise.
  for (const Case& c : {Case{1, true, false, true, false}, Case{2, true, false, false, true},
                        Case{3, true, true, false, false}, Case{3, false, true, true, false}}) {
    QAction action(QStringLiteral("item"));
    SetCommandId(action, c.id);
    action.setEnabled(c.enabledBefore);
    CCmdUI item;
    item.m_nID = GetCommandId(action);
    item.m_pAction = &action;
    // DoUpdate answers true only for item 2, where an update handler ran; enabling item 1 by its
    // command handler still answers false.
    EXPECT_EQ(item.DoUpdate(&target, c.disableIfNoHandler), c.id == 2) << c.id;
    EXPECT_EQ(action.isEnabled(), c.enabledAfter) << c.id << " " << c.disableIfNoHandler;
    EXPECT_EQ(action.isChecked(), c.checked) << c.id;
  }
  EXPECT_TRUE(target.ExecuteCommand(1));
  EXPECT_FALSE(target.ExecuteCommand(3));
  EXPECT_EQ(target.ran, 1);
}

// A window that is a command target, for the bars' commands.
class CommandWindow : public QWidget, public CCmdTarget {
 public:
  // 802 and 803 have no handler here on purpose, so that the tool bar test sees their buttons
  // disabled.
  CommandWindow() {
    OnCommand(801, [this] { ++opened; });
    OnCommand(kApplyButton, [this] { ++applied; });
  }
  int opened = 0;
  int applied = 0;
};

TEST(ToolBar, LoadsButtonsFromTheTemplateAndSendsTheirCommands) {
  CommandWindow window;
  CToolBar toolBar;
  EXPECT_FALSE(toolBar.Create(nullptr));
  ASSERT_TRUE(toolBar.Create(&window));
  EXPECT_EQ(GetControlId(toolBar), AFX_IDW_TOOLBAR);
  EXPECT_EQ(toolBar.GetBarStyle(), CBRS_TOP);
  EXPECT_FALSE(toolBar.LoadToolBar(999));               // no template
  EXPECT_FALSE(toolBar.LoadToolBar(kNoBitmapToolBar));  // no bitmap
  // Both failed loads must leave the bar empty, without buttons from a half-loaded template.
  EXPECT_EQ(toolBar.GetCount(), 0);
  ASSERT_TRUE(toolBar.LoadToolBar(kToolBar));
  // Three buttons and the separator make four entries.
  ASSERT_EQ(toolBar.GetCount(), 4);
  EXPECT_TRUE(toolBar.GetButton(1)->isSeparator());
  EXPECT_EQ(toolBar.CommandToIndex(802), 2);
  EXPECT_EQ(toolBar.CommandToIndex(999), -1);
  EXPECT_EQ(toolBar.GetButton(0)->toolTip(), QStringLiteral("Open"));
  EXPECT_EQ(toolBar.GetButton(2)->toolTip(), QStringLiteral("Save"));
  // The second button shows the second image of the strip (green).
  const QImage green = toolBar.GetButton(2)->icon().pixmap(16, 15).toImage();
  // Pixel (8, 7) lies in the middle of the 16 by 15 image, away from its edges.
  EXPECT_EQ(green.pixelColor(8, 7), QColor(0, 255, 0));

  toolBar.GetButton(0)->trigger();
  EXPECT_EQ(window.opened, 1);
  // True asks for buttons without a handler to be disabled: 801 has one in the window, 802 and 803
  // have none.
  toolBar.OnUpdateCmdUI(&window, true);
  EXPECT_TRUE(toolBar.GetButton(0)->isEnabled());
  EXPECT_FALSE(toolBar.GetButton(2)->isEnabled());
  EXPECT_FALSE(toolBar.GetButton(3)->isEnabled());
}

TEST(ControlBars, TopAndBottomBarsTakeTheirHeightAcrossTheWidth) {
  CommandWindow window;
  window.resize(300, 200);
  CToolBar top;
  ASSERT_TRUE(top.Create(&window, WS_CHILD | WS_VISIBLE | CBRS_TOP));
  ASSERT_TRUE(top.LoadToolBar(kToolBar));
  CDialogBar bottom;
  ASSERT_TRUE(bottom.Create(&window, kTestDialog, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_DIALOGBAR));
  // An unregistered template number makes Create fail for a dialog bar as it does for a dialog.
  EXPECT_FALSE(CDialogBar().Create(&window, 1, CBRS_BOTTOM, AFX_IDW_DIALOGBAR));
  const int topHeight = top.CalcFixedLayout().cy;
  const int bottomHeight = bottom.CalcFixedLayout().cy;
  ASSERT_GT(topHeight, 0);
  const CRect before = GetRectInParent(top);
  // With true the free rectangle is only worked out. Were the bars 26 and 60 pixels high, it would
  // be (0, 26, 300, 140) in the 300 by 200 window.
  const CRect free = RepositionBars(window, AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, true);
  EXPECT_EQ(free, CRect(0, topHeight, 300, 200 - bottomHeight));
  EXPECT_EQ(GetRectInParent(top), before);  // a query moves nothing
  // The call that really moves the bars must answer the same rectangle as the query before it.
  EXPECT_EQ(RepositionBars(window, AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, false), free);
  EXPECT_EQ(GetRectInParent(top), CRect(0, 0, 300, topHeight));
  EXPECT_EQ(GetRectInParent(bottom), CRect(0, 200 - bottomHeight, 300, 200));
  // Bars outside the range stay where they are.
  EXPECT_EQ(RepositionBars(window, AFX_IDW_DIALOGBAR, AFX_IDW_DIALOGBAR, true), CRect(0, 0, 300, 200 - bottomHeight));

  // A dialog bar's buttons send their ids as commands to the window.
  qobject_cast<QPushButton*>(FindControl(bottom, kApplyButton))->click();
  // The click went from the bar's button to the parent window, whose handler for kApplyButton ran
  // once.
  EXPECT_EQ(window.applied, 1);
}

}  // namespace
