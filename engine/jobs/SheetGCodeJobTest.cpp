// The sheet G-code job on real feet: the programs of a small batch made on
// the job's worker and checked line by line, the program modes, the order
// of the items, skip tiles, the combined pass direction, cancellation and
// failure leaving the sheets as they were, and the settings check.
#include "engine/jobs/SheetGCodeJob.h"

#include <gtest/gtest.h>

#include <clocale>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/batch/PackedBatchedSheets.h"
#include "engine/jobs/JobTestFixture.h"
#include "engine/jobs/ProgramRenumbering.h"
#include "mfc/StringFormat.h"

namespace {

using jobtest::FootSpec;
using jobtest::JobTest;
using jobtest::MakeFootItem;
using jobtest::NcLine;
using jobtest::ReadProgram;
using jobtest::RunToEnd;
using jobtest::Texts;

// The lines without their numbers.
std::vector<std::string> Unnumbered(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  // Each line is taken as a CString copy, since StripLineNumber edits its argument in place; the
  // caller's lines keep their numbers. A line without a number comes through unchanged.
  for (CString line : lines) {
    StripLineNumber(line);
    out.push_back(line);
  }
  return out;
}

// Every move of an item (from its comment to the next item's) lies on the
// item's tile.
void CheckItemsOnTheirTiles(const CBlockTextArray& block, CBasePackedSheet& sheet, const char* which) {
  SCOPED_TRACE(which);
  // Tiles are looked up by foot ID, so the feet on a sheet need distinct IDs: a second tile with
  // the same ID would overwrite the rectangle of the first.
  std::map<std::string, CRect> tiles;
  for (POSITION pos = sheet.GetTiles().HeadPosition(); pos != nullptr;) {
    const CBaseRectTile* tile = sheet.GetTiles().RetrieveNext(pos);
    tiles[tile->GetFoot()->GetIDString()] = tile->GetRect();
  }
  const CCNCConfig& config = CCNCConfig::GetReference();
  const std::string key = std::string(" ** ") + which + " path for ";
  // Null until the first item comment is met, so moves before any item are not checked against a
  // tile.
  const CRect* rect = nullptr;
  int moves = 0;
  for (const NcLine& line : ReadProgram(block)) {
    const std::size_t at = line.text.find(key);
    if (at != std::string::npos) {
      // The ID runs from the end of the key to the next blank, so it must not contain one: " **
      // trim path for L5 ..." gives "L5". With no blank after it, the oversized count makes substr
      // take the rest of the line.
      const std::string id = line.text.substr(at + key.size(), line.text.find(' ', at + key.size()) - at - key.size());
      // A failed ASSERT here returns from this helper alone; the calling test records the failure
      // and goes on. The check also keeps the next line from adding an empty rectangle for an
      // unknown ID.
      ASSERT_EQ(tiles.count(id), 1u) << line.text;
      rect = &tiles[id];
      continue;
    }
    if (rect == nullptr || !line.x || !line.y) continue;
    ++moves;
    // The program is in millimetres from the machine's origin, the tile in tenths of a millimetre
    // from the sheet's corner. With an X zero of 40, X240 becomes (240 - 40) * 10 = 2000, the left
    // edge of a tile at 2000.
    const double x = (*line.x - config.GetXZero()) * 10.0, y = (*line.y - config.GetYZero()) * 10.0;
    // The slack of 1e-3 tile units, a ten-thousandth of a millimetre, absorbs the rounding of the
    // printed coordinates.
    ASSERT_GE(x, rect->left - 1e-3) << line.text;
    ASSERT_LE(x, rect->right + 1e-3) << line.text;
    ASSERT_GE(y, rect->top - 1e-3) << line.text;
    ASSERT_LE(y, rect->bottom + 1e-3) << line.text;
  }
  // Without this the check would pass on a program whose comments never match the key, as rect
  // would stay null and no move would be compared.
  EXPECT_GT(moves, 20);
}

// The checks every program of a sheet must pass: lines numbered from N0
// without a gap, a feed set before the first feed move, every Z within the
// machine's limits, every X and Y on the sheet.
void CheckProgram(const CBlockTextArray& block, const CBasePackedSheet& sheet, const std::string& name) {
  SCOPED_TRACE(name);
  const CCNCConfig& config = CCNCConfig::GetReference();
  const double xZero = config.GetXZero(), yZero = config.GetYZero();
  // Sheet sizes are in tenths of a millimetre: a width of 1600 allows X from the zero up to the
  // zero plus 160.
  const double width = sheet.GetWidth() / 10.0, length = sheet.GetLength() / 10.0;
  const double minZ = config.GetMinimumZ(), maxZ = config.GetMaximumZ();
  bool feedSet = false;
  int moves = 0;
  unsigned long expected = 0;
  for (const NcLine& line : ReadProgram(block)) {
    ASSERT_TRUE(line.numbered) << line.text;
    // The counter advances with each line read, comments included, so a gap, a repeat or a restart
    // at N0 in mid-program fails at the line where it occurs.
    ASSERT_EQ(line.number, expected++) << line.text;
    // Noted before the move is tested, so a feed given on the same line as the first G1 counts.
    // Once set it holds for the rest of the program.
    if (line.f) feedSet = true;
    if (line.code == "G1" || line.code == "G01") {
      ASSERT_TRUE(feedSet) << "a feed move without a feed: " << line.text;
    }
    if (line.z) {
      ASSERT_GE(*line.z, minZ - 1e-5) << line.text;
      ASSERT_LE(*line.z, maxZ + 1e-5) << line.text;
    }
    // Lines that give just one of the two coordinates are not checked or counted here.
    if (line.x && line.y) {
      ++moves;
      ASSERT_GE(*line.x, xZero) << line.text;
      ASSERT_LE(*line.x, xZero + width) << line.text;
      ASSERT_GE(*line.y, yZero) << line.text;
      ASSERT_LE(*line.y, yZero + length) << line.text;
    }
  }
  EXPECT_GT(moves, 0);
}

// Adds the reading of item comments to the shared sheet fixture, which supplies the sheets and the
// placing of tiles used below. The order of the IDs returned is the order in which the program
// mills the items.
class SheetGCodeJobTest : public jobtest::SheetJobTest {
 protected:
  // The foot IDs named by the comments of a program, in order.
  static std::vector<std::string> Items(const CBlockTextArray& block, const char* which) {
    std::vector<std::string> ids;
    const std::string key = std::string(" ** ") + which + " path for ";
    for (const std::string& text : Texts(block)) {
      const std::size_t at = text.find(key);
      if (at != std::string::npos) ids.push_back(text.substr(at + key.size(), text.find(' ', at + key.size()) - at - key.size()));
    }
    return ids;
  }
};

// Lays out three feet on at least two sheets, runs the job over them, checks each program by
// itself and against the tiles, then runs again under another locale and compares the text. The
// round is repeated for each kind of item.
TEST_F(SheetGCodeJobTest, ASmallBatchOnItsWorkerGivesSoundProgramsInAnyLocale) {
  const struct {
    const char* kind;
    bool positive;
    float clipFraction;
  } kinds[] = {{"heel counters", false, 0.3f}, {"whole negatives", false, 1.0f}, {"positives", true, 0.3f}};
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.kind);
    // The clip fraction and the default side are shared settings, so each round sets both before
    // its layout is made.
    CCNCConfig::GetReference().SetPcntClipHlCnt(kind.clipFraction);
    CBaseRectTile::SetDefaultPositive(kind.positive);
    // Sheets small enough that the three feet need two of them.
    CPackedBatchedSheets layout(kind.positive ? 2000 : 1600, kind.clipFraction < 1.0f && !kind.positive ? 3800 : 5000);
    ASSERT_TRUE(layout.AddItem(MakeFootItem({"L5", 0, 5, 2})));
    ASSERT_TRUE(layout.AddItem(MakeFootItem({"R5", 1, 5, 1})));
    ASSERT_TRUE(layout.AddItem(MakeFootItem({"L9", 0, 9, 3})));
    // With a single sheet the run would never pass from one sheet to the next, and the hand-over
    // of several sheets' programs would go untested.
    ASSERT_GE(layout.GetSheetCount(), 2);
    CBasePackedSheetArray sheets(false);
    for (int i = 0; i < layout.GetSheetCount(); ++i) sheets.Add(layout.GetSheet(i));

