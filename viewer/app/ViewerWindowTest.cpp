// The viewer's window on a real X server (xvfb-run): the frame, its three
// panes, dropped files, close, saving, and the road from a program the
// engine saved to what the operator sees.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDropEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/nctext/BlockTextArray.h"
#include "engine/nctext/PimConversion.h"
#include "foldane/BitmapButtonAuto.h"
#include "kabrin/PathMap.h"
#include "testsupport/MessageBoxScript.h"
#include "testsupport/SpecialFiles.h"
#include "testsupport/TempDataRoot.h"
#include "testsupport/TextFit.h"
#include "testsupport/WidgetImages.h"
#include "testsupport/gl/EglFboContext.h"
#include "testsupport/gl/MesaLibraries.h"
#include "viewer/app/FileRoads.h"
#include "viewer/app/FormViews.h"
#include "viewer/app/GlimrowApp.h"
#include "viewer/app/MainFrame.h"
#include "viewer/app/SplitterWnd3Way.h"
#include "viewer/gl/DisplayList.h"
#include "viewer/nc/ProgramRead.h"
#include "viewer/pane/OGLStatic.h"

namespace {

using Lines = std::vector<std::string>;

// A small sheet program as the workstation's line writer makes it, in mm.
const Lines kSheetProgram = {
    "N1 (MM units, feedrate override off, feedrate mode per min, motion from origin)",
    "N2 G21 G40 G49",
    "N3 G50 G80",
    "N4 G90 G94",
    "N5 G00 Z35.56000  (pull out to max z)",
    "N6 G00 X0.0 Y10.00000 Z35.56000 (move to X=0, Y=offset, Z=max)",
    "N7 G00 X163.50000 Y4.50000 Z35.56000  (go to preparatory position just below cnc max z)",
    "N8 G00 X163.50000 Y4.50000 Z30.50000  (go to preparatory position at z sheet top)",
    "N9 G1 X163.50000 Y4.50000 Z12.70000  F1000.00",
    "N10 G1 X165.50000 Y4.50000 Z12.95400",
    "N11 G1 X167.50000 Y-2.54000 Z0.12700",
    "N12 G0 X167.50000 Y-2.54000 Z35.56000",
    "N13 (** starting trim pass run **)",
    "N14 G1 Y4.50000 Z0.12700  F400.00",
    "N15 G1 X10.00000 Y20.00000 Z0.12700",
    "N16 G00 Z35.56000  (pull out to max z)",
};

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Joined(const Lines& lines, const char* end = "\r\n") {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

Lines SplitLines(const QString& text) {
  Lines lines;
  for (const QString& line : text.split('\n')) lines.push_back(line.toStdString());
  return lines;
}

class ViewerWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Mesa's driver loaded and held before the window's GL probes can load
    // and unload it: a driver unloaded once leaves stale thread-local
    // storage that LeakSanitizer trips over at exit.
    {
      gltest::EglFboContext probe(16, 16);
      ASSERT_TRUE(probe.Ok()) << probe.Error();
    }
    gltest::HoldMesaLibraries();
    char name[] = "glimrow";
    char* argv[] = {name, nullptr};
    ASSERT_TRUE(app_.InitInstance(1, argv));
    frame_ = app_.MainFrame();
    splitter_ = frame_->Splitter();
    QApplication::processEvents();
    ASSERT_TRUE(QTest_WaitExposed());
    ASSERT_TRUE(Viewer()->GLStatic()->Impl().HasContext()) << "the GL widget got no context";
    gltest::HoldMesaLibraries();
  }

  bool QTest_WaitExposed() {
    for (int i = 0; i < 200 && !frame_->isVisible(); ++i) QApplication::processEvents();
    Viewer()->GLStatic()->grabFramebuffer();  // makes the GL widget's context
    return frame_->isVisible();
  }

