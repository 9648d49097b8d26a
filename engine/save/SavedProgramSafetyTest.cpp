// Saved programs are safe to run. A batch of stored feet (left and right,
// small and large) is laid out, made into programs by the multi-sheet job
// and saved by the NC saver; the saved "Contour.NC" and "Trim.NC" of its
// sheet are then read back from their text and followed line by line as the
// machine follows them (X, Y, Z, F and the motion code modal):
//  - every position lies on the sheet (X_ZERO .. X_ZERO + SHEET_WIDTH,
//    Y_ZERO .. Y_ZERO + SHEET_LENGTH) and within MINIMUM_Z .. MAXIMUM_Z;
//  - every feed move runs at a positive feed;
//  - no rapid runs below the safe height over the sheet: a rapid that moves
//    across the sheet runs at the pull-out height (MAXIMUM_Z) at both ends,
//    one that only goes down stops at the sheet top (an item's first cut
//    enters from there), and one that does not move may stand anywhere;
//  - along every feed move of the contour program, sampled every 0.25 mm,
//    a ball of the cutter's radius reaches at most a tenth of a millimetre
//    below the foot surface of any item of the sheet, inside the item's
//    outline as milled (clipped at the heel-counter fraction by default).
//    Each item's surface is the foot itself: the pin-field surface of its
//    stored scan plus its shell thickness, as exact values (the foot model
//    hands the mill whole tenths, which may stand up to half a tenth above
//    it), sampled every 0.2 mm and placed where the job places the item.
// One case per cutter/spacing pair the forms offer (the default 38.1 mm /
// 2 mm and two others) and pass direction; each prints its deepest cut.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/CNCConfig.h"
#include "engine/batch/BatchedSheetsController.h"
#include "engine/jobs/JobTestFixture.h"
#include "engine/jobs/SheetGCodeJob.h"
#include "engine/jobs/SheetTileWriter.h"
#include "engine/save/BatchSheetSaverNC.h"
#include "engine/toolpath/CutOrientationEx.h"
#include "engine/toolpath/TestGougeCheck.h"
#include "kabrin/PathMap.h"
#include "morvell/FootBuilder.h"
#include "morvell/PinField.h"