    CMultiSheetGCodeTask job(&sheets);
    CString title;
    job.GetTitle(title);
    EXPECT_EQ(title, mfc::FormatString("Batch %d  Total Elements 3", layout.GetBatchNumber()));
    // The total counts feet across all the sheets, not sheets, and is known before the run starts.
    EXPECT_EQ(job.GetTotal(), 3);
    RunToEnd(job);
    ASSERT_TRUE(job.IsDone()) << job.GetErrorText();
    EXPECT_EQ(job.GetErrorText(), "");

    // Copies for the later comparison, two per sheet: the contour of sheet i at 2 * i, its trim at
    // 2 * i + 1. They must be copies, as the second run replaces the blocks on the same sheets.
    std::vector<std::vector<std::string>> programs;
    for (int i = 0; i < sheets.GetSize(); ++i) {
      CBasePackedSheet& sheet = *sheets.GetAt(i);
      CheckProgram(sheet.GetContourBlock(), sheet, "contour of sheet " + std::to_string(i));
      CheckProgram(sheet.GetTrimBlock(), sheet, "trim of sheet " + std::to_string(i));
      CheckItemsOnTheirTiles(sheet.GetContourBlock(), sheet, "contour");
      CheckItemsOnTheirTiles(sheet.GetTrimBlock(), sheet, "trim");
      EXPECT_EQ(Items(sheet.GetContourBlock(), "contour"), Items(sheet.GetTrimBlock(), "trim"));
      // One comment per tile shows that no item was dropped or written twice; it holds because
      // this layout has no skip tiles.
      EXPECT_EQ(static_cast<int>(Items(sheet.GetContourBlock(), "contour").size()), sheet.GetTileCount());
      programs.push_back(Texts(sheet.GetContourBlock()));
      programs.push_back(Texts(sheet.GetTrimBlock()));
    }

