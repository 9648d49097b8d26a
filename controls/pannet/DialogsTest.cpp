/*
 * Tests the dialog, tool-bar dialog and dialog-bar classes on real Qt widgets. Objects at
 * namespace scope register a tool bar and two strings, and the tests reach these by number through
 * the dialogs they create. Small derived classes supply template ids, command handlers and access
 * to the image setup calls. Each test creates its window before it asks for controls, and those
 * that depend on painting or idle work show the window and let events run first.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include "controls/TestImageFiles.h"
#include "controls/pannet/DialogBarEx.h"
#include "controls/pannet/DialogTemplates.h"
#include "controls/pannet/Dialogs.h"
#include "controls/pannet/MultiWndChildFrame.h"
#include "mfcgui/DialogUnits.h"
#include "mfcgui/QtText.h"
#include "mfcgui/StringTable.h"
#include "mfcgui/Window.h"
#include "testsupport/WidgetImages.h"

namespace {

constexpr UINT kToolBar = 920;  // test bitmap: red, green and blue buttons
constexpr UINT kOpen = 801, kSave = 802, kPrint = 803;
// The 0 is MFC's separator id. The tests look buttons up with CommandToIndex, so they do not
// depend on how the separator shifts the indexes; only the first button is addressed directly, as
// index 0.
constexpr UINT kButtons[] = {kOpen, 0, kSave, kPrint};
constexpr ToolBarTemplate kToolBars[] = {{kToolBar, 16, 15, kButtons}};
// Constructed during static initialisation, so the template is registered before a test body asks
// for kToolBar. The string registration below works the same way.
const CToolBarTemplateRegistration toolBars(kToolBars);

// Keyed by control id: the tooltip of a control is the string whose number equals its id.
// IDC_ENTRY_PROMPT is left out on purpose of the tests, which expect an empty tip for it.
constexpr StringTableEntry kStrings[] = {{IDC_ENTRY_EDIT, "Type the height in millimetres"},
                                         {IDOK, "Take the height"}};
const CStringTableRegistration strings(kStrings);

class AdjustHeightDlg : public CModelessDlg {
 public:
  // The constructor and GetTemplateId give the same template id, while Create is called with a
  // parent only.
  explicit AdjustHeightDlg(QWidget* parent = nullptr) : CModelessDlg(IDD_ADJUST_HEIGHT, parent) {}
  UINT GetTemplateId() const override { return IDD_ADJUST_HEIGHT; }
};

TEST(ModelessDlg, EnterAndEscapeLeaveItOpenAndTooltipsNameTheControlsStrings) {
  // Declared before the dialog so that it is destroyed after it. In the other order the owner
  // would delete its child dialog, which lives on the stack.
  QWidget owner;
  AdjustHeightDlg dialog;
  ASSERT_TRUE(dialog.Create(&owner));
  EXPECT_EQ(dialog.GetStoredParent(), &owner);
  EXPECT_EQ(dialog.parentWidget(), &owner);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Adjust Height"));
  testsupport::ShowAndExpose(dialog);
  testsupport::SaveGrab(dialog, QStringLiteral("pannet_adjust_height"));

  // Four ways of closing are tried in a row: Escape, Return in the edit field, a click on Cancel
  // and close(). The single visibility check after them covers all four, so a failure does not
  // tell which one closed the dialog.
  QTest::keyClick(&dialog, Qt::Key_Escape);
  QTest::keyClick(dialog.GetDlgItem(IDC_ENTRY_EDIT), Qt::Key_Return);
  QTest::mouseClick(dialog.GetDlgItem(IDCANCEL), Qt::LeftButton);
  dialog.close();
  EXPECT_TRUE(dialog.isVisible());

  // Asks for the tip at the centre of the control, in the dialog's coordinates, as if the mouse
  // rested there.
  const auto tipAt = [&](UINT id) {
    QWidget* control = dialog.GetDlgItem(id);
    return dialog.ToolTipTextAt(control->geometry().center());
  };
  EXPECT_EQ(tipAt(IDC_ENTRY_EDIT), "Type the height in millimetres");
  EXPECT_EQ(tipAt(IDOK), "Take the height");
  EXPECT_EQ(tipAt(IDC_ENTRY_PROMPT), "");  // no string of that number
  NMTTDISPINFO byId;  // a request that does not name its control by window
  byId.tool = dialog.GetDlgItem(IDOK);
  EXPECT_EQ(dialog.ToolTipHandler(0, &byId, nullptr), 0);

  // A parent given at construction stays the parent.
  QWidget other;
  AdjustHeightDlg parented(&owner);
  ASSERT_TRUE(parented.Create(&other));
  EXPECT_EQ(parented.GetStoredParent(), &owner);
}

// The cases hold the client sizes in dialog units. They are converted with the dialog font, so the
// expected pixels follow the font of the machine. The dialog rectangle starts at the origin and
// may exceed the client area by a frame, hence the "at least" checks.
TEST(FakeDlg, MeasuresATemplateInPixelsAndShowsNothing) {
  const CDialogUnits units(DialogFont());
  struct Case {
    UINT id;
    int cx, cy;
  };
  for (const Case& c : {Case{IDD_ADJUST_HEIGHT, 186, 76}, Case{IDD_SIZEABLE, 451, 490}, Case{IDD_COLORS, 240, 146}}) {
    const CFakeDlg fake(c.id);
    const CRect client(0, 0, units.ToPixelsX(c.cx), units.ToPixelsY(c.cy));
    EXPECT_EQ(fake.GetDlgClientRect(), client) << c.id;
    EXPECT_EQ(fake.GetDlgRect().TopLeft(), CPoint(0, 0)) << c.id;
    EXPECT_GE(fake.GetDlgRect().Width(), client.Width()) << c.id;
    EXPECT_GE(fake.GetDlgRect().Height(), client.Height()) << c.id;
    EXPECT_FALSE(fake.isVisible()) << c.id;
  }
  // Looks at the top-level widgets of the whole application, so a visible window left behind by an
  // earlier test in the same process would fail here too.
  for (QWidget* window : QApplication::topLevelWidgets()) EXPECT_FALSE(window->isVisible());
  // No template has this number, and measuring it yields the null rectangle.
  const CFakeDlg unknown(4711);
  EXPECT_TRUE(unknown.GetDlgRect().IsRectNull());
}

TEST(DialogTemplates, SizeableAndColorsHoldWhatTheyName) {
  CDialog sizeable;
  ASSERT_TRUE(sizeable.Create(IDD_SIZEABLE));
  EXPECT_EQ(sizeable.windowTitle(), QStringLiteral("Sizeable"));
  // Equal minimum and maximum sizes would fix the dialog's size.
  EXPECT_NE(sizeable.minimumSize(), sizeable.maximumSize());
  EXPECT_TRUE(sizeable.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(sizeable.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size() <= 1);  // at most a size grip

  CDialog colors;
  ASSERT_TRUE(colors.Create(IDD_COLORS));
  testsupport::ShowAndExpose(colors);
  testsupport::SaveGrab(colors, QStringLiteral("pannet_colors"));
  struct Slider {
    UINT slider;
    UINT value;
    const char* text;
  };
  // Listed in the order in which they appear on screen, which is not the order of their ids:
  // green's 3004 comes before blue's 3002. Each value field has the id after its slider's.
  const Slider sliders[] = {{3000, 3001, "red 1"},   {3004, 3005, "green 1"}, {3002, 3003, "blue 1"},
                            {3006, 3007, "red 2"},   {3010, 3011, "green 2"}, {3008, 3009, "blue 2"}};
  // Starts below zero so that a first slider at y 0 would still pass the strict comparison.
  int lastTop = -1;
  for (const Slider& s : sliders) {
    auto* slider = qobject_cast<QSlider*>(colors.GetDlgItem(s.slider));
    ASSERT_NE(slider, nullptr) << s.slider;
    EXPECT_EQ(slider->orientation(), Qt::Horizontal);
    EXPECT_EQ(slider->tickPosition(), QSlider::NoTicks);
    EXPECT_GT(slider->y(), lastTop);  // top to bottom in the order listed
    lastTop = slider->y();
    auto* value = dynamic_cast<CStatic*>(colors.GetDlgItem(s.value));
    ASSERT_NE(value, nullptr) << s.value;
    EXPECT_EQ(value->GetWindowText(), s.text);
  }
}

// A tool-bar dialog that handles Open, and whose update of Print checks it.
class ToolDialog : public CCmdEnablerDialog {
 public:
  // The three buttons cover three cases: Open has a command handler, Print has only an update
  // handler, and Save has neither.
  ToolDialog() : CCmdEnablerDialog(IDD_ADJUST_HEIGHT, nullptr) {
    OnCommand(kOpen, [this] { ++opened; });
    OnUpdateCommandUI(kPrint, [](CCmdUI* item) { item->SetCheck(1); });
  }
  int opened = 0;
};

// The dialog grows by the height of the bar and its controls move down by the same amount. With a
// bar 26 pixels high, for example, a prompt at y 10 would go to y 36. Size and position are
// therefore recorded before the bar is created.
TEST(CmdEnablerDialog, MakesRoomForTheToolBarAndDisablesButtonsWithoutHandlers) {
  ToolDialog dialog;
  ASSERT_TRUE(dialog.Create(IDD_ADJUST_HEIGHT));
  const QSize before = dialog.size();
  const QPoint prompt = dialog.GetDlgItem(IDC_ENTRY_PROMPT)->pos();
  CToolBar missing;
  // An unknown tool-bar id is refused and leaves the dialog without a tool bar, so the later call
  // starts from a clean state.
  EXPECT_FALSE(dialog.CreateToolBar(missing, 4711));
  EXPECT_EQ(dialog.GetToolBar(), nullptr);
  CToolBar toolBar;
  ASSERT_TRUE(dialog.CreateToolBar(toolBar, kToolBar));
  EXPECT_EQ(dialog.GetToolBar(), &toolBar);
  const int barHeight = toolBar.CalcFixedLayout().cy;
  EXPECT_EQ(toolBar.geometry(), QRect(0, 0, dialog.width(), barHeight));
  EXPECT_EQ(dialog.GetDlgItem(IDC_ENTRY_PROMPT)->pos(), prompt + QPoint(0, barHeight));
  EXPECT_EQ(dialog.size(), before + QSize(0, barHeight));

  // Showing the dialog starts idle rounds, which update the buttons.
  testsupport::ShowAndExpose(dialog);
  testsupport::RunEventsFor(50);
  testsupport::SaveGrab(dialog, QStringLiteral("pannet_toolbar_dialog"));
  EXPECT_TRUE(toolBar.GetButton(toolBar.CommandToIndex(kOpen))->isEnabled());
  // Neither a command nor an update handler exists for Save, so the idle update disables it.
  EXPECT_FALSE(toolBar.GetButton(toolBar.CommandToIndex(kSave))->isEnabled());
  QAction* print = toolBar.GetButton(toolBar.CommandToIndex(kPrint));
  EXPECT_TRUE(print->isChecked());  // its update handler ran, so it keeps its state
  EXPECT_TRUE(print->isEnabled());
  // In MFC a nonzero answer asks for another idle round and zero ends them; the answer changes
  // between counts 2 and 3.
  EXPECT_EQ(dialog.OnKickIdle(0, 2), 1);
  EXPECT_EQ(dialog.OnKickIdle(0, 3), 0);
  toolBar.GetButton(0)->trigger();
  EXPECT_EQ(dialog.opened, 1);
}

TEST(CmdEnablerDialog, AnOpeningMenuDisablesOnlySubmenusWithoutAHandler) {
  ToolDialog dialog;
  ASSERT_TRUE(dialog.Create(IDD_ADJUST_HEIGHT));
  testsupport::ShowAndExpose(dialog);
  auto* menu = new QMenu(&dialog);  // owned by the dialog
  // Adds an item and attaches the command id by which the dialog finds its handlers.
  const auto command = [](QMenu& owner, const char* text, UINT id) {
    QAction* action = owner.addAction(QString::fromLatin1(text));
    SetCommandId(*action, id);
    return action;
  };
  QAction* open = command(*menu, "Open", kOpen);
  QAction* plain = command(*menu, "Save", kSave);  // no handler: stays as it is
  menu->addSeparator();
  // The two submenus differ in the command they hold: 805 has no handler in ToolDialog, while
  // kOpen has one. That decides which submenu entry gets disabled.
  QMenu* withoutHandler = menu->addMenu(QStringLiteral("Export"));
  command(*withoutHandler, "Export G-code", 805);
  QMenu* withHandler = menu->addMenu(QStringLiteral("Recent"));
  command(*withHandler, "Open recent", kOpen);
  QAction* print = command(*menu, "Print", kPrint);
  // Disabled beforehand to show that opening the menu does not enable an ordinary item again, even
  // though kOpen has a handler.
  open->setEnabled(false);

  // popup returns at once, unlike exec, so the test can let events run and then inspect the open
  // menu.
  menu->popup(QPoint(0, 0));
  testsupport::RunEventsFor(20);
  EXPECT_FALSE(open->isEnabled());  // ordinary items are not enabled by a handler
  EXPECT_TRUE(plain->isEnabled());
  EXPECT_FALSE(withoutHandler->menuAction()->isEnabled());
  EXPECT_TRUE(withHandler->menuAction()->isEnabled());
  EXPECT_TRUE(print->isChecked());
  menu->hide();
}

// A dialog bar whose controls take images from the folder.
class ImageBar : public CDialogBarEx {
 public:
  explicit ImageBar(const char* folder) : CDialogBarEx(folder) {}
  UINT GetTemplateId() const override { return templateId; }
  // Creates the controls as children of the bar, which then owns them. The pointers stay null
  // until this has run, so the Setup calls below need a successful Create first. The 7 is an
  // arbitrary answer that the test expects back from Create.
  int OnBarCreated() override {
    ++created;
    plainButton = new CButton(this);
    simpleButton = new CSimpleBitmapButton(this);
    stateButton = new CBitmapButtonEx(this);
    picture = new CStatic(this);
    return 7;
  }
  CButton* SetupPlain(const char* file) { return SetupButton(*plainButton, file); }
  CSimpleBitmapButton* SetupSimple(const char* file) { return SetupButton(*simpleButton, file); }
  CBitmapButtonEx* SetupStates(const char* file) { return SetupButton(*stateButton, file, "", ""); }
  CStatic* SetupPicture(const char* file) { return SetupStatic(*picture, file); }

  UINT templateId = IDD_ADJUST_HEIGHT;
  int created = 0;
  CButton* plainButton = nullptr;
  CSimpleBitmapButton* simpleButton = nullptr;
  CBitmapButtonEx* stateButton = nullptr;
  CStatic* picture = nullptr;
};

TEST(DialogBarEx, TakesImagesFromItsFolderAndAnswersItsOwnCreation) {
  QTemporaryDir folder;
  ASSERT_TRUE(controltest::Quadrants(24, 18).save(folder.filePath(QStringLiteral("open.bmp")), "BMP"));
  const std::string path = folder.path().toStdString() + "/";

  QWidget frame;
  ImageBar unknown(path.c_str());
  // With an unknown template Create answers 0 and OnBarCreated is not called, so the counter stays
  // 0.
  unknown.templateId = 4711;
  EXPECT_EQ(unknown.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP), 0);
  EXPECT_EQ(unknown.created, 0);

  ImageBar bar(path.c_str());
  EXPECT_EQ(bar.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP), 7);
  EXPECT_EQ(GetControlId(bar), AFX_IDW_DIALOGBAR);
  EXPECT_EQ(bar.parentWidget(), &frame);
  // Only the CBRS part of the style passed to Create is reported; WS_CHILD and WS_VISIBLE are not
  // in it.
  EXPECT_EQ(bar.GetBarStyle(), CBRS_TOP);

  // A successful setup answers the control itself and gives it the size of the image, 24 by 18.
  // The pixel near the top left corner shows that the file's contents arrived, not just its size.
  ASSERT_EQ(bar.SetupPlain("open.bmp"), bar.plainButton);
  EXPECT_EQ(bar.plainButton->size(), QSize(24, 18));
  EXPECT_EQ(bar.plainButton->GetBitmap().pixelColor(1, 1), QColor(255, 0, 0));
  ASSERT_EQ(bar.SetupSimple("open.bmp"), bar.simpleButton);
  EXPECT_EQ(bar.simpleButton->size(), QSize(24, 18));
  ASSERT_EQ(bar.SetupStates("open.bmp"), bar.stateButton);
  EXPECT_EQ(bar.stateButton->size(), QSize(24, 18));
  ASSERT_EQ(bar.SetupPicture("open.bmp"), bar.picture);
  EXPECT_EQ(bar.picture->GetBitmap().size(), QSize(24, 18));
  EXPECT_EQ(bar.SetupPlain("missing.bmp"), nullptr);
  EXPECT_EQ(bar.SetupSimple("missing.bmp"), nullptr);
  EXPECT_EQ(bar.SetupStates("missing.bmp"), nullptr);
  EXPECT_EQ(bar.SetupPicture("missing.bmp"), nullptr);
  // The folder is looked up at each setup, so after the change a file name that loaded before is
  // no longer found.
  bar.SetImageFolder("elsewhere/");
  EXPECT_EQ(bar.SetupPlain("open.bmp"), nullptr);

  EXPECT_EQ(bar.ToolTipTextAt(FindControl(bar, IDC_ENTRY_EDIT)->geometry().center()), "Type the height in millimetres");
}

}  // namespace
