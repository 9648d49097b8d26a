// Pictures of laid-out batches for people to look at: every sheet of a
// packed batch and of a fixed-pairs batch of real feet as an SVG drawing in
// <build>/images/batch/ (tiles with their spacing, the inset border, and
// the free rectangles of packed sheets).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "engine/batch/BatchTestFixture.h"
#include "engine/batch/BatchedSheetsController.h"
#include "mfc/StringFormat.h"

namespace {

using batchtest::BatchTest;
using batchtest::ItemSpec;
using batchtest::MakeItem;

// Adds nothing to its base; a local controller gives each batch type a batch of its own, apart
// from the process-wide one.
class PictureController : public CBatchedSheetsController {};

// Takes the folder named by the environment variable, or the system's temporary folder when it is
// not set. Missing parent folders are created, and a folder that already exists is no error.
std::filesystem::path ImagesFolder() {
  const char* root = std::getenv("ZV_TEST_BUILD_DIR");
  const std::filesystem::path folder =
      (root != nullptr ? std::filesystem::path(root) : std::filesystem::temp_directory_path()) / "images" / "batch";
  std::filesystem::create_directories(folder);
  return folder;
}

// One sheet in sheet coordinates (tenths of a millimetre), Y downwards.
void WriteSheet(const CBasePackedSheet& sheet, const std::filesystem::path& file) {
  // Opening truncates the file, so a picture from an earlier run is replaced.
  std::ofstream out(file);
  // The view starts at -700 and is 1400 larger than the sheet, which leaves a margin of 700 on
  // every side. One pixel covers 20 units: a sheet 5600 wide is drawn (5600 + 1400) / 20 = 350
  // pixels wide.
  out << mfc::FormatString(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"-700 -700 %d %d\" width=\"%d\" height=\"%d\">\n",
      sheet.GetWidth() + 1400, sheet.GetLength() + 1400, (sheet.GetWidth() + 1400) / 20,
      (sheet.GetLength() + 1400) / 20);
  out << mfc::FormatString("<rect x=\"0\" y=\"0\" width=\"%d\" height=\"%d\" fill=\"#eeeeee\" stroke=\"black\" "
                           "stroke-width=\"20\"/>\n",
                           sheet.GetWidth(), sheet.GetLength());
  // The inset lies on both sides, so it is taken off the width and the length twice.
  out << mfc::FormatString("<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"none\" stroke=\"gray\" "
                           "stroke-width=\"10\" stroke-dasharray=\"60 40\"/>\n",
                           sheet.GetInsetX(), sheet.GetInsetY(), sheet.GetWidth() - 2 * sheet.GetInsetX(),
                           sheet.GetLength() - 2 * sheet.GetInsetY());
  int count = 0;
  // The call hands over an array that is freed here and reports its length through count.
  std::unique_ptr<RECT[]> free = sheet.GetFreeRects(count);
  for (int i = 0; i < count; ++i) {
    const CRect r(free[i]);
    out << mfc::FormatString("<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"#c8f0c8\" "
                             "fill-opacity=\"0.5\" stroke=\"green\" stroke-width=\"6\"/>\n",
                             r.left, r.top, r.Width(), r.Height());
  }
  // RetrieveNext moves pos on, and the loop ends when it becomes null. SVG paints in document
  // order, so tiles cover the free rectangles drawn before them.
  for (POSITION pos = sheet.GetTiles().HeadPosition(); pos != nullptr;) {
    const CBaseRectTile* tile = sheet.GetTiles().RetrieveNext(pos);
    const CRect r = tile->GetRect();
    // Only a CRectTile has a side to ask for; any other tile gives null and is coloured and
    // lettered as a left one.
    const auto* rectTile = dynamic_cast<const CRectTile*>(tile);
    const bool right = rectTile != nullptr && rectTile->GetSide() != 0;
    out << mfc::FormatString("<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\" stroke=\"black\" "
                             "stroke-width=\"8\"/>\n",
                             r.left, r.top, r.Width(), r.Height(),
                             tile->IsSkip() ? "white" : (right ? "#9ec5f0" : "#f0c59e"));
    // The dashed footprint starts at the tile's own top left corner, so whatever it has beyond the
    // tile shows on the right and below.
    out << mfc::FormatString("<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"none\" stroke=\"#555555\" "
                             "stroke-width=\"6\" stroke-dasharray=\"30 30\"/>\n",
                             r.left, r.top, tile->GetFootprintWidth(), tile->GetFootprintHeight());
    out << mfc::FormatString("<text x=\"%d\" y=\"%d\" font-size=\"180\" text-anchor=\"middle\">%s%s</text>\n",
                             r.left + r.Width() / 2, r.top + r.Height() / 2, tile->IsSkip() ? "skip " : "",
                             right ? "R" : "L");
  }
  // The title stands at -250, inside the margin above the sheet.
  out << mfc::FormatString("<text x=\"0\" y=\"-250\" font-size=\"300\">%s: %s</text>\n", sheet.GetTitle().c_str(),
                           sheet.GetInfo().c_str());
  out << "</svg>\n";
}

TEST_F(BatchTest, PicturesOfAPackedAndAFixedPairsBatch) {
  batchtest::RecordingNotifier quiet;
  // A fixed seed gives the same feet on every run, so pictures can be compared between runs.
  std::mt19937 random(18);
  for (short batchType : {0, 1}) {
    CCNCConfig::GetReference().SetBatchType(batchType);
    CCNCConfig::GetReference().SetPairsPerRow(2);
    PictureController controller;
    CSmartFootCustomerStructList items(true);
    for (int i = 0; i < 90; ++i) {
      // Two neighbouring items share a customer: 0 and 1 belong to C0, 88 and 89 to C44. Their
      // sides are drawn at random, so they need not form a left and right pair.
      const std::string customer = "C" + std::to_string(i / 2);
      // Sides are 0 or 1, sizes 5 to 13 and types 0 to 2. Braced initialisers are evaluated from
      // left to right, so changing their order would change the drawn feet.
      items.AddAtTail(MakeItem(ItemSpec{.customerId = customer.c_str(),
                                        .side = static_cast<short>(random() % 2),
                                        .size = static_cast<short>(5 + random() % 9),
                                        .oType = static_cast<short>(random() % 3)}));
    }
    ASSERT_TRUE(controller.InsertItems(nullptr, &items));
    // Without this check a batch with no sheets would skip the loop below and pass without drawing
    // anything.
    ASSERT_GT(controller.GetSheetCount(), 0);
    for (int s = 0; s < controller.GetSheetCount(); ++s) {
      const std::filesystem::path file =
          ImagesFolder() / ((batchType == 0 ? "packed-sheet-" : "fixed-pairs-sheet-") + std::to_string(s) + ".svg");
      WriteSheet(*controller.GetSheet(s), file);
      // The stream in WriteSheet is closed when that function returns, so the size is that of the
      // finished file.
      EXPECT_GT(std::filesystem::file_size(file), 0u) << file;
    }
  }
}

}  // namespace