    // The same bytes under a decimal-comma locale.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
        << "the de_DE.UTF-8 locale is missing (scripts/install-deps)";
    CMultiSheetGCodeTask again(&sheets);
    RunToEnd(again);
    // Restored before the assertions, because a failing ASSERT_TRUE leaves the test at once and
    // would carry the locale into the tests that follow.
    std::setlocale(LC_ALL, "C");
    ASSERT_TRUE(again.IsDone()) << again.GetErrorText();
    for (int i = 0; i < sheets.GetSize(); ++i) {
      EXPECT_EQ(Texts(sheets.GetAt(i)->GetContourBlock()), programs[2 * i]) << "sheet " << i;
      EXPECT_EQ(Texts(sheets.GetAt(i)->GetTrimBlock()), programs[2 * i + 1]) << "sheet " << i;
    }
  }
}

// Runs an alternate orthotic beside a plain one under three trim pass types, with the single-sheet
// processor instead of the multi-sheet task.
TEST_F(SheetGCodeJobTest, AlternateOrthoticsAndPlungeTrimsStayOnTheirTiles) {
  CCNCConfig::GetReference().SetPcntClipHlCnt(1.0f);
  for (short passType : {1, 3, 4}) {
    SCOPED_TRACE(testing::Message() << "trim pass type " << passType);
    CCNCConfig::GetReference().SetTrimPassType(passType);
    // The sheets of the previous pass type are dropped, so each round checks programs on a fresh
    // sheet.
    sheets_.Flush();
    CBasePackedSheet& sheet = Sheet();
    CRectTile* alternate = Place(sheet, new CRectTile(MakeFootItem({"ALT", 0, 5, 2})), 2000, 1000);
    alternate->SetAltOrtho(true);
    Place(sheet, new CRectTile(MakeFootItem({"PLAIN", 1, 5, 1})), 5000, 1000);
    CBatchSheetGCodeProcessor job;
    job.SetCurrentSheet(&sheet);
    RunToEnd(job);
    ASSERT_TRUE(job.IsDone()) << job.GetErrorText();
    CheckProgram(sheet.GetContourBlock(), sheet, "contour");
    CheckProgram(sheet.GetTrimBlock(), sheet, "trim");
    CheckItemsOnTheirTiles(sheet.GetContourBlock(), sheet, "contour");
    CheckItemsOnTheirTiles(sheet.GetTrimBlock(), sheet, "trim");
  }
}

