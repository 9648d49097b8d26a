// The About box, Verify Application, the password prompt and the network
// settings, against the remote client's test data service.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <filesystem>
#include <QListWidget>
#include <QTest>
#include <memory>
#include <vector>

#include "configdb/ApplicationSettings.h"
#include "engine/CNCConfig.h"
#include "mfcgui/QtText.h"
#include "netclient/ServiceTestSupport.h"
#include "testsupport/MessageBoxScript.h"
#include "testsupport/WidgetImages.h"
#include "workstation/shell/AboutDlg.h"
#include "workstation/shell/TessaranApp.h"
#include "workstation/shell/NetworkDialogs.h"
#include "workstation/shell/SerialTaskDlg.h"
#include "workstation/shell/ShellResources.h"
#include "workstation/windowservices/DialogControls.h"

namespace {

using namespace shell;

// Drives the shell's dialogs through their real controls with clicks, keys and text, then checks
// the stored settings, the dialog results and the message boxes. Most dialogs are made with Create
// and stay under the test's direct control; the restart test runs a modal box and has to act on it
// from a timer callback. Settings and configuration are process-wide objects, so the tests first
// store the values they depend on, and SetUp renews the administrator logon and clears the
// logged-on state. The failure cases stop the base fixture's data service before they connect.
class DialogsTest : public corvane_test::ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    CApplicationSettings& settings = CApplicationSettings::GetReference();
    settings.SetAdminLogon(settings.EncodeString("Opal-7"));
    settings.SetAdminLoggedOn(false);
  }
  // Lets the dialog's timers run until the condition holds (or 20 s pass).
  template <class Condition>
  static bool RunUntil(Condition done) {
    // At most 2000 rounds of 10 ms. The events must be processed here because the dialog's timers
    // fire only in the event loop; the condition is read once more at the end, so success in the
    // last round still counts.
    for (int i = 0; i < 2000 && !done(); ++i) testsupport::RunEventsFor(10);
    return done();
  }
};

// Double-clicks on a child of the dialog (the event reaches the dialog).
void DoubleClick(QWidget& where, Qt::MouseButton button) {
  QTest::mouseDClick(&where, button, Qt::NoModifier, QPoint(5, 3));
}

TEST_F(DialogsTest, TheAboutGestureIsFourRightDoubleClicksOnTheVersionThenALeftOne) {
  // One too few, the exact count, and one too many: the gesture must match exactly, not merely
  // reach four.
  for (const int rightClicks : {3, 4, 5}) {
    CAboutDlg about(nullptr);
    ASSERT_TRUE(about.Create(IDD_ABOUTBOX));
    testsupport::ShowAndExpose(about);
    QWidget* version = about.GetDlgItem(IDC_VERSION);
    ASSERT_NE(version, nullptr);
    for (int i = 0; i < rightClicks; ++i) DoubleClick(*version, Qt::RightButton);
    DoubleClick(about, Qt::LeftButton);
    // Readable even after the box has closed, because closing hides the dialog and the object
    // lives to the end of the loop body.
    EXPECT_EQ(about.GetRightDoubleClicks(), rightClicks);
    if (rightClicks == 4) {
      EXPECT_FALSE(about.isVisible());
      EXPECT_EQ(about.result(), static_cast<int>(IDOK));
    } else {
      EXPECT_TRUE(about.isVisible()) << rightClicks;
    }
  }

  // Enter ends the box with Cancel, whatever the gesture did.
  CAboutDlg about(nullptr);
  ASSERT_TRUE(about.Create(IDD_ABOUTBOX));
  testsupport::ShowAndExpose(about);
  // Arms the gesture fully, so that Enter would be the moment to end with OK if it were treated
  // like the left double-click.
  for (int i = 0; i < 4; ++i) DoubleClick(*about.GetDlgItem(IDC_VERSION), Qt::RightButton);
  QTest::keyClick(&about, Qt::Key_Return);
  EXPECT_FALSE(about.isVisible());
  EXPECT_EQ(about.result(), static_cast<int>(IDCANCEL));
}

