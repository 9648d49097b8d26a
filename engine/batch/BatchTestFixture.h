#pragma once
// Helpers of the batch tests: the settings the tests rely on, foot items,
// tiles of a chosen size and layouts that make them, and a notifier that
// keeps what it was told.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/CNCConfig.h"
#include "engine/FootCustomerStruct.h"
#include "engine/batch/FixedPositionBatchedSheets.h"
#include "engine/batch/PackedBatchedSheets.h"
#include "engine/batch/RectTile.h"
#include "kabrin/Time32.h"
#include "recorddb/Customer.h"
#include "recorddb/Foot.h"
#include "recorddb/Notifier.h"
#include "testsupport/TempDataRoot.h"

namespace batchtest {

// The defaults of every setting the batch reads (the process-wide record
// may have been changed by an earlier test).
inline void ResetBatchSettings() {
  CCNCConfig& config = CCNCConfig::GetReference();
  config.SetSheetLength(1524.0f);
  config.SetSheetWidth(990.0f);
  config.SetInsets(63, 63);
  config.SetTrimOffset(3.0f);
  config.SetTrimOffsetRow(3.0f);
  config.SetCutHeadTenthsMM(381);
  config.SetTrimHeadTenthsMM(254);
  config.SetTrimToolAngle(7.0f);
  config.SetMaximumZ(35.56f);
  config.SetPcntClipPositives(0.75f);
  config.SetPcntClipHlCnt(0.3f);
  config.SetXOffset(15.0f);
  config.SetYOffset(15.0f);
  config.SetFixedSpacingBetweenTenthMM(1524);
  config.SetFixedPairBlocSpacingBetweenTenthMM(1651);
  config.SetRowLength(3300);
  config.SetPairsPerRow(1);
  config.SetBatchType(0);
  config.SetNextBatchNum(1);
  CBaseRectTile::SetDefaultPositive(false);
  CBaseRectTile::LoadTileSpacing();
}

// A temporary data root, the default settings and local time in UTC.
class BatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CCNCConfig::SetConfigFolder(CCNCConfig::kDefaultConfigFolder);
    ResetBatchSettings();
    setenv("TZ", "UTC", 1);
    tzset();
  }
  void TearDown() override { ResetBatchSettings(); }

  testsupport::TempDataRoot root_;
};

struct ItemSpec {
  const char* customerId = "C1";
  short side = 0;
  int32_t date = 0;
  short size = 9;
  short sex = 0;
  short oType = 0;
  const char* first = "Ann";
  const char* last = "Lee";
  const char* footId = "12ABCD345";
};

// A new item of a customer and one of its feet (the caller owns it).
inline CFootCustomerStruct* MakeItem(const ItemSpec& spec) {
  db_Client client{};
  std::strncpy(client.FirstName, spec.first, sizeof client.FirstName - 1);
  std::strncpy(client.LastName, spec.last, sizeof client.LastName - 1);
  std::strncpy(client.ID, spec.customerId, sizeof client.ID - 1);
  client.Sex = spec.sex;
  client.ShoeSize = spec.size;
  db_FootRecord foot{};
  foot.FootSize = spec.size;
  foot.WhichFoot = spec.side;
  foot.Sex = spec.sex;
  foot.Date = spec.date;
  foot.OType = spec.oType;
  foot.Thickness = 32;
  std::strncpy(foot.ID, spec.footId, sizeof foot.ID - 1);
  return new CFootCustomerStruct(new CCustomer(client), new CFoot(foot));
}

// A tile whose footprint is given, not measured.
class SizedTile : public CRectTile {
 public:
  SizedTile(CFootCustomerStruct* item, int width, int height) : CRectTile(item, true, false) {
    m_width = width;
    m_height = height;
  }
};

// A layout whose tiles take the footprint registered for their item (a
// measured tile for an item without one).
template <class Layout>
class SizedLayout : public Layout {
 public:
  using Layout::Layout;

  // A new item of the spec whose tile will have the footprint.
  CFootCustomerStruct* Item(int width, int height, ItemSpec spec = {}) {
    CFootCustomerStruct* item = MakeItem(spec);
    sizes_[item] = {width, height};
    return item;
  }

 protected:
  CRectTile* CreateTile(CFootCustomerStruct* item) override {
    auto found = sizes_.find(item);
    if (found == sizes_.end()) return Layout::CreateTile(item);
    const auto [width, height] = found->second;
    sizes_.erase(found);  // an item becomes a tile once
    return new SizedTile(item, width, height);
  }

 private:
  std::map<const CFootCustomerStruct*, std::pair<int, int>> sizes_;
};

// Keeps every message it is told while installed.
class RecordingNotifier : public CNotifier {
 public:
  RecordingNotifier() : previous_(CNotifier::Install(this)) {}
  ~RecordingNotifier() override { CNotifier::Install(previous_); }
  void Notify(Severity severity, const CString& text) override { messages.emplace_back(severity, text); }

  std::vector<std::pair<Severity, CString>> messages;

 private:
  CNotifier* previous_;
};

}  // namespace batchtest