  glimrow::CMainFormView* Viewer() const { return splitter_->MainPane(); }
  glimrow::CEditFormView* NC() const { return splitter_->NCPane(); }
  glimrow::CFagorEditFormView* PIM() const { return splitter_->PIMPane(); }
  QString NCText() const { return NC()->Edit()->toPlainText(); }
  QString PIMText() const { return PIM()->Edit()->toPlainText(); }
  int Points() const {
    auto* shown = dynamic_cast<glimrow::CGLVectorDisplayArray*>(Viewer()->GLStatic()->Impl().GetDisplayObject());
    return shown ? shown->GetPoints().GetSize() : -1;
  }
  const POINT3D& Point(int i) const {
    auto* shown = dynamic_cast<glimrow::CGLVectorDisplayArray*>(Viewer()->GLStatic()->Impl().GetDisplayObject());
    return shown->GetPoints().GetAt(i);
  }
  std::string Title() const { return frame_->windowTitle().toStdString(); }

  // Runs the window's events until it has loaded what it took.
  void WaitForLoad() {
    while (splitter_->IsLoading()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }

  // Files dropped on the frame as a file manager drops them; returns once
  // the window has loaded what it took.
  void Drop(const QStringList& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths) urls.append(QUrl::fromLocalFile(path));
    data.setUrls(urls);
    const QPointF at(frame_->width() / 2.0, frame_->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame_, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame_, &drop);
    WaitForLoad();
  }
  void Drop(const std::string& path) { Drop(QStringList{QString::fromStdString(path)}); }

  std::string File(const std::string& name, const std::string& bytes) {
    const std::string path = root_.Path() + "/in/" + name;
    WriteBytes(path, bytes);
    return path;
  }

  testsupport::TempDataRoot root_;
  testsupport::MessageBoxScript boxes_;
  glimrow::CGlimrowApp app_;
  glimrow::CMainFrame* frame_ = nullptr;
  glimrow::CSplitterWnd3Way* splitter_ = nullptr;
};

TEST_F(ViewerWindowTest, TheFrameHasNoMenuBarStaysAtLeast300AndSplitsSeventyThirty) {
  EXPECT_EQ(frame_->findChild<QMenuBar*>(), nullptr);
  EXPECT_EQ(frame_->menuWidget(), nullptr);
  EXPECT_EQ(Title(), "GCode Viewer");
  frame_->resize(100, 120);
  QApplication::processEvents();
  EXPECT_GE(frame_->width(), 300);
  EXPECT_GE(frame_->height(), 300);

  frame_->resize(1200, 800);
  QApplication::processEvents();
  const QList<int> sizes = splitter_->sizes();
  ASSERT_EQ(sizes.size(), 2);
  EXPECT_NEAR(sizes[0] / double(sizes[0] + sizes[1]), 0.7, 0.02);
  const QList<int> heights = splitter_->Nested()->sizes();
  EXPECT_NEAR(heights[0], heights[1], 2);

  // The panes as they start: an empty picture, the box checked, captions.
  EXPECT_EQ(Points(), 0);
  EXPECT_EQ(Viewer()->Slider()->maximum(), 0);
  EXPECT_TRUE(Viewer()->IsInchConversionChecked());
  EXPECT_EQ(NC()->Caption()->text(), "NC File");
  // The Save button: bitmap 312 with "Save" 4 pixels to its right.
  const QFontMetrics metrics(NC()->font());
  EXPECT_EQ(NC()->SaveButton()->width(), 16 + 4 + metrics.horizontalAdvance("Save") + 1);
  EXPECT_EQ(Viewer()->CloseButton()->size(), QSize(16, 16));
  EXPECT_EQ(PIM()->Caption()->text(), "PIM File");
  EXPECT_EQ(Viewer()->CloseButton()->toolTip(), "close file");
  EXPECT_EQ(Viewer()->findChild<QWidget*>("1000"), Viewer()->GLStatic());
  // The controls' places after a resize: the close button 2 pixels from the
  // right edge, the slider 10 short of it, the GL static to the corner.
  const int w = Viewer()->width();
  EXPECT_EQ(Viewer()->CloseButton()->geometry().right() + 1, w - 2);
  EXPECT_EQ(Viewer()->Slider()->geometry().right() + 1, w - 10);
  EXPECT_EQ(Viewer()->GLStatic()->geometry().bottomRight(), QPoint(w - 1, Viewer()->height() - 1));
  EXPECT_EQ(NC()->Edit()->geometry().right() + 1, NC()->width());
  EXPECT_EQ(NC()->Caption()->x(), NC()->SaveButton()->geometry().right() + 1 + 32);

  // The base form's own template holds nothing and shows nothing.
  glimrow::CBaseFormView base;
  EXPECT_EQ(base.TemplateId(), 101u);
  EXPECT_TRUE(base.Create(nullptr));
  base.OnInitialUpdate();
  EXPECT_TRUE(base.IsInitialised());
  EXPECT_TRUE(base.findChildren<QWidget*>().isEmpty());
}