TEST_F(DialogsTest, TheAboutBoxNamesTheFoldersAndForgetsTheRememberedAnswers) {
  CCNCConfig& config = CCNCConfig::GetReference();
  // Stored without a closing backslash; the text expected below has one, so the folder is
  // completed on the way.
  config.SetBMFolder("e:\\maps");
  // Asserted, so that the missing answer after the click can only come from the button.
  ASSERT_TRUE(config.SetDoNotShowAnswer(233, 6));
  CAboutDlg about(nullptr);
  ASSERT_TRUE(about.Create(IDD_ABOUTBOX));
  testsupport::ShowAndExpose(about);
  EXPECT_EQ(GetText(about, IDC_INFORMATION), "Boundary Maps:  e:\\maps\\\r\nConfiguration:  " +
                                                   CApplicationSettings::GetReference().GetConfigDirectory());
  EXPECT_EQ(GetText(about, IDC_VERSION), "Velku CNC Milling Version v.12.9.7");
  testsupport::SaveGrab(about, QStringLiteral("shell_about_box"));
  QTest::mouseClick(about.GetDlgItem(IDC_CLEAR_DO_NOT_SHOW), Qt::LeftButton);
  EXPECT_EQ(config.GetDoNotShowAnswer(233), CCNCConfig::kNoRememberedAnswer);
  EXPECT_TRUE(about.isVisible());
}

TEST_F(DialogsTest, OnlyTheAdministratorLogonPassesThePrompt) {
  CApplicationSettings& settings = CApplicationSettings::GetReference();
  CPasswordDlg prompt(nullptr);
  ASSERT_TRUE(prompt.Create(IDD_PASSWORD));
  testsupport::ShowAndExpose(prompt);
  auto* edit = qobject_cast<QLineEdit*>(prompt.GetDlgItem(IDC_PASSWORD));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
  // Wrong case, a trailing blank and no text at all: the comparison is exact and trims nothing.
  for (const char* wrong : {"opal-7", "Opal-7 ", ""}) {
    edit->setText(wrong);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(prompt.isVisible()) << wrong;
    EXPECT_FALSE(settings.IsAdminLoggedOn());
  }
  edit->setText("Opal-7");
  QTest::mouseClick(prompt.GetDlgItem(IDOK), Qt::LeftButton);
  EXPECT_FALSE(prompt.isVisible());
  EXPECT_EQ(prompt.result(), static_cast<int>(IDOK));
  EXPECT_TRUE(settings.IsAdminLoggedOn());

  // Without a stored logon nothing passes, not even an empty text.
  settings.SetAdminLogon("");
  settings.SetAdminLoggedOn(false);
  CPasswordDlg empty(nullptr);
  ASSERT_TRUE(empty.Create(IDD_PASSWORD));
  // Calls the handler directly, since this prompt is never shown and has no key events to receive.
  empty.OnOK();
  EXPECT_FALSE(settings.IsAdminLoggedOn());
}