namespace {

using toolpath_testing::CSampledSurface;

constexpr double kDeepestAllowedMM = 0.1;
constexpr double kMoveSampleMM = 0.25;  // ball positions along a feed move at most this far apart
constexpr short kSurfacePitch = 2;       // tenths between surface samples
constexpr double kTolerance = 1e-4;      // mm: a coordinate written with five decimals

class TestController : public CBatchedSheetsController {
 public:
  TestController() = default;
};

// The lines of a saved text file (line ends LF or CR LF).
std::vector<std::string> FileLines(const std::string& windowsPath) {
  std::ifstream in(kabrin::MapPath(windowsPath), std::ios::binary);
  EXPECT_TRUE(in.good()) << windowsPath;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// One item of the sheet: the foot surface inside its outline, sampled in
// the item's foot frame (tenths), and where that frame lies on the machine.
struct ItemSurface {
  std::string footId;
  double originX = 0, originY = 0;  // machine mm of the foot frame's origin
  double minX = 0, maxX = 0, minY = 0, maxY = 0;  // machine mm: the sampled box
  std::unique_ptr<CSampledSurface> surface;
  int feedMoves = 0;  // of its contours
};

// The Y values where the closed outline (outline frame: foot X + 600)
// crosses the vertical line at foot-frame x, sorted: the even-odd rule
// makes the spans between the first and second, third and fourth... inside.
std::vector<double> Crossings(CShortPointList3d& outline, double x) {
  std::vector<double> ys;
  const int n = outline.GetCount();
  const double ox = x + 600.0;
  for (int i = 0; i < n; ++i) {
    const CShortPoint3d& p = outline[i];
    const CShortPoint3d& q = outline[(i + 1) % n];
    if ((p.x <= ox) == (q.x <= ox)) continue;
    ys.push_back(p.y + (ox - p.x) * (q.y - p.y) / static_cast<double>(q.x - p.x));
  }
  std::sort(ys.begin(), ys.end());
  return ys;
}

// The item's outline as the job mills it (a plain negative, clipped at the
// tile's fraction when the tile is clipped) and the foot's surface inside
// it; below the sheet top throughout, so the cut-off compression (which
// lowers only surfaces reaching the top) plays no part.
ItemSurface MakeItemSurface(CRectTile& tile, double xZero, double yZero, short sheetTop) {
  ItemSurface item;
  CFoot& foot = *tile.GetFoot();
  item.footId = foot.GetIDString();
  EXPECT_FALSE(tile.IsPositive());
  EXPECT_FALSE(tile.IsAltOrtho());
  CFootBuilder builder(foot, false);
  const CPoint origin = CSheetTileWriter::ItemOrigin(tile, builder);
  item.originX = origin.x / 10.0 + xZero;
  item.originY = origin.y / 10.0 + yZero;
  builder.NegativeMillGeometryRealization(0.0);
  if (tile.IsClipped()) {
    ClipCurveAtY(*builder.GetTopCurve(),
                 static_cast<short>(static_cast<int>(static_cast<float>(builder.GetTotalLength()) * tile.GetClipFraction())));
    builder.EstablishTopCurveExtents();
  }
  CShortPointList3d& outline = *builder.GetTopCurve();
  int lowX = 1 << 20, highX = -(1 << 20), lowY = 1 << 20, highY = -(1 << 20);
  for (int i = 0; i < outline.GetCount(); ++i) {
    lowX = std::min<int>(lowX, outline[i].x - 600);
    highX = std::max<int>(highX, outline[i].x - 600);
    lowY = std::min<int>(lowY, outline[i].y);
    highY = std::max<int>(highY, outline[i].y);
  }
  const int x0 = lowX - lowX % kSurfacePitch - kSurfacePitch;
  const int y0 = lowY - lowY % kSurfacePitch - kSurfacePitch;
  const int nx = (highX - x0) / kSurfacePitch + 2;
  const int ny = (highY - y0) / kSurfacePitch + 2;
  std::vector<double> heights(static_cast<std::size_t>(nx) * ny);
  CPinField(CFootBuilder::ScanOf(foot).pins).SampleLattice(x0, y0, kSurfacePitch, nx, ny, heights.data());
  for (double& h : heights) h += builder.GetThickness();
  EXPECT_LT(*std::max_element(heights.begin(), heights.end()), sheetTop) << item.footId;
  std::vector<double> z(heights.size(), -std::numeric_limits<double>::infinity());
  for (int a = 0; a < nx; ++a) {
    const std::vector<double> ys = Crossings(outline, x0 + a * kSurfacePitch);
    for (int b = 0; b < ny; ++b) {
      const double y = y0 + b * kSurfacePitch;
      const auto below = std::lower_bound(ys.begin(), ys.end(), y) - ys.begin();
      const std::size_t i = static_cast<std::size_t>(a) * ny + b;
      if (below % 2 == 1) z[i] = heights[i];
    }
  }
  item.surface = std::make_unique<CSampledSurface>(x0, y0, kSurfacePitch, nx, ny, [&](int x, int y) {
    return z[static_cast<std::size_t>((x - x0) / kSurfacePitch) * ny + (y - y0) / kSurfacePitch];
  });
  item.minX = item.originX + x0 / 10.0;
  item.maxX = item.originX + (x0 + (nx - 1) * kSurfacePitch) / 10.0;
  item.minY = item.originY + y0 / 10.0;
  item.maxY = item.originY + (y0 + (ny - 1) * kSurfacePitch) / 10.0;
  return item;
}

// An unknown value (not yet named by the program) passes.
bool Within(const std::optional<double>& value, double low, double high) {
  return !value || (*value >= low - kTolerance && *value <= high + kTolerance);
}

// What the reading of a sheet's programs found.
struct Findings {
  double deepestTenths = -std::numeric_limits<double>::infinity();
  std::string deepestLine;  // the feed move that reached deepest
  long ballPositions = 0;
};

// The machine's state along a program.
struct Machine {
  std::optional<double> x, y, z, f;
  enum class Motion { kNone, kRapid, kFeed } motion = Motion::kNone;
};

// (cutter diameter, path spacing) in tenths, and PASS_DIRECTION.
class SavedProgramSafety : public jobtest::JobTest,
                           public ::testing::WithParamInterface<std::tuple<toolpath_testing::CutterPair, short>> {
 protected:
  void TearDown() override {
    controller_.reset();
    JobTest::TearDown();
  }

  // Follows one saved program, checking every line; with surfaces, the
  // ball along its feed moves too.
  void FollowProgram(const std::string& path, const CBasePackedSheet& sheet, std::vector<ItemSurface>* items,
                     Findings& findings) {
    SCOPED_TRACE(path);
    const CCNCConfig& config = CCNCConfig::GetReference();
    const double minZ = config.GetMinimumZ(), maxZ = config.GetMaximumZ(), top = config.GetSheetTop();
    const double minX = config.GetXZero(), maxX = minX + sheet.GetWidth() / 10.0;
    const double minY = config.GetYZero(), maxY = minY + sheet.GetLength() / 10.0;
    const double radius = config.GetCutHeadTenthsMM() / 2.0;
    const std::vector<std::string> lines = FileLines(path);
    ASSERT_GT(lines.size(), 10u);
    Machine m;
    ItemSurface* current = nullptr;
    for (const std::string& text : lines) {
      const jobtest::NcLine line = jobtest::ReadLine(text);
      ASSERT_TRUE(line.numbered) << text;
      if (line.comment && items != nullptr) {
        for (ItemSurface& item : *items)
          if (text.find("contour path for " + item.footId + " ") != std::string::npos) current = &item;
        continue;
      }
      if (line.code == "G0" || line.code == "G00") m.motion = Machine::Motion::kRapid;
      if (line.code == "G1" || line.code == "G01") m.motion = Machine::Motion::kFeed;
      if (line.f) m.f = line.f;
      if (!line.x && !line.y && !line.z) continue;
      const Machine from = m;
      if (line.x) m.x = line.x;
      if (line.y) m.y = line.y;
      if (line.z) m.z = line.z;
      ASSERT_NE(m.motion, Machine::Motion::kNone) << "a move without a motion code: " << text;
      EXPECT_TRUE(Within(m.x, minX, maxX) && Within(m.y, minY, maxY)) << "off the sheet: " << text;
      EXPECT_TRUE(Within(m.z, minZ, maxZ)) << "outside the Z limits: " << text;
      const bool across = (line.x && from.x != m.x) || (line.y && from.y != m.y);
      if (m.motion == Machine::Motion::kRapid) {
        if (across) {
          EXPECT_TRUE(m.z && *m.z >= maxZ - kTolerance && (!from.z || *from.z >= maxZ - kTolerance))
              << "a rapid across the sheet below the pull-out height: " << text;
        } else if (from.z != m.z) {
          EXPECT_GE(*m.z, top - kTolerance) << "a rapid below the sheet top: " << text;
        }
        continue;
      }
      EXPECT_TRUE(m.f && *m.f > 0.0) << "a feed move without a positive feed: " << text;
      if (items == nullptr) continue;
      ASSERT_TRUE(from.x && from.y && from.z && m.x && m.y && m.z) << "a feed move from an unknown place: " << text;
      ASSERT_NE(current, nullptr) << "a feed move before any item's contour: " << text;
      ++current->feedMoves;
      BallAlong(*from.x, *from.y, *from.z, *m.x, *m.y, *m.z, radius, *items, text, findings);
    }
  }

  // The ball every kMoveSampleMM (or closer) from one end of a feed move to
  // the other, against every item whose surface it may reach.
  static void BallAlong(double x0, double y0, double z0, double x1, double y1, double z1, double radius,
                        std::vector<ItemSurface>& items, const std::string& text, Findings& findings) {
    const double length = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0) + (z1 - z0) * (z1 - z0));
    const int pieces = std::max(1, static_cast<int>(std::ceil(length / kMoveSampleMM)));
    const double reach = radius / 10.0;
    for (int k = 0; k <= pieces; ++k) {
      const double t = static_cast<double>(k) / pieces;
      const double x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t, z = z0 + (z1 - z0) * t;
      ++findings.ballPositions;
      for (ItemSurface& item : items) {
        if (x < item.minX - reach || x > item.maxX + reach || y < item.minY - reach || y > item.maxY + reach) continue;
        const double before = findings.deepestTenths;
        item.surface->Reach((x - item.originX) * 10.0, (y - item.originY) * 10.0, z * 10.0, radius,
                            findings.deepestTenths);
        if (findings.deepestTenths > before) findings.deepestLine = text;
      }
    }
  }