TEST_F(ViewerWindowTest, AboutSitsBelowASeparatorAndOpensTheDialog) {
  std::unique_ptr<QMenu> menu(frame_->MakeContextMenu());
  const QList<QAction*> actions = menu->actions();
  ASSERT_EQ(actions.size(), 2);
  EXPECT_TRUE(actions[0]->isSeparator());
  EXPECT_EQ(actions[1]->text(), "About");
  EXPECT_EQ(actions[1]->objectName(), "57664");

  QString shownTitle;
  bool iconShown = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), "100");
    shownTitle = dialog->findChild<QLabel*>("title")->text();
    iconShown = !dialog->findChild<QLabel*>("icon")->pixmap().isNull();
    testsupport::SaveImage(dialog->grab().toImage(), "glimrow_about");
    dialog->accept();
  });
  actions[1]->trigger();
  EXPECT_EQ(shownTitle, "GCode Viewer");
  EXPECT_TRUE(iconShown);
}

TEST_F(ViewerWindowTest, AnNCProgramShowsItsPathInInchesAndItsPIMProgram) {
  const std::string path = File("PART.nc", Joined({"N1 G21", "N2 G1 X25.4 Y0 Z2.54", "N3 G2 X25.4 Y12.7 I0 J6.35 F254"}));
  Drop(path);
  EXPECT_EQ(Title(), path);
  ASSERT_EQ(Points(), 2);
  EXPECT_NEAR(Point(0).x, 1.0, 1e-6);
  EXPECT_NEAR(Point(1).y, 0.5, 1e-6);
  EXPECT_EQ(Viewer()->Slider()->maximum(), 2);
  const Lines inches = {"N1 G20", "N2 G1 X1.000 Y0.000 Z0.100", "N3 G2 X1.000 Y0.500 I0.000 J0.250 F10.000"};
  EXPECT_EQ(SplitLines(NCText()), inches);
  const Lines pim = SplitLines(PIMText());
  ASSERT_EQ(pim.size(), 16u);
  EXPECT_EQ(pim[0], "% 000001,MX,");
  EXPECT_EQ(pim[8], "N8 G58");
  EXPECT_EQ(pim[13], "; end fagor preamble");
  EXPECT_EQ(pim[14], "N13 G01 X1.000 Y0.000 Z0.100");
  const QString withBox = PIMText();

  // Unchecked: the NC pane keeps millimetres, the PIM program is still in inches.
  Viewer()->InchBox()->setChecked(false);
  Drop(path);
  EXPECT_EQ(SplitLines(NCText()), (Lines{"N1 G21", "N2 G1 X25.4 Y0 Z2.54", "N3 G2 X25.4 Y12.7 I0 J6.35 F254"}));
  EXPECT_EQ(PIMText(), withBox);

  // A program in inches stays as it was, without a message.
  Viewer()->InchBox()->setChecked(true);
  Drop(File("INCH.nc", Joined({"N1 G90", "N2 G20", "N3 G1 X2.5"})));
  EXPECT_EQ(SplitLines(NCText()), (Lines{"N1 G90", "N2 G20", "N3 G1 X2.5"}));
  EXPECT_NEAR(Point(0).x, 2.5, 1e-9);
  EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(ViewerWindowTest, APIMProgramShowsUnchangedWithAnEmptyNCPane) {
  Drop(File("PART.nc", Joined({"N1 G21", "N2 G1 X25.4"})));
  ASSERT_FALSE(NCText().isEmpty());
  const std::string program = Joined({"% 000007,MX,", "N1 G40 G80 G90 ; G44", "N13 G01 X1.000 Y2.000 Z0.500"});
  Drop(File("000007.pim", program));
  EXPECT_TRUE(NCText().isEmpty());
  EXPECT_EQ(SplitLines(PIMText()), (Lines{"% 000007,MX,", "N1 G40 G80 G90 ; G44", "N13 G01 X1.000 Y2.000 Z0.500"}));
  // The points as read (the header's "MX," reads as an X word of 0).
  ASSERT_GE(Points(), 1);
  EXPECT_NEAR(Point(Points() - 1).y, 2.0, 1e-6);
}

TEST_F(ViewerWindowTest, WrongTypesAndUnreadableFilesChangeNothing) {
  const std::string part = File("PART.nc", Joined({"N1 G21", "N2 G1 X25.4"}));
  Drop(part);
  const QString nc = NCText(), pim = PIMText();
  for (const char* name : {"notes.txt", "PART"}) {
    const std::size_t before = boxes_.Shown().size();
    Drop(File(name, Joined({"N1 G1 X5"})));
    ASSERT_EQ(boxes_.Shown().size(), before + 1) << name;
    EXPECT_EQ(boxes_.Shown().back().text, "PIM or NC file types only");
    EXPECT_EQ(boxes_.Shown().back().caption, "invalid");
    EXPECT_EQ(boxes_.Shown().back().style, MB_ICONHAND);
    EXPECT_EQ(Title(), part);
    EXPECT_EQ(NCText(), nc);
    EXPECT_EQ(PIMText(), pim);
    EXPECT_EQ(Points(), 1);
  }
  const std::string missing = root_.Path() + "/in/missing.nc";
  Drop(missing);
  ASSERT_EQ(boxes_.Shown().size(), 3u);
  EXPECT_EQ(boxes_.Shown().back().text, missing + " file error");
  EXPECT_EQ(boxes_.Shown().back().caption, "error");
  EXPECT_EQ(Title(), part);

  // The type is looked for anywhere in the extension; both count as NC.
  for (const std::string name : {"A.NC1", "B.PIMX", "C.ncpim"}) {
    const std::string path = File(name, Joined({"N1 G1 X5"}));
    Drop(path);
    EXPECT_EQ(Title(), path);
    EXPECT_EQ(NCText().isEmpty(), name == "B.PIMX") << name;
  }

  // Three files dropped at once: only the first is loaded.
  const std::string first = File("first.nc", Joined({"N1 G1 X1", "N2 G1 X2"}));
  Drop(QStringList{QString::fromStdString(first), QString::fromStdString(File("second.nc", "N1 G1 X9\r\n")),
                   QString::fromStdString(File("third.txt", "x"))});
  EXPECT_EQ(Title(), first);
  EXPECT_EQ(Points(), 2);
  EXPECT_EQ(boxes_.Shown().size(), 3u);
}

// The command line's road: a second application given the path as its
// first argument, as the program passes it; its load runs to the end.
std::string TitleGivenOnTheCommandLine(const std::string& path) {
  glimrow::CGlimrowApp given;
  char name[] = "glimrow";
  std::string argument = path;
  char* argv[] = {name, argument.data(), nullptr};
  if (!given.InitInstance(2, argv)) return "no window";
  while (given.MainFrame()->Splitter()->IsLoading()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  return given.MainFrame()->windowTitle().toStdString();
}

TEST_F(ViewerWindowTest, DroppedGivenAndSavedPathsAreUsedAsTheyStand) {
  // "drop/..\secret.nc" names the file "..\secret.nc" in "drop"; the file
  // "secret.nc" one folder up is another one.
  File("secret.nc", Joined({"N1 G1 X7"}));
  std::filesystem::create_directories(root_.Path() + "/in/drop");
  const std::string named = root_.Path() + "/in/drop/..\\secret.nc";
  Drop(named);
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_EQ(boxes_.Shown()[0].text, named + " file error");
  EXPECT_EQ(Points(), 0);
  EXPECT_EQ(TitleGivenOnTheCommandLine(named), "GCode Viewer") << "nothing loaded";

  WriteBytes(named, Joined({"N1 G1 X2", "N2 G1 X3"}));
  Drop(named);
  EXPECT_EQ(Title(), named);
  EXPECT_EQ(Points(), 2);
  EXPECT_EQ(TitleGivenOnTheCommandLine(named), named);
  ASSERT_EQ(boxes_.Shown().size(), 2u) << "the second window's refusal";

  // A path far longer than the 260 characters of old file systems loads
  // whole, dropped as given.
  const std::string folders = std::string(120, 'd') + "/" + std::string(120, 'e') + "/" + std::string(120, 'f');
  const std::string deep = File(folders + "/long.nc", Joined({"N1 G1 X4", "N2 G1 X5", "N3 G1 X6"}));
  ASSERT_GT(deep.size(), 360u);
  Drop(deep);
  EXPECT_EQ(Title(), deep);
  EXPECT_EQ(Points(), 3);
  EXPECT_EQ(TitleGivenOnTheCommandLine(deep), deep);
  EXPECT_EQ(boxes_.Shown().size(), 2u);

  // Saving: the path the dialog answers.
  std::filesystem::create_directories(root_.Path() + "/out");
  const std::string saved = root_.Path() + "/out/..\\saved.nc";
  glimrow::CScopedSaveFileAnswerer dialogs([&](const glimrow::SaveFileRequest&) { return CString(saved); });
  NC()->Edit()->setPlainText("N1 G20\nN2 G1 X1.000");
  NC()->SaveButton()->click();
  EXPECT_EQ(ReadBytes(saved), "N1 G20\r\nN2 G1 X1.000");
  EXPECT_FALSE(std::filesystem::exists(root_.Path() + "/saved.nc"));
  EXPECT_EQ(boxes_.Shown().size(), 2u);
}

TEST_F(ViewerWindowTest, OnlyARegularProgramFileLoadsAndTheWindowClosesWithoutWaiting) {
  const std::string part = File("PART.nc", Joined({"N1 G1 X1", "N2 G1 X2"}));
  Drop(part);
  const QString nc = NCText();
  const std::string folder = root_.Path() + "/in/";
  const std::vector<std::string> names = testsupport::MakeSpecialFiles(folder, ".nc", kProgramFileLimit + 1);
  ASSERT_FALSE(names.empty());
  const testsupport::ScopedFifoRelease release(folder + "fifo.nc");
  for (const std::string& name : names) {
    const std::size_t before = boxes_.Shown().size();
    Drop(folder + name);
    ASSERT_EQ(boxes_.Shown().size(), before + 1) << name;
    EXPECT_EQ(boxes_.Shown().back().text, folder + name + " file error");
    EXPECT_EQ(boxes_.Shown().back().caption, "error");
    EXPECT_EQ(Title(), part);
    EXPECT_EQ(NCText(), nc);
    EXPECT_EQ(Points(), 2);
  }
  // A window given a FIFO on the command line and closed at once: its load
  // ends without a writer.
  {
    glimrow::CGlimrowApp given;
    char programName[] = "glimrow";
    std::string argument = folder + "fifo.nc";
    char* argv[] = {programName, argument.data(), nullptr};
    ASSERT_TRUE(given.InitInstance(2, argv));
  }
  EXPECT_FALSE(release.Released()) << "a load waited for a writer";
}

// A program just over one of the viewer's limits is refused as one over the
// size limit is, and nothing of it is shown; one with the longest line
// loads whole.
TEST_F(ViewerWindowTest, AProgramJustOverALimitIsRefusedAndNothingOfItShown) {
  const std::string part = File("PART.nc", Joined({"N1 G1 X1", "N2 G1 X2"}));
  Drop(part);
  const QString nc = NCText(), pim = PIMText();
  const std::string longest(glimrow::kProgramLineBytes, 'x');
  // Lines that grow ninefold in inches, to just over the text limit.
  std::string growing;
  while (growing.size() + 5 <= glimrow::kProgramLineBytes) growing += "X3e38";
  const std::size_t inchLine = growing.size() / 5 * 46;
  std::string grown;
  for (std::size_t made = 0; made <= glimrow::kProgramTextLimit; made += inchLine) grown += growing + "\r\n";
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"lines.nc", std::string(static_cast<std::size_t>(glimrow::kProgramLineLimit) + 1, '\n')},
      {"line.nc", "N1 G1 X3\r\n" + longest + "x\r\n"},
      {"inches.nc", grown},
  };
  for (const Case& c : cases) {
    const std::string path = File(c.name, c.bytes);
    const std::size_t before = boxes_.Shown().size();
    Drop(path);
    EXPECT_EQ(boxes_.Shown().size(), before + 1) << c.name;
    if (boxes_.Shown().size() > before) {
      EXPECT_EQ(boxes_.Shown().back().text, path + " file error");
      EXPECT_EQ(boxes_.Shown().back().caption, "error");
    }
    EXPECT_EQ(Title(), part);
    EXPECT_EQ(NCText(), nc);
    EXPECT_EQ(PIMText(), pim);
    EXPECT_EQ(Points(), 2);
  }
  const std::string atLimit = File("longest.nc", "N1 G20 G1 X3\r\n" + longest + "\r\n");
  Drop(atLimit);
  EXPECT_EQ(Title(), atLimit);
  EXPECT_EQ(SplitLines(NCText()), (Lines{"N1 G20 G1 X3", longest}));
  EXPECT_EQ(Points(), 2);  // the x line is a point too
}

