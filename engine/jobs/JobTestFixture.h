#pragma once
// Helpers of the G-code job tests: the default settings, items of real
// (synthetic, stored) feet, and a reader of the program lines.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/CNCConfig.h"
#include "engine/FootCustomerStruct.h"
#include "engine/batch/BatchTestFixture.h"
#include "engine/batch/PackedSheet.h"
#include "engine/batch/ProgressTask.h"
#include "engine/batch/RectTile.h"
#include "engine/nctext/BlockTextArray.h"
#include "morvell/TestStoredFeet.h"
#include "morvell/TestSyntheticFeet.h"
#include "recorddb/Customer.h"
#include "recorddb/Foot.h"

namespace jobtest {

// Every setting the job reads, at its default.
inline void ResetJobSettings() {
  batchtest::ResetBatchSettings();
  CCNCConfig& config = CCNCConfig::GetReference();
  config.SetFeedRateSet(CCNCConfig::FEED_SET_FIRM);
  config.SetSheetTop(30.5f);
  config.SetPathSpacingTenthsMM(20);
  config.SetStepSpacingTenthsMM(20);
  config.SetTrimPassType(1);
  config.SetPassDirection(1);
  config.SetSmoothing(0);
  config.SetUseFeatures(10);
  config.SetCutoffElevPcnt(70);
  config.SetGCodesGenerated(0);
  config.SetContourPlunge(1);
  config.SetContourNormalizing(1);
  config.SetMinimumZ(0.127f);
  config.SetMaximumZ(35.56f);
  config.SetXZero(40.0f);
  config.SetYZero(10.0f);
}

class JobTest : public batchtest::BatchTest {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    ResetJobSettings();
  }
  void TearDown() override {
    ResetJobSettings();
    BatchTest::TearDown();
  }
};

// Jobs over sheets the test fills by hand.
class SheetJobTest : public JobTest {
 protected:
  // A sheet of batch 7 holding a tile of each item, its top centre where asked.
  CBasePackedSheet& Sheet() {
    auto* sheet = new CBasePackedSheet(9900, 15240, 0, 7);
    sheets_.Add(sheet);
    return *sheet;
  }
  static CRectTile* Place(CBasePackedSheet& sheet, CRectTile* tile, int x, int top) {
    tile->SetCenter(x, top);
    sheet.AddTile(tile);
    return tile;
  }

  CBasePackedSheetArray sheets_{true};
};

// Starts the job and waits for its worker to finish.
inline void RunToEnd(CProgressTask& job) {
  job.Start();
  while (!job.IsFinished()) std::this_thread::yield();
}

struct FootSpec {
  const char* footId;
  short side;   // 0 left
  short size;
  int variant;  // of the synthetic scan
  const char* customerId = "C1";
};

// A new item of a customer and a foot of real (synthetic) pin heights.
inline CFootCustomerStruct* MakeFootItem(const FootSpec& spec) {
  db_Client client{};
  std::strncpy(client.FirstName, "Ann", sizeof client.FirstName - 1);
  std::strncpy(client.LastName, "Lee", sizeof client.LastName - 1);
  std::strncpy(client.ID, spec.customerId, sizeof client.ID - 1);
  client.ShoeSize = spec.size;
  std::unique_ptr<CFoot> foot = testsupport::StoredFoot(testsupport::SyntheticScan(spec.side, spec.size, spec.variant));
  foot->SetIDString(spec.footId);
  return new CFootCustomerStruct(new CCustomer(client), foot.release());
}

// One line of a program, read back.
struct NcLine {
  std::string text;
  bool numbered = false;
  unsigned long number = 0;
  bool comment = false;  // nothing but a comment after the number
  std::string code;      // "G0", "G1", "G00"...: the first G word
  std::optional<double> x, y, z, f;
};

inline std::optional<double> Word(const std::string& words, const char* letter) {
  const std::string key = std::string(" ") + letter;
  std::size_t at = words.find(key);
  if (at == std::string::npos) return std::nullopt;
  at += key.size();
  // A feed word may follow a second blank ("  F").
  char* end = nullptr;
  const double value = std::strtod(words.c_str() + at, &end);
  if (end == words.c_str() + at) return std::nullopt;
  return value;
}

inline NcLine ReadLine(const std::string& text) {
  NcLine line;
  line.text = text;
  if (!text.empty() && text[0] == 'N') {
    char* end = nullptr;
    line.number = std::strtoul(text.c_str() + 1, &end, 10);
    line.numbered = end != text.c_str() + 1;
  }
  const std::string words = text.substr(0, text.find('('));
  const std::size_t afterNumber = words.find(' ');
  line.comment = text.find('(') != std::string::npos &&
                 (afterNumber == std::string::npos || words.find_first_not_of(' ', afterNumber) == std::string::npos);
  const std::size_t g = words.find(" G");
  if (g != std::string::npos) line.code = words.substr(g + 1, words.find(' ', g + 1) - g - 1);
  line.x = Word(words, "X");
  line.y = Word(words, "Y");
  line.z = Word(words, "Z");
  line.f = Word(words, "F");
  return line;
}

inline std::vector<NcLine> ReadProgram(const CBlockTextArray& block) {
  std::vector<NcLine> lines;
  for (int i = 0; i < block.GetSize(); ++i) lines.push_back(ReadLine(block.GetAt(i)));
  return lines;
}

inline std::vector<std::string> Texts(const CBlockTextArray& block) {
  std::vector<std::string> texts;
  for (int i = 0; i < block.GetSize(); ++i) texts.emplace_back(block.GetAt(i));
  return texts;
}

}  // namespace jobtest