// Runs the same sheet through the four modes and compares the texts. Since the sheet is reused, an
// empty program also shows that the one left by the mode before was replaced.
TEST_F(SheetGCodeJobTest, TheModesChooseAndMergeThePrograms) {
  CBasePackedSheet& sheet = Sheet();
  Place(sheet, new CRectTile(MakeFootItem({"L5", 0, 5, 2})), 2000, 1000);
  std::map<int, std::vector<std::string>> contour, trim;
  for (short mode : {0, 1, 2, 3}) {
    // Set before the job is constructed, since its writer loads the settings in the constructor.
    CCNCConfig::GetReference().SetGCodesGenerated(mode);
    CBatchSheetGCodeProcessor job;
    job.SetCurrentSheet(&sheet);
    RunToEnd(job);
    ASSERT_TRUE(job.IsDone()) << job.GetErrorText();
    contour[mode] = Texts(sheet.GetContourBlock());
    trim[mode] = Texts(sheet.GetTrimBlock());
    for (const CBlockTextArray* block : {&sheet.GetContourBlock(), &sheet.GetTrimBlock()}) {
      // An empty block is the expected result in some modes and would fail CheckProgram, which
      // requires at least one move.
      if (block->GetSize() > 0) CheckProgram(*block, sheet, "mode " + std::to_string(mode));
    }
  }
  const std::string header = "N0 (MM units, feedrate override off, feedrate mode per min, motion from origin)";
  ASSERT_FALSE(contour[0].empty());
  ASSERT_FALSE(trim[0].empty());
  EXPECT_EQ(contour[0][0], header);
  EXPECT_EQ(trim[0][0], header) << "each program with its own header and numbers";
  // The sheet still holds the programs of mode 3, the last one run, so the trim comment of its one
  // item is found in the contour block.
  EXPECT_EQ(Items(sheet.GetContourBlock(), "trim").size(), 1u);

  EXPECT_EQ(contour[1], contour[0]) << "contour only";
  EXPECT_TRUE(trim[1].empty());
  EXPECT_TRUE(contour[2].empty()) << "trim only";
  EXPECT_EQ(trim[2], trim[0]);

  // One program: the contour, then the trim lines numbered on.
  EXPECT_TRUE(trim[3].empty());
  // The expected program is built from the two separate ones of mode 0: the contour, the comment
  // that opens the trim run, then the trim without its four header lines. Numbers are left out
  // because they differ by design; CheckProgram has already tested them in the loop.
  std::vector<std::string> merged = Unnumbered(contour[0]);
  merged.push_back("(** starting trim pass run **)");
  const std::vector<std::string> trimLines = Unnumbered(trim[0]);
  merged.insert(merged.end(), trimLines.begin() + 4, trimLines.end());  // without the trim header
  EXPECT_EQ(Unnumbered(contour[3]), merged);
}

TEST_F(SheetGCodeJobTest, ItemsGoFromTheTopEdgeDownAndSkipTilesWriteNothing) {
  CCNCConfig::GetReference().SetGCodesGenerated(2);  // the trim program shows the order
  CBasePackedSheet& sheet = Sheet();
  // LOW joins the sheet first but lies lowest, so the order of insertion and the order of milling
  // differ. FIRST and SECOND share the top 1000, and the sheet's order decides between them.
  Place(sheet, new CRectTile(MakeFootItem({"LOW", 0, 5, 2})), 2000, 9000);
  Place(sheet, new CRectTile(MakeFootItem({"FIRST", 1, 5, 1})), 2000, 1000);
  Place(sheet, new CRectTile(MakeFootItem({"SECOND", 0, 5, 1})), 5000, 1000);
  Place(sheet, new CSkipRectTile(0), 8000, 0);
  CBatchSheetGCodeProcessor job;
  job.SetCurrentSheet(&sheet);
  RunToEnd(job);
  ASSERT_TRUE(job.IsDone()) << job.GetErrorText();
  EXPECT_EQ(Items(sheet.GetTrimBlock(), "trim"), (std::vector<std::string>{"FIRST", "SECOND", "LOW"}));
  CheckProgram(sheet.GetTrimBlock(), sheet, "trim");
  // The skip tile at the top would have made the first pass start at Y 0.
  for (const NcLine& line : ReadProgram(sheet.GetTrimBlock())) {
    if (line.y) {
      // The highest foot tile begins at 1000 tenths, 100 mm below the Y zero, and the skip tile at
      // 0. A bound of 50 mm lies between the two, so a pass starting at the skip tile fails.
      ASSERT_GT(*line.y, CCNCConfig::GetReference().GetYZero() + 50.0) << line.text;
    }
  }
}

