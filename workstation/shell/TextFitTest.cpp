// Every text the workstation shows fits the control that shows it: the main
// frame as the program shows it, maximised on a 1024 x 768 screen, with a
// batch in the tree and each page of the workspace's tab view in turn; the
// views and forms the program does not make (the variants of the batch tree
// and of the tab view, the settings form, the basic and positive option
// forms) at the sizes the workspace would give them; and every dialog. The
// check (testsupport/TextFit.h) measures each label, static, button, check
// box, list item and tab with QFontMetrics against the room its control
// gives it, and the test lists what it checked.

#include <gtest/gtest.h>

#include <QRadioButton>
#include <QTabBar>
#include <iostream>
#include <memory>

#include "controls/pannet/TextBitmapStatic.h"
#include "engine/batch/BatchTestFixture.h"
#include "engine/batch/BatchedSheetsController.h"
#include "engine/batch/ProgressTask.h"
#include "mfc/StringFormat.h"
#include "mfcgui/QtText.h"
#include "mfcgui/Window.h"
#include "output/TestPrinters.h"
#include "testsupport/MessageBoxScript.h"
#include "testsupport/TextFit.h"
#include "testsupport/WidgetImages.h"
#include "workstation/batchtree/WorkOrderViewVariants.h"
#include "workstation/forms/CreateGCodeTestDlg.h"
#include "workstation/forms/OptionsTabForms.h"
#include "workstation/forms/SettingsForm.h"
#include "workstation/printing/PrintingOptionsDlg.h"
#include "workstation/recordsearch/ImportSettingsDlg.h"
#include "workstation/recordsearch/RetrieveOrdersView.h"
#include "workstation/shell/AboutDlg.h"
#include "workstation/shell/NetworkDialogs.h"
#include "workstation/shell/SerialTaskDlg.h"
#include "workstation/shell/ShellResources.h"
#include "workstation/shell/ShownFrameFixture.h"
#include "workstation/shell/WorkspacePane.h"
#include "workstation/tabview/TabFormView.h"
#include "workstation/ui/MsgBoxDlg.h"
#include "workstation/ui/ProgressDlg.h"
#include "workstation/ui/ToggleStatics.h"

namespace {

using namespace shell;
using testsupport::ShownText;

// The caption of a text static that paints its own string: 5 pixels inside
// its edges, or right of the box of a checked-box static.
std::optional<std::vector<ShownText>> ReadTextBitmapStatic(const QWidget& control) {
  auto* statik = dynamic_cast<CTextBitmapStatic*>(const_cast<QWidget*>(&control));
  if (statik == nullptr) return std::nullopt;
  if (statik->GetInfoString().empty()) return std::vector<ShownText>{};
  ShownText shown;
  shown.text = ToQString(statik->GetInfoString());
  shown.font = statik->GetFont().IsEmpty() ? control.font() : statik->GetFont().GetQFont();
  shown.drawFormat = statik->GetDrawFormat();
  if (auto* box = dynamic_cast<CCheckedBoxStatic*>(statik)) {
    CRect measured;
    box->GetRect(measured);
    const int side = measured.Height();
    shown.room = QRect(QPoint(side + box->GetBoxOffset() + 2, (control.height() - side) / 2),
                       QPoint(control.width() - 1, control.height() - 1));
  } else {
    shown.room = control.rect().adjusted(5, 5, -5, -5);
  }
  return std::vector<ShownText>{shown};
}

// A job that stays at its start, for the progress dialog's look.
class WaitingTask : public CProgressTask {
 public:
  int GetTotal() override { return 100; }
  void Start() override {}
  void Cancel() override {}
  int GetProgress(CString& text) override {
    text = "Sheet 1 of 1";
    return 0;
  }
  int GetStatusCode() override { return 0; }
  bool IsDone() override { return false; }
  bool IsFinished() override { return false; }
  void GetTitle(CString& title) override { title = "Creating GCode for the batch"; }
  CString GetErrorText() override { return CString(); }
};

class TextFitTest : public batchtest::BatchTest {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    check_.AddReader(ReadTextBitmapStatic);
  }
  void TearDown() override {
    CBatchedSheetsController::GetReference().CloseBatch();
    BatchTest::TearDown();
  }