// The caption of a picture button with text, right of its picture.
std::optional<std::vector<testsupport::ShownText>> ReadButtonWithText(const QWidget& control) {
  const auto* button = dynamic_cast<const foldane::CBitmapButtonWithText*>(&control);
  if (button == nullptr) return std::nullopt;
  testsupport::ShownText caption;
  caption.text = QString::fromStdString(button->GetCaption());
  caption.font = control.font();
  const CRect room = button->GetCaptionRect();
  caption.room = QRect(room.left, room.top, room.Width(), room.Height());
  caption.drawFormat = DT_SINGLELINE | DT_NOPREFIX;
  return std::vector<testsupport::ShownText>{caption};
}

// Every text the viewer shows fits the control that shows it: the window as
// the program opens it and with a program loaded, the About dialog and the
// progress dialog of a load (testsupport/TextFit.h: each label, button,
// check box and caption against the room its control gives it, measured
// with QFontMetrics).
TEST_F(ViewerWindowTest, EveryTextOfTheViewersWindowsFitsItsControl) {
  testsupport::CTextFitCheck check;
  check.AddReader(ReadButtonWithText);
  check.Check(*frame_, QStringLiteral("viewer"));
  Drop(File("sheet.nc", Joined(kSheetProgram)));
  QApplication::processEvents();
  check.Check(*frame_, QStringLiteral("viewer with a program"));
  const std::unique_ptr<QDialog> about(frame_->MakeAboutDialog());
  about->show();
  QApplication::processEvents();
  check.Check(*about, QStringLiteral("About"));
  // The progress of a load, shown at once, with the whole path of the file.
  Viewer()->CloseButton()->click();
  splitter_->SetLoadPacing(glimrow::LoadPacing{0, 0, 100, 100});
  bool progressChecked = false;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] {
    QProgressDialog* dialog = splitter_->IsLoading() ? splitter_->Load()->ProgressDialog() : nullptr;
    if (progressChecked || dialog == nullptr || !dialog->isVisible()) return;
    check.Check(*dialog, QStringLiteral("load progress"));
    progressChecked = true;
  });
  tick.start(0);
  Drop(File("sheet.nc", Joined(kSheetProgram)));
  tick.stop();
  EXPECT_TRUE(progressChecked);
  std::cout << check.Report();
  EXPECT_TRUE(check.Faults().empty()) << check.Report();
}