TEST_F(SheetGCodeJobTest, TheCombinedDirectionWritesTheRasterThenTheRows) {
  CCNCConfig::GetReference().SetGCodesGenerated(1);
  CBasePackedSheet& sheet = Sheet();
  Place(sheet, new CRectTile(MakeFootItem({"R5", 1, 5, 1})), 2000, 1000);
  std::map<int, std::vector<std::string>> bodies;
  for (short direction : {0, 1, 2}) {
    // The directions run in the order 0, 1, 2, giving the back and forth body, the side to side
    // body and the combined one, all from the same tile.
    CCNCConfig::GetReference().SetPassDirection(direction);
    CBatchSheetGCodeProcessor job;
    job.SetCurrentSheet(&sheet);
    RunToEnd(job);
    ASSERT_TRUE(job.IsDone()) << job.GetErrorText();
    const std::vector<std::string> lines = Unnumbered(Texts(sheet.GetContourBlock()));
    // Five lines are dropped, the four of the header and the item's comment, because the combined
    // program has them once and not once per direction.
    bodies[direction].assign(lines.begin() + 5, lines.end());  // after the header and the item's comment
  }
  std::vector<std::string> both = bodies[0];
  both.insert(both.end(), bodies[1].begin(), bodies[1].end());
  // If both directions wrote the same lines, the comparison that follows could not tell their
  // order.
  EXPECT_NE(bodies[0], bodies[1]);
  EXPECT_EQ(bodies[2], both);
}

// Cancels itself as the second tile begins.
class CancellingJob : public CMultiSheetGCodeTask {
 public:
  using CMultiSheetGCodeTask::CMultiSheetGCodeTask;
  // The base call comes first, so the progress is recorded before the cancel. Cancelling from
  // within the run stops it at a fixed item, so the test does not depend on timing.
  void SetProgressIndex(int index) override {
    CMultiSheetGCodeTask::SetProgressIndex(index);
    if (index == 1) Cancel();
  }
};