TEST_F(DialogsTest, ApplyIsEnabledWhileTheFieldsDifferAndEnterAppliesWithoutClosing) {
  CApplicationSettings& settings = CApplicationSettings::GetReference();
  // Has to come before Create, because the dialog's fields are expected to show these values from
  // the start.
  PointSettingsAt("10.1.2.3", 80);
  CConfigDlg dialog(nullptr);
  ASSERT_TRUE(dialog.Create(IDD_NETWORK_SETTINGS));
  testsupport::ShowAndExpose(dialog);
  QWidget* apply = dialog.GetDlgItem(IDC_APPLY);
  auto* address = qobject_cast<QLineEdit*>(dialog.GetDlgItem(IDC_SERVER_ADDRESS));
  auto* port = qobject_cast<QLineEdit*>(dialog.GetDlgItem(IDC_SERVER_PORT));
  ASSERT_NE(address, nullptr);
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(address->text(), QStringLiteral("10.1.2.3"));
  EXPECT_EQ(port->text(), QStringLiteral("80"));
  EXPECT_FALSE(apply->isEnabled());
  EXPECT_NE(GetText(dialog, IDC_INFORMATION).find("Winsock 2.2 Requested (2.2 supported)\n"), CString::npos);
  testsupport::SaveGrab(dialog, QStringLiteral("shell_network_settings"));

  struct Case {
    const char* address;
    const char* port;
    bool enabled;
  };
  // Ports compare as numbers, not as text: "00080" equals the stored 80 and leaves Apply disabled,
  // while 81 enables it. The last case returns to the stored values and shows that the button goes
  // off again.
  for (const Case& c : {Case{"10.1.2.3", "00080", false}, Case{"10.1.2.4", "80", true}, Case{"10.1.2.3", "81", true},
                        Case{"10.1.2.3", "80", false}}) {
    address->setText(c.address);
    port->setText(c.port);
    EXPECT_EQ(apply->isEnabled(), c.enabled) << c.address << ":" << c.port;
  }

  // Enter applies: the settings are stored, written and read back; the dialog stays.
  address->setText("127.0.0.1");
  port->setText(QString::number(Service().Port()));
  EXPECT_TRUE(apply->isEnabled());
  QTest::keyClick(port, Qt::Key_Return);
  EXPECT_TRUE(dialog.isVisible());
  // Disabled again because the stored values have caught up with the fields.
  EXPECT_FALSE(apply->isEnabled());
  EXPECT_EQ(settings.RetrieveServerAddress(), "127.0.0.1");
  EXPECT_EQ(settings.RetrieveServerPortNum(), Service().Port());

  // Ping reaches the service at the stored address.
  QTest::mouseClick(dialog.GetDlgItem(IDC_PING_DB), Qt::LeftButton);
  EXPECT_EQ(GetText(dialog, IDC_PING_RESULT), "Data service ready");
  const corvane_test::Bytes request = Service().LastRequest();
  ASSERT_GE(request.size(), 6u);
  // Joins bytes 4 and 5 with the low byte first, so 240 arrives as 240 followed by 0. The size
  // check above keeps both reads inside the request.
  EXPECT_EQ(request[4] | (request[5] << 8), 240);

  // With the service down, Ping shows the connection error.
  settings.SetIPURL("");
  settings.SetIPWebsite("");
  Service().Stop();
  QTest::mouseClick(dialog.GetDlgItem(IDC_PING_DB), Qt::LeftButton);
  EXPECT_EQ(GetText(dialog, IDC_PING_RESULT), "Error connecting to Server");

  // Closing with fields not applied asks; No keeps the dialog open.
  testsupport::MessageBoxScript messages({IDNO, IDYES});
  // Differs from the applied port, which makes the dialog unsaved again and so brings up the
  // question.
  port->setText("9");
  dialog.reject();
  EXPECT_TRUE(dialog.isVisible());
  dialog.reject();
  EXPECT_FALSE(dialog.isVisible());
  ASSERT_EQ(messages.Shown().size(), 2u);
  EXPECT_EQ(messages.Shown()[0].text, "Settings have not been saved ... close anyway?");
  EXPECT_EQ(messages.Shown()[0].caption, "Configuration");
  // 36 is MB_YESNO (4) plus MB_ICONQUESTION (32).
  EXPECT_EQ(messages.Shown()[0].style, 36u);
}