TEST_F(ViewerWindowTest, CloseEmptiesAllThreePanesAndKeepsTheTitle) {
  const std::string path = File("PART.nc", Joined({"N1 G21", "N2 G1 X25.4", "N3 G1 Y25.4"}));
  Drop(path);
  ASSERT_EQ(Points(), 2);
  Viewer()->CloseButton()->click();
  EXPECT_EQ(Points(), 0);
  EXPECT_EQ(Viewer()->Slider()->maximum(), 0);
  EXPECT_TRUE(NCText().isEmpty());
  EXPECT_TRUE(PIMText().isEmpty());
  EXPECT_EQ(Title(), path);
}

TEST_F(ViewerWindowTest, SavingOffersTheNextProgramNumberAndWritesCRLF) {
  // Two programs in the PIM folder: the PIM pane offers 000003.pim there.
  const std::string pimFolder = kabrin::MapPath("C:\\GCODE\\PIM\\");
  WriteBytes(pimFolder + "000001.pim", "x");
  WriteBytes(pimFolder + "000002.PIM", "x");
  Drop(File("PART.nc", Joined({"N1 G21", "N2 G1 X25.4"})));
  ASSERT_TRUE(PIMText().startsWith("% 000003,MX,"));

  std::vector<glimrow::SaveFileRequest> asked;
  std::string answer = root_.Path() + "/out/saved.pim";
  std::filesystem::create_directories(root_.Path() + "/out");
  glimrow::CScopedSaveFileAnswerer dialogs([&](const glimrow::SaveFileRequest& request) {
    asked.push_back(request);
    return answer;
  });
  PIM()->SaveButton()->click();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].filter, "PIM File (*.pim)|*.pim|");
  EXPECT_EQ(asked[0].defaultName, "000003.pim");
  EXPECT_EQ(asked[0].folder, pimFolder);
  EXPECT_EQ(ReadBytes(answer), PIMText().replace('\n', "\r\n").toStdString());

  // The NC pane: a text holding CR LF is saved with CR LF, not CR CR LF.
  NC()->Edit()->setPlainText("N1 G20\r\nN2 G1 X1.000\r\n");
  answer = root_.Path() + "/out/saved.nc";
  NC()->SaveButton()->click();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].filter, "NC File (*.nc)|*.nc|");
  EXPECT_EQ(asked[1].defaultName, "");
  EXPECT_EQ(asked[1].folder, "");
  EXPECT_EQ(ReadBytes(answer), "N1 G20\r\nN2 G1 X1.000\r\n");

  // A cancelled dialog writes nothing; an empty text asks nothing.
  answer.clear();
  NC()->SaveButton()->click();
  EXPECT_EQ(asked.size(), 3u);
  NC()->Clear();
  NC()->SaveButton()->click();
  EXPECT_EQ(asked.size(), 3u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_.Path() + "/out"),
                          std::filesystem::directory_iterator()),
            2);
  EXPECT_TRUE(boxes_.Shown().empty());

  // A full device: the message, nothing reported as saved.
  NC()->Edit()->setPlainText("N1 G20");
  answer = "/dev/full";
  NC()->SaveButton()->click();
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_EQ(boxes_.Shown()[0].text, "/dev/full would not open for writing");
}