// Three runs share the same two sheets: one cancelled, one failing, one completing. The first two
// must leave the old blocks, file names and completion mark alone, which the lambda checks after
// each.
TEST_F(SheetGCodeJobTest, ACancelledOrFailedRunLeavesTheSheetsAsTheyWere) {
  CCNCConfig::GetReference().SetGCodesGenerated(2);
  CBasePackedSheet& first = Sheet();
  Place(first, new CRectTile(MakeFootItem({"A", 0, 5, 2})), 2000, 1000);
  Place(first, new CRectTile(MakeFootItem({"B", 1, 5, 1})), 5000, 1000);
  CBasePackedSheet& second = Sheet();
  Place(second, new CRectTile(MakeFootItem({"C", 0, 5, 1})), 2000, 1000);
  for (CBasePackedSheet* sheet : {&first, &second}) {
    sheet->GetContourBlock().Append("OLD CONTOUR");
    sheet->GetTrimBlock().Append("OLD TRIM");
    sheet->SetContourFileName("c:\\old\\Contour.NC");
    sheet->SetTrimFileName("c:\\old\\Trim.NC");
  }
  auto unchanged = [&] {
    for (CBasePackedSheet* sheet : {&first, &second}) {
      EXPECT_EQ(Texts(sheet->GetContourBlock()), std::vector<std::string>{"OLD CONTOUR"});
      EXPECT_EQ(Texts(sheet->GetTrimBlock()), std::vector<std::string>{"OLD TRIM"});
      EXPECT_EQ(sheet->GetContourFileName(), "c:\\old\\Contour.NC");
      EXPECT_EQ(sheet->GetTrimFileName(), "c:\\old\\Trim.NC");
      EXPECT_EQ(sheet->GetTileCount(), sheet == &first ? 2 : 1);
      EXPECT_FALSE(sheet->IsProgramComplete());
    }
  };

  CancellingJob cancelled(&sheets_);
  RunToEnd(cancelled);
  // A cancelled run is told from a failed one by its empty error text; neither counts as done.
  EXPECT_FALSE(cancelled.IsDone());
  EXPECT_EQ(cancelled.GetErrorText(), "");
  unchanged();

  // A mill that cannot be set up for the cutter and spacing fails the job.
  CCNCConfig::GetReference().SetPathSpacingTenthsMM(25);
  CMultiSheetGCodeTask failed(&sheets_);
  RunToEnd(failed);
  EXPECT_FALSE(failed.IsDone());
  EXPECT_EQ(failed.GetErrorText(), "Invalid Cut Path Dimensions");
  unchanged();

  // Run to its end, the job replaces the programs and forgets the files.
  CCNCConfig::GetReference().SetPathSpacingTenthsMM(20);
  CMultiSheetGCodeTask done(&sheets_);
  RunToEnd(done);
  ASSERT_TRUE(done.IsDone()) << done.GetErrorText();
  EXPECT_EQ(Items(first.GetTrimBlock(), "trim"), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(Items(second.GetTrimBlock(), "trim"), std::vector<std::string>{"C"});
  // In trim-only mode the old contour is replaced by an empty program, not kept, so the sheet
  // never pairs a new trim with an outdated contour.
  EXPECT_TRUE(first.GetContourBlock().IsEmpty());
  EXPECT_EQ(first.GetContourFileName(), "");
  EXPECT_EQ(second.GetTrimFileName(), "");
  EXPECT_TRUE(first.IsProgramComplete());
  EXPECT_TRUE(second.IsProgramComplete());
}

// Having nothing to mill is a success, not a failure, both for a sheet without tiles and for an
// array without sheets.
TEST_F(SheetGCodeJobTest, ASheetWithoutTilesKeepsItsProgramsAndAnEmptyBatchIsDone) {
  CBasePackedSheet& sheet = Sheet();
  sheet.GetContourBlock().Append("KEPT");
  CMultiSheetGCodeTask job(&sheets_);
  RunToEnd(job);
  EXPECT_TRUE(job.IsDone());
  EXPECT_EQ(Texts(sheet.GetContourBlock()), std::vector<std::string>{"KEPT"});

  CBasePackedSheetArray none(false);
  CMultiSheetGCodeTask empty(&none);
  CString title;
  empty.GetTitle(title);
  EXPECT_EQ(title, "Batch is empty");
  RunToEnd(empty);
  EXPECT_TRUE(empty.IsDone());
}

// A configuration of the test's own (defaults, then the stored settings of
// the test's data root, of which there are none).
class TestConfig : public CCNCConfig {
 public:
  // Lets each row build a configuration of its own, so its odd values never reach the shared one
  // that the jobs load from.
  TestConfig() = default;
};

// Each row gives settings and the exact report expected. The rows pin the limits: an offset of
// 200.0 passes and 200.1 is reported, and a slow feed equal to the fast one is reported as well.
// The last row shows that all findings are listed, in a fixed order, not just the first.
TEST_F(SheetGCodeJobTest, TheSettingsCheckNamesEachSuspiciousValue) {
  const struct {
    const char* name;
    float slow, fast, xZero, yZero, sheetTop, maximumZ;
    const char* report;
  } cases[] = {
      {"sound", 1000, 2000, 40, 10, 30.5f, 35.56f, ""},
      {"equal feeds", 1500, 1500, 40, 10, 30.5f, 35.56f,
       "Suspicious feed rates:  Slow Feed @ 1500.0000 mm/second is faster than Fast Feed @ 1500.0000 mm/second\n"},
      {"X zero at the limit", 1000, 2000, 200.0f, 10, 30.5f, 35.56f, ""},
      {"X zero beyond", 1000, 2000, 200.1f, 10, 30.5f, 35.56f, "Suspicious total X offset of 200.1000\n"},
      {"Y zero beyond", 1000, 2000, 40, 250.0f, 30.5f, 35.56f, "Suspicious total Y offset of 250.0000\n"},
      {"sheet top over the maximum", 1000, 2000, 40, 10, 36.0f, 35.5f,
       "Suspicious Z constraints:  Sheet Top @ 36.0000 is greater than Maximum Z @ 35.5000\n"},
      {"everything", 3000, 2000, 201, 202, 40.0f, 35.5f,
       "Suspicious feed rates:  Slow Feed @ 3000.0000 mm/second is faster than Fast Feed @ 2000.0000 mm/second\n"
       "Suspicious total X offset of 201.0000\nSuspicious total Y offset of 202.0000\n"
       "Suspicious Z constraints:  Sheet Top @ 40.0000 is greater than Maximum Z @ 35.5000\n"},
  };
  for (const auto& c : cases) {
    TestConfig config;
    config.SetFeedRateSet(CCNCConfig::FEED_SET_MANUAL);
    config.SetSlowFeedRate(c.slow);
    config.SetFastFeedRate(c.fast);
    config.SetXZero(c.xZero);
    config.SetYZero(c.yZero);
    config.SetSheetTop(c.sheetTop);
    config.SetMaximumZ(c.maximumZ);
    CBatchSheetGCodeProcessor job;
    // Replaces what the constructor loaded from the shared settings with the values of this row.
    job.GetWriter().LoadSettings(config);
    // The text placed in the report beforehand must survive, which shows that VerifySettings
    // appends. It returns true just when it adds nothing.
    CString report = "before\n";
    EXPECT_EQ(job.VerifySettings(report), std::string(c.report).empty()) << c.name;
    EXPECT_EQ(report, std::string("before\n") + c.report) << c.name;
  }
}

TEST(ProgramRenumbering, LineNumbersAreStrippedAndTheMergedLinesNumberedOn) {
  // The rows fix the stripping rules: the number must start the line, the blank after it may be
  // missing or a tab, trailing blanks go and inner ones stay. A bare "N99" counts as stripped and
  // leaves an empty line, while " N3 G1" with its leading blank is left whole.
  const struct {
    const char* line;
    bool stripped;
    const char* result;
  } cases[] = {
      {"N12 G1 X1.00000 Y2.00000", true, "G1 X1.00000 Y2.00000"},
      {"N7 (comment)  ", true, "(comment)"},
      {"N7G0 X1.0", true, "G0 X1.0"},
      {"N7\tG1  Z0.5 ", true, "G1  Z0.5"},
      {"N99", true, ""},
      {"G1 X1.0", false, "G1 X1.0"},
      {"", false, ""},
      {" N3 G1", false, " N3 G1"},
  };
  for (const auto& c : cases) {
    CString line = c.line;
    EXPECT_EQ(StripLineNumber(line), c.stripped) << c.line;
    EXPECT_EQ(line, c.result) << c.line;
  }

  CBlockTextArray contour, trim;
  contour.Append("N0 G0 X0.0");
  contour.Append("N1 G1 X1.0");
  trim.Append("N0 (trim)");
  trim.Append("N1 G1 X2.0");
  trim.Append("G1 X3.0");
  // The counter is the next free number on entry and on return. The contour ends at N1, so it
  // starts at 2; three trim lines take N2 to N4 and leave it at 5. The trim line without a number
  // gets one like the others.
  GCodeLineNumber line = 2;
  AppendRenumbered(contour, trim, line);
  EXPECT_EQ(Texts(contour), (std::vector<std::string>{"N0 G0 X0.0", "N1 G1 X1.0", "N2 (trim)", "N3 G1 X2.0", "N4 G1 X3.0"}));
  EXPECT_EQ(line, 5u);
}

}  // namespace