TEST_F(DialogsTest, ApplyRefusesWhatTheTransportCannotTake) {
  CApplicationSettings& settings = CApplicationSettings::GetReference();
  PointSettingsAt("10.1.2.3", 80);
  CConfigDlg dialog(nullptr);
  ASSERT_TRUE(dialog.Create(IDD_NETWORK_SETTINGS));
  struct Case {
    const char* address;
    const char* port;
  };
  // Each pair breaks one rule: a host name, three parts, a part above 255, a leading zero, a
  // trailing blank; then port 0, a port above 65535, a letter, a sign, and nothing.
  const Case refused[] = {{"lab-server", "80"},  {"10.1.2", "80"},     {"10.1.2.256", "80"}, {"010.1.2.3", "80"},
                          {"10.1.2.3 ", "80"},   {"10.1.2.3", "0"},    {"10.1.2.3", "65536"}, {"10.1.2.3", "8o"},
                          {"10.1.2.3", "-80"},   {"10.1.2.3", ""}};
  testsupport::MessageBoxScript messages;
  for (const Case& c : refused) {
    // Both fields are set every time, so the bad value of the previous case cannot be what gets
    // refused.
    SetText(dialog, IDC_SERVER_ADDRESS, c.address);
    SetText(dialog, IDC_SERVER_PORT, c.port);
    dialog.OnApply();
    ASSERT_FALSE(messages.Shown().empty()) << c.address << ":" << c.port;
    EXPECT_EQ(messages.Shown().back().caption, "Invalid Entry");
    // 16 is MB_ICONERROR with the plain OK button.
    EXPECT_EQ(messages.Shown().back().style, 16u);
    // A refusal must leave both stored values alone, including the half of the pair that was
    // valid.
    EXPECT_EQ(settings.RetrieveServerAddress(), "10.1.2.3");
    EXPECT_EQ(settings.RetrieveServerPortNum(), 80u);
  }
  // Exactly one message per case. Inside the loop an old message would satisfy the checks on
  // back(), so this count is what proves that every case was refused.
  EXPECT_EQ(messages.Shown().size(), std::size(refused));
  SetText(dialog, IDC_SERVER_PORT, " 65535 ");
  dialog.OnApply();
  EXPECT_EQ(settings.RetrieveServerPortNum(), 65535u);
}

TEST_F(DialogsTest, TheSwitchesAreWrittenAtOnceOnEveryClick) {
  CCNCConfig& config = CCNCConfig::GetReference();
  // The two switches start in opposite states, so the check marks below show that each box reads
  // its own setting.
  config.SetUseLocalDatabase(false);
  config.SetUseZeroOffsets(true);
  CConfigDlg dialog(nullptr);
  ASSERT_TRUE(dialog.Create(IDD_NETWORK_SETTINGS));
  testsupport::ShowAndExpose(dialog);
  EXPECT_FALSE(IsChecked(dialog, IDC_LOCAL_DB));
  EXPECT_TRUE(IsChecked(dialog, IDC_ZERO_OFFSETS));
  EXPECT_FALSE(dialog.SettingsChanged());

  QTest::mouseClick(dialog.GetDlgItem(IDC_LOCAL_DB), Qt::LeftButton);
  EXPECT_TRUE(config.GetUseLocalDatabase());
  EXPECT_TRUE(dialog.SettingsChanged());
  QTest::mouseClick(dialog.GetDlgItem(IDC_LOCAL_DB), Qt::LeftButton);
  EXPECT_FALSE(config.GetUseLocalDatabase());
  // Still true although the switch is back where it began: the flag records that something was
  // clicked, not that the value differs.
  EXPECT_TRUE(dialog.SettingsChanged());
  QTest::mouseClick(dialog.GetDlgItem(IDC_ZERO_OFFSETS), Qt::LeftButton);
  EXPECT_FALSE(config.GetUseZeroOffsets());

  ASSERT_TRUE(config.SetDoNotShowAnswer(61243, 7));
  QTest::mouseClick(dialog.GetDlgItem(IDC_CLEAR_DO_NOT_SHOW), Qt::LeftButton);
  EXPECT_EQ(config.GetDoNotShowAnswer(61243), CCNCConfig::kNoRememberedAnswer);
}