// Counts the paints of one window's widgets while the window loads.
class PaintsWhileLoading : public QObject {
 public:
  PaintsWhileLoading(QWidget* window, const glimrow::CSplitterWnd3Way* splitter)
      : window_(window), splitter_(splitter) {
    QApplication::instance()->installEventFilter(this);
  }
  ~PaintsWhileLoading() override { QApplication::instance()->removeEventFilter(this); }
  int Count() const { return count_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched->isWidgetType() && splitter_->IsLoading() &&
        static_cast<QWidget*>(watched)->window() == window_) {
      ++count_;
    }
    return false;
  }

 private:
  QWidget* window_;
  const glimrow::CSplitterWnd3Way* splitter_;
  int count_ = 0;
};

TEST_F(ViewerWindowTest, ALongLoadKeepsTheWindowPaintingShowsProgressAndTakesNoInput) {
  Lines program = {"N1 G21 G90 (raster)"};
  for (int i = 0; i < 600; ++i) {
    program.push_back("N" + std::to_string(i + 2) + " G1 X" + std::to_string(i % 300) + " Y" + std::to_string(i / 300) +
                      " Z-2.54");
  }
  const std::string path = File("LONG.nc", Joined(program));
  Drop(path);  // paced as every load is
  const QString nc = NCText(), pim = PIMText();
  const int points = Points();
  ASSERT_EQ(points, 600);
  Viewer()->CloseButton()->click();

  // The same program in many small steps, the progress shown at once.
  splitter_->SetLoadPacing(glimrow::LoadPacing{0, 0, 100, 100});
  PaintsWhileLoading paints(frame_, splitter_);
  int ticks = 0;
  bool dialogOverFrame = false, otherDropTaken = false;
  QMimeData other;
  other.setUrls({QUrl::fromLocalFile(QString::fromStdString(File("OTHER.nc", "N1 G1 X1\r\n")))});
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] {
    if (!splitter_->IsLoading()) return;
    ++ticks;
    if (QProgressDialog* dialog = splitter_->Load()->ProgressDialog(); dialog != nullptr && dialog->isVisible()) {
      if (!dialogOverFrame) testsupport::SaveImage(dialog->grab().toImage(), "glimrow_load_progress");
      dialogOverFrame |= dialog->parentWidget() == frame_;
    }
    QDragEnterEvent enter(QPoint(frame_->width() / 2, frame_->height() / 2), Qt::CopyAction, &other, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(frame_, &enter);
    otherDropTaken |= enter.isAccepted();
    QTest::mouseClick(Viewer()->CloseButton(), Qt::LeftButton);  // held back
  });
  tick.start(0);
  Drop(path);
  tick.stop();

  EXPECT_GT(ticks, 0);
  EXPECT_GT(paints.Count(), 0);
  EXPECT_TRUE(dialogOverFrame);
  EXPECT_FALSE(otherDropTaken);
  EXPECT_EQ(Title(), path);
  EXPECT_EQ(NCText(), nc);
  EXPECT_EQ(PIMText(), pim);
  EXPECT_EQ(Points(), points);
  EXPECT_EQ(Viewer()->Slider()->maximum(), points);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(frame_->findChild<QProgressDialog*>(), nullptr);
  testsupport::SaveImage(frame_->grab().toImage(), "glimrow_long_program");
}