  batchtest::RecordingNotifier notifier_;
  std::unique_ptr<TestController> controller_;
};

TEST_P(SavedProgramSafety, TheBallStaysOnTheFeetAndEveryMoveWithinTheMachine) {
  const auto& [pair, direction] = GetParam();
  CCNCConfig& config = CCNCConfig::GetReference();
  config.SetCutHeadTenthsMM(pair.cutter);
  config.SetPathSpacingTenthsMM(pair.spacing);
  config.SetPassDirection(direction);
  CBaseRectTile::LoadTileSpacing();
  controller_ = std::make_unique<TestController>();

  CSmartFootCustomerStructList feet(true);
  const jobtest::FootSpec specs[] = {{"L5", 0, 5, 2, "C1"}, {"R5", 1, 5, 1, "C1"}, {"L14", 0, 14, 3, "C2"},
                                     {"R14", 1, 14, 0, "C2"}};
  for (const jobtest::FootSpec& spec : specs) feet.AddAtTail(jobtest::MakeFootItem(spec));
  ASSERT_TRUE(controller_->InsertItems(nullptr, &feet));
  ASSERT_EQ(controller_->GetSheetCount(), 1);
  CBasePackedSheetArray sheets(false);
  controller_->GetSheets(sheets);
  {
    CMultiSheetGCodeTask job(&sheets);
    jobtest::RunToEnd(job);
    ASSERT_TRUE(job.IsDone()) << job.GetErrorText();
  }
  CBatchSheetSaverNC saver(CCNCConfig::GetConfigFolder().c_str());
  CString errors;
  ASSERT_TRUE(saver.SaveBatch(*controller_, errors)) << errors;

  const CBasePackedSheet& sheet = *controller_->GetSheet(0);
  std::vector<ItemSurface> items;
  for (POSITION pos = sheet.GetTiles().HeadPosition(); pos != nullptr;) {
    auto* tile = dynamic_cast<CRectTile*>(sheet.GetTiles().RetrieveNext(pos));
    ASSERT_NE(tile, nullptr);
    items.push_back(MakeItemSurface(*tile, config.GetXZero(), config.GetYZero(),
                                    static_cast<short>(config.GetSheetTopTenthsMM())));
  }
  ASSERT_EQ(items.size(), std::size(specs));

  Findings findings;
  FollowProgram(sheet.GetContourFileName(), sheet, &items, findings);
  FollowProgram(sheet.GetTrimFileName(), sheet, nullptr, findings);
  for (const ItemSurface& item : items) EXPECT_GT(item.feedMoves, 100) << item.footId << ": no contour of its own";
  EXPECT_LE(findings.deepestTenths, kDeepestAllowedMM * 10.0) << "deepest at " << findings.deepestLine;
  std::printf("cutter/spacing %d/%d, PASS_DIRECTION %d: %zu items, %ld ball positions; deepest cut %.3f mm (%s)\n",
              pair.cutter, pair.spacing, direction, items.size(), findings.ballPositions, findings.deepestTenths / 10.0,
              findings.deepestLine.c_str());
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<toolpath_testing::CutterPair, short>>& info) {
  const toolpath_testing::CutterPair& pair = std::get<0>(info.param);
  return "cutter" + std::to_string(pair.cutter) + "_spacing" + std::to_string(pair.spacing) +
         (std::get<1>(info.param) == 0 ? "_HeelToe" : "_MedialLateral");
}

// The default cutter and spacing, and two other pairs the option forms
// offer; "Heel Toe" (0) and "Medial Lateral" (1) passes.
INSTANTIATE_TEST_SUITE_P(CutterSpacingDirection, SavedProgramSafety,
                         ::testing::Combine(::testing::Values(toolpath_testing::CutterPair{381, 20},
                                                              toolpath_testing::CutterPair{254, 30},
                                                              toolpath_testing::CutterPair{127, 40}),
                                            ::testing::Values<short>(0, 1)),
                         CaseName);

}  // namespace
