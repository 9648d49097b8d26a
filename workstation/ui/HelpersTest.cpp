#include <gtest/gtest.h>

#include <QFile>
#include <QUrl>

#include "mfcgui/Window.h"
#include "testsupport/MessageBoxScript.h"
#include "testsupport/UrlCatcher.h"
#include "testsupport/TempDataRoot.h"
#include "workstation/ui/ControlHelpers.h"
#include "workstation/ui/ShellHelpers.h"
#include "workstation/windowservices/Prompts.h"

namespace {

TEST(ControlHelpers, ControlsAreStretchedAndCentredInTheirParent) {
  QWidget parent;
  parent.resize(400, 300);
  QWidget child(&parent);
  MoveWindow(child, CRect(10, 20, 60, 40));
  StretchControl(parent, child, 400, 300);
  EXPECT_EQ(GetRectInParent(child), CRect(10, 20, 390, 300));
  // The child is put back to its first rectangle because the stretch before changed its bottom to
  // 300.
  MoveWindow(child, CRect(10, 20, 60, 40));
  StretchControlWidth(parent, child, 400);
  EXPECT_EQ(GetRectInParent(child), CRect(10, 20, 390, 40));
  // A width of 51 leaves an odd remainder of 349, which shows the rounding down.
  MoveWindow(child, CRect(10, 20, 61, 40));
  CenterControlHorizontally(parent, child, 400);
  EXPECT_EQ(GetRectInParent(child), CRect(174, 20, 225, 40)) << "(400 - 51) / 2";
}

TEST(ControlHelpers, AComboSelectionIsItsIndexAndText) {
  QComboBox combo;
  CString text = "untouched";
  // An empty combo box has the current index -1.
  EXPECT_EQ(GetComboSelection(&combo, text), -1);
  combo.addItems({QStringLiteral("Heel Toe"), QStringLiteral("Medial Lateral")});
  // Qt selects the first entry when entries are added to an empty combo box, so the selection has
  // to be cleared explicitly.
  combo.setCurrentIndex(-1);
  EXPECT_EQ(GetComboSelection(&combo, text), -1);
  EXPECT_EQ(text, "untouched");
  combo.setCurrentIndex(1);
  EXPECT_EQ(GetComboSelection(&combo, text), 1);
  EXPECT_EQ(text, "Medial Lateral");
  EXPECT_EQ(GetComboSelection(nullptr, text), -1);
}

// batch
//   sheet 0
//     File Names
//       Contour.NC
//     #1 item
//   sheet 1
//     File Names (no files)
//     #1 item
//   sheet 2 (no children)
//   sheet 3
//     File Names
//       Trim.NC
class TreeHelpersTest : public ::testing::Test {
 protected:
  // Builds the twelve items drawn above. Items without a member to hold them are reached only
  // through counts and sibling walks. Sheet 2 stays childless between two sheets that have
  // children, which the expand test relies on.
  void SetUp() override {
    batch = tree.InsertItem("batch", 0, 0);
    sheet0 = tree.InsertItem("sheet 0", 0, 0, batch);
    names0 = tree.InsertItem("File Names", 0, 0, sheet0);
    file0 = tree.InsertItem("Contour.NC", 0, 0, names0);
    item0 = tree.InsertItem("#1 item", 0, 0, sheet0);
    sheet1 = tree.InsertItem("sheet 1", 0, 0, batch);
    names1 = tree.InsertItem("File Names", 0, 0, sheet1);
    tree.InsertItem("#1 item", 0, 0, sheet1);
    tree.InsertItem("sheet 2", 0, 0, batch);
    sheet3 = tree.InsertItem("sheet 3", 0, 0, batch);
    names3 = tree.InsertItem("File Names", 0, 0, sheet3);
    tree.InsertItem("Trim.NC", 0, 0, names3);
  }
  CTreeCtrl tree;
  HTREEITEM batch, sheet0, names0, file0, item0, sheet1, names1, sheet3, names3;
};

TEST_F(TreeHelpersTest, RootAndDepthCountAncestors) {
  EXPECT_EQ(GetRootItem(tree, file0), batch);
  EXPECT_EQ(GetRootItem(tree, batch), batch);
  EXPECT_EQ(GetItemDepth(tree, batch), 0);
  EXPECT_EQ(GetItemDepth(tree, sheet1), 1);
  EXPECT_EQ(GetItemDepth(tree, item0), 2);
  EXPECT_EQ(GetItemDepth(tree, file0), 3);
}

TEST_F(TreeHelpersTest, ExpandBranchWalksSiblingsUntilOneHasNoChildren) {
  ExpandBranch(tree, batch, TVE_EXPAND);
  EXPECT_TRUE(batch->isExpanded());
  EXPECT_TRUE(sheet0->isExpanded());
  EXPECT_TRUE(names0->isExpanded());
  EXPECT_TRUE(sheet1->isExpanded());
  EXPECT_FALSE(sheet3->isExpanded()) << "sheet 2 has no children, so the walk along the sheets stops there";
  // Collapsing walks the same path, so names0 is closed as well and not merely hidden under its
  // closed parent.
  ExpandBranch(tree, batch, TVE_COLLAPSE);
  EXPECT_FALSE(batch->isExpanded());
  EXPECT_FALSE(names0->isExpanded());
}

TEST_F(TreeHelpersTest, DeleteChildItemsLeavesTheItem) {
  DeleteChildItems(tree, sheet0);
  EXPECT_FALSE(tree.ItemHasChildren(sheet0));
  EXPECT_EQ(tree.GetNextSiblingItem(sheet0), sheet1);
  // Of the twelve items three are gone: names0, the file0 below it, and item0.
  EXPECT_EQ(tree.GetCount(), 9u);
}

TEST(ShellHelpers, AFolderOpensThroughTheDesktopAtItsMappedPath) {
  testsupport::TempDataRoot root;
  testsupport::UrlCatcher catcher;
  ExploreFolder("c:\\zoruvavu\\data\\LAST_SAVED\\GCode\\Batch_12_Sheet_0");
  // An empty path must open nothing, so the count below stays at one.
  ExploreFolder("");
  ASSERT_EQ(catcher.Opened().size(), 1u);
  // The drive "c:" becomes the folder "c" under the data root, and backslashes become slashes.
  EXPECT_EQ(catcher.Opened()[0].toLocalFile(),
            QString::fromStdString(root.Path() + "/c/zoruvavu/data/LAST_SAVED/GCode/Batch_12_Sheet_0"));
}

TEST(ShellHelpers, TheGCodeFileGetsNcOnlyWhenItsNameHasNoDot) {
  testsupport::TempDataRoot root;
  // The dot in the folder's name shows that the extension test looks at the file name alone:
  // "out.d" must not keep "test" from getting its ".nc".
  const std::string folder = root.Folder("out.d");
  std::optional<CString> answer;
  std::vector<PromptRequest> requests;
  // The lambda reads answer by reference, so each round of the loop can set a new choice without a
  // new answerer. An empty optional stands for a cancelled dialog.
  const CScopedPromptAnswerer prompts([&](const PromptRequest& request) {
    requests.push_back(request);
    return answer;
  });

  struct Case {
    std::optional<CString> chosen;
    CString expected;
  };
  const Case cases[] = {
      {folder + "test", folder + "test.nc"},
      {folder + "test.txt", folder + "test.txt"},
      {std::nullopt, ""},
  };
  std::filesystem::create_directories(folder);
  for (const Case& c : cases) {
    answer = c.chosen;
    CStdioFile file;
    EXPECT_EQ(AskSaveGCodeFile(file), c.expected);
    // A file is open exactly when a path is answered; the cancelled case gives neither.
    EXPECT_EQ(file != nullptr, !c.expected.empty());
    if (file) {
      std::fputs("N0 G90\r\n", file.get());
      // Closing the file flushes its buffer; before that the bytes might not be on disk for the
      // read below.
      file.reset();
      QFile written(QString::fromStdString(c.expected));
      ASSERT_TRUE(written.open(QIODevice::ReadOnly));
      EXPECT_EQ(written.readAll(), QByteArray("N0 G90\r\n"));
    }
  }
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests[0].kind, PromptRequest::Kind::kSaveFile);
  EXPECT_EQ(requests[0].title, QStringLiteral("G-Code"));
  EXPECT_EQ(requests[0].filters, QStringList{QStringLiteral("CNC text file (*.nc)")});
}

TEST(ShellHelpers, AFileThatCannotBeOpenedIsReportedAndAnswersNothing) {
  testsupport::TempDataRoot root;
  // This folder is not created, so opening the file in it fails. The chosen name has no dot, hence
  // the ".nc" in the reported path.
  const CString missing = root.Folder("no such folder") + "test";
  const CScopedPromptAnswerer prompts([&](const PromptRequest&) { return std::optional<CString>(missing); });
  testsupport::MessageBoxScript script;
  CStdioFile file;
  EXPECT_EQ(AskSaveGCodeFile(file), "");
  EXPECT_EQ(file, nullptr);
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].text, "error opening file " + missing + ".nc");
  EXPECT_EQ(script.Shown()[0].caption, "File Error");
  // 16 is MB_ICONERROR with the plain OK button, whose value is 0.
  EXPECT_EQ(script.Shown()[0].style, 16u);
}

}  // namespace