// What the operator sees of a sheet program the engine saved: the NC
// program ("Contour.NC") and its PIM program ("000001.PIM") as the
// workstation writes them.
class ViewerEngineFilesTest : public ViewerWindowTest {
 protected:
  void SaveEnginePrograms() {
    const std::string folder = kabrin::MapPath("c:\\zoruvavu\\data\\GCode\\Batch_1_Sheet_0\\");
    std::filesystem::create_directories(folder);
    CBlockTextArray nc;
    for (const std::string& line : kSheetProgram) nc.Append(line.c_str());
    contour_ = folder + "Contour.NC";
    ASSERT_TRUE(nc.SaveToFile(contour_.c_str()));
    CBlockTextArray pim;
    for (const std::string& line : kSheetProgram) pim.Append(line.c_str());
    CString errors;
    ConvertBlockToPIM(pim, "000001", errors);
    ASSERT_EQ(errors, "");
    program_ = folder + "000001.PIM";
    ASSERT_TRUE(pim.SaveToFile(program_.c_str()));
  }

  // Loads both files and answers what the panes showed.
  void LoadBoth(Lines& pimPane, Lines& pimFilePane, int& ncPoints, int& pimPoints) {
    Drop(contour_);
    pimPane = SplitLines(PIMText());
    ncPoints = Points();
    frame_->resize(1200, 800);
    QApplication::processEvents();
    testsupport::SaveImage(frame_->grab().toImage(), "glimrow_contour_nc");
    Drop(program_);
    pimFilePane = SplitLines(PIMText());
    pimPoints = Points();
  }