TEST_F(DialogsTest, VerifyApplicationListsThePingAndTheDetailsOfAFailure) {
  {
    CVerifyConnectionsDlg verify("Verify Application", nullptr);
    ASSERT_TRUE(verify.Create(IDD_SERIAL_TASK));
    testsupport::ShowAndExpose(verify);
    EXPECT_EQ(verify.windowTitle(), QStringLiteral("Verify Application"));
    // The check runs on the dialog's timers, so the list may be read only after this text has
    // announced the end.
    ASSERT_TRUE(RunUntil([&] { return GetText(verify, IDC_INFORMATION) == "Test complete."; }));
    QListWidget* list = verify.GetList();
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Data service ready"));
    EXPECT_TRUE(verify.GetDetails().empty());
    testsupport::SaveGrab(verify, QStringLiteral("shell_verify_service_up"));
  }

  CApplicationSettings& settings = CApplicationSettings::GetReference();
  settings.SetIPURL("");
  settings.SetIPWebsite("");
  // The first dialog has already gone with its scope, so stopping the service affects only the one
  // created next.
  Service().Stop();
  CVerifyConnectionsDlg verify("Verify Application", nullptr);
  ASSERT_TRUE(verify.Create(IDD_SERIAL_TASK));
  testsupport::ShowAndExpose(verify);
  ASSERT_TRUE(RunUntil([&] { return GetText(verify, IDC_INFORMATION) == "Test complete."; }));
  // Gathers all rows so that one comparison covers their number, order and leading blanks.
  QStringList lines;
  for (int i = 0; i < verify.GetList()->count(); ++i) lines << verify.GetList()->item(i)->text();
  EXPECT_EQ(lines, (QStringList{" Error connecting to Server - Failed", " ", "-- Details --",
                                "Error connecting to Velku Data Service:", "   Error connecting to Server"}));
  testsupport::SaveGrab(verify, QStringLiteral("shell_verify_service_down"));
}

TEST_F(DialogsTest, TheVariantAboutBoxRestartsAfterTheLocalDatabaseSwitchChanged) {
  const std::string out = corvane_test::ProgramRoot().Path() + "/restart-probe.txt";
  setenv("ZV_PROBE_OUT", out.c_str(), 1);
  unsetenv("ZV_PROBE_HANDOVER");
  // A file left by an earlier run would make the wait for the new instance succeed at once.
  std::filesystem::remove(out);
  CCNCConfig& config = CCNCConfig::GetReference();
  config.SetUseLocalDatabase(false);
  CTessaranApp app;
  app.SetProgramPath(ZV_RESTART_PROBE);
  testsupport::MessageBoxScript messages;

  // Closed unchanged: no restart.
  QTimer::singleShot(0, [] {
    auto* box = dynamic_cast<CAdminAboutDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->GetDlgItem(IDC_LOCAL_DB)->isVisible());
    EXPECT_FALSE(IsChecked(*box, IDC_LOCAL_DB));
    box->reject();
  });
  EXPECT_FALSE(CAdminAboutDlg::RunAndRestart(nullptr));
  EXPECT_TRUE(messages.Shown().empty());

  // The switch clicked: stored at once, then the restart.
  QTimer::singleShot(0, [] {
    auto* box = dynamic_cast<CAdminAboutDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box->GetDlgItem(IDC_LOCAL_DB), Qt::LeftButton);
    // Ends the box with Cancel, so the restart can come only from the changed switch and not from
    // an OK result.
    box->reject();
  });
  EXPECT_TRUE(CAdminAboutDlg::RunAndRestart(nullptr));
  EXPECT_TRUE(config.GetUseLocalDatabase());
  ASSERT_EQ(messages.Shown().size(), 1u);
  EXPECT_EQ(messages.Shown()[0].text, "Reconfiguration has occurred ... Application will restart.");
  EXPECT_EQ(messages.Shown()[0].caption, "Restart");
  EXPECT_EQ(messages.Shown()[0].style, static_cast<UINT>(MB_ICONINFORMATION));
  EXPECT_TRUE(RunUntil([&] { return std::filesystem::exists(out); }));  // the new instance started
  // Blocks until no child process remains, so the started program has ended before the test moves
  // on.
  while (waitpid(-1, nullptr, 0) > 0) {
  }
  // The configuration outlives this test, so the switch is put back for the ones that follow.
  config.SetUseLocalDatabase(false);
}

}  // namespace