  // A view or form on its own at the size given, set up and shown.
  template <class Window>
  void CheckAlone(Window& window, const QSize& size, const QString& name) {
    window.resize(size);
    window.OnInitialUpdate();
    testsupport::ShowAndExpose(window);
    check_.Check(window, name);
  }
  // A dialog made from its template and shown.
  template <class Dialog>
  void CheckDialog(Dialog& dialog, UINT templateId, const QString& name) {
    ASSERT_TRUE(dialog.Create(templateId));
    testsupport::ShowAndExpose(dialog);
    check_.Check(dialog, name);
  }

  testsupport::CTextFitCheck check_;
};

TEST_F(TextFitTest, EveryTextOfTheWorkstationsWindowsFitsItsControl) {
  CBatchedSheetsController& controller = CBatchedSheetsController::GetReference();
  QSize upperSize, pageSize;
  {
    testsupport::MessageBoxScript messages;  // the fresh data root's start-up message
    shelltest::ShownFrame frame;
    frame->resize(1024, 768);
    for (int i = 0; i < 12; ++i) {
      batchtest::ItemSpec spec;
      const CString id = mfc::FormatString("SMP%04d", i + 1);
      spec.customerId = id.c_str();
      spec.side = static_cast<short>(i % 2);
      ASSERT_TRUE(controller.InsertItem(nullptr, batchtest::MakeItem(spec)));
    }
    testsupport::RunEventsFor(20);
    CWorkspacePane* pane = frame->GetWorkspacePane();
    check_.Check(*pane->GetUpperView(), QStringLiteral("batch tree"));
    upperSize = pane->GetUpperView()->size();

    auto* tabs = dynamic_cast<CTabFormView*>(pane->GetLowerView());
    ASSERT_NE(tabs, nullptr);
    QTabBar& bar = *tabs->GetTabCtrl().GetTabBar();
    // Each page as the user picks its tab; the record search in each kind.
    for (int index = 0; index < bar.count(); ++index) {
      bar.setCurrentIndex(index);
      testsupport::RunEventsFor(10);
      check_.Check(*tabs, bar.tabText(index));
    }
    for (const UINT mode : {CRetrieveOrdersView::IDC_NAME_MODE, CRetrieveOrdersView::IDC_TIME_MODE}) {
      bar.setCurrentIndex(tabs->GetRecordSearchIndex());
      auto* button = qobject_cast<QRadioButton*>(FindControl(*tabs->GetRecordSearchPage(), mode));
      ASSERT_NE(button, nullptr);
      button->click();
      testsupport::RunEventsFor(10);
      check_.Check(*tabs->GetRecordSearchPage(), QStringLiteral("Record Search by ") + button->text());
    }
    pageSize = tabs->GetRecordSearchPage()->size();
    bar.setCurrentIndex(tabs->GetOptionsIndex());
    testsupport::RunEventsFor(10);
    testsupport::SaveGrab(*tabs->GetOptionsPage(), QStringLiteral("textfit_fab_options"));
    testsupport::SaveGrab(*tabs, QStringLiteral("textfit_workspace_tabs"));
    ASSERT_TRUE(tabs->ExecuteCommand(CTabFormView::ID_FAB_OPTIONS_PANE));
    testsupport::RunEventsFor(10);
    check_.Check(bar, QStringLiteral("tabs without Fab Options"));
  }

  // What the program does not make, at the workspace's sizes.
  {
    CFullWorkOrderView full(controller);
    CheckAlone(full, upperSize, QStringLiteral("full batch tree"));
    CLimitedWorkOrderView limited(controller);
    CheckAlone(limited, upperSize, QStringLiteral("limited batch tree"));
  }
  {
    // Four tabs are longer than the lower half of a pane 768 pixels high (the
    // pane's halves are fixed): the strip scrolls. Nothing makes these views.
    for (const QString& page : {QStringLiteral("Site Prefixes"), QStringLiteral("Perimeters")}) {
      check_.AddException(page, QStringLiteral("QTabBar"),
                          QStringLiteral("four tabs on the lower half of the pane, which the pane's split fixes"));
    }
    testsupport::MessageBoxScript messages;  // no boundary-map database in the data root
    for (const bool withSites : {true, false}) {
      QWidget parent;  // goes after the view, which lets go of it
      std::unique_ptr<CTabFormView> view;
      if (withSites) {
        view = std::make_unique<CTabFormViewWithSitesForm>(controller);
      } else {
        view = std::make_unique<CTabFormViewWithBoundaryForm>(controller);
      }
      ASSERT_TRUE(view->Create(&parent, CRect(0, 0, 450, 343)));
      view->OnInitialUpdate();
      testsupport::ShowAndExpose(parent);
      QTabBar& bar = *view->GetTabCtrl().GetTabBar();
      bar.setCurrentIndex(bar.count() - 1);
      testsupport::RunEventsFor(10);
      check_.Check(*view, bar.tabText(bar.count() - 1));
    }
  }
  {
    CSettingsForm settings(controller);
    CheckAlone(settings, pageSize, QStringLiteral("settings form"));
    CBasicOptionsTabForm basic(controller);
    CheckAlone(basic, pageSize, QStringLiteral("basic options"));
    CPositiveOptionsTabForm positive(controller);
    CheckAlone(positive, pageSize, QStringLiteral("positive options"));
  }

  // The dialogs.
  {
    CAboutDlg about(nullptr);
    CheckDialog(about, IDD_ABOUTBOX, QStringLiteral("About"));
    CAdminAboutDlg admin(nullptr);
    CheckDialog(admin, IDD_ADMIN_ABOUTBOX, QStringLiteral("About (administrator)"));
    CVerifyConnectionsDlg verify("Verify Application", nullptr);
    CheckDialog(verify, IDD_SERIAL_TASK, QStringLiteral("Verify Application"));
    CConfigDlg network(nullptr);
    CheckDialog(network, IDD_NETWORK_SETTINGS, QStringLiteral("Network Settings"));
    CPasswordDlg password(nullptr);
    CheckDialog(password, IDD_PASSWORD, QStringLiteral("Credential Entry"));
    CVelkuFileImportSettingsDlg import;
    CheckDialog(import, CVelkuFileImportSettingsDlg::IDD, QStringLiteral("Import settings"));
    CCreateGCodeTestDlg gcode;
    CheckDialog(gcode, CCreateGCodeTestDlg::IDD, QStringLiteral("Create GCode Test"));
    CMsgBoxDlg question(nullptr, 233, "Attention", IDI_QUESTION);
    CheckDialog(question, CMsgBoxDlg::IDD, QStringLiteral("question"));
    WaitingTask task;
    CProgressDlg progress(&task, nullptr);
    CheckDialog(progress, CProgressDlg::IDD, QStringLiteral("progress"));
  }
  // Printing Options without a printer (its preview then shows the sizes as
  // screen pixels) and with the fake ones.
  {
    std::unique_ptr<CPrinterProvider> before = CPrinterProvider::Install(std::make_unique<CPdfPrinterProvider>());
    CPrintingOptionsDlg alone;
    CheckDialog(alone, CPrintingOptionsDlg::IDD, QStringLiteral("Printing Options without a printer"));
    testsupport::SaveGrab(alone, QStringLiteral("textfit_printing_options"));
    CPrinterProvider::Install(std::move(before));
  }
  {
    outputtest::FakePrinters printers(QStringLiteral("textfit_printing_options"));
    CPrintingOptionsDlg dialog;
    CheckDialog(dialog, CPrintingOptionsDlg::IDD, QStringLiteral("Printing Options"));
  }

  std::cout << check_.Report();
  EXPECT_TRUE(check_.Faults().empty()) << check_.Report();
  EXPECT_TRUE(check_.UnusedExceptions().empty()) << check_.Report();
}

}  // namespace