  std::string contour_;
  std::string program_;
};

TEST_F(ViewerEngineFilesTest, ThePIMPaneMatchesTheWorkstationsProgramAndTheProgramLoadsUnchanged) {
  SaveEnginePrograms();
  Lines pimPane, pimFilePane;
  int ncPoints = 0, pimPoints = 0;
  LoadBoth(pimPane, pimFilePane, ncPoints, pimPoints);

  const Lines saved = SplitLines(QString::fromStdString(ReadBytes(program_)).remove('\r').chopped(1));
  ASSERT_EQ(pimPane.size(), saved.size());
  for (std::size_t i = 0; i < saved.size(); ++i) {
    if (saved[i].rfind("N8 ", 0) == 0 || saved[i].rfind("N9 ", 0) == 0) {
      // The workstation's preamble remarks are not the viewer's.
      EXPECT_EQ(saved[i].substr(0, saved[i].find(" ;")), pimPane[i]);
    } else {
      EXPECT_EQ(pimPane[i], saved[i]) << "line " << i;
    }
  }
  EXPECT_EQ(pimFilePane, saved);
  EXPECT_EQ(ncPoints, 11);
  // The PIM program's points: those of the NC program, and its header and
  // preamble moves before them.
  EXPECT_GE(pimPoints, ncPoints);
  EXPECT_EQ(Title(), program_);

  // The same texts under a decimal-comma locale.
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "scripts/install-deps makes de_DE.UTF-8";
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  Lines germanPane, germanFilePane;
  int germanNC = 0, germanPIM = 0;
  LoadBoth(germanPane, germanFilePane, germanNC, germanPIM);
  std::setlocale(LC_ALL, "C");
  QLocale::setDefault(QLocale::c());
  EXPECT_EQ(germanPane, pimPane);
  EXPECT_EQ(germanFilePane, pimFilePane);
  EXPECT_EQ(germanNC, ncPoints);
}

}  // namespace
