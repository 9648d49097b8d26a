// Feed-rate ramps: the contour ramp over rows, the trim ramp over points,
// and ramps without room that keep a constant feed.
#include "engine/FeedRateRamps.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/CNCConfig.h"
#include "engine/GCodeLineWriter.h"
#include "testsupport/TempDataRoot.h"

namespace {

class TestConfig : public CCNCConfig {
 public:
  TestConfig() : CCNCConfig() {}
};

class FeedRateRampTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CCNCConfig::SetConfigFolder(CCNCConfig::kDefaultConfigFolder);
    config_ = std::make_unique<TestConfig>();
    writer_ = std::make_unique<CGCodeLineWriter>(*config_);  // slow 1000, fast 2400, trim 400
    writer_->CopyValues(values_);
  }

  testsupport::TempDataRoot root_;
  std::unique_ptr<TestConfig> config_;
  std::unique_ptr<CGCodeLineWriter> writer_;
  CGCodeWriterValues values_;
};

TEST_F(FeedRateRampTest, AContourOfAHundredRowsStepsOnRowsFiveToNinety) {
  CAdjustFeedRate ramp;
  values_.currentFeed = values_.slowFeed;
  ramp.Initialize(*writer_, values_, 100);
  EXPECT_EQ(ramp.GetFirstIndex(), 5);
  EXPECT_EQ(ramp.GetLastIndex(), 90);
  const float step = (2400.0f - 1000.0f) / 85.0f;
  EXPECT_FLOAT_EQ(ramp.GetStep(), step);
  EXPECT_FLOAT_EQ(ramp.GetCurrentFeed(), 1000.0f);

  std::vector<int> stepped;
  float expected = 1000.0f;
  for (int row = 0; row < 100; ++row) {
    if (ramp.Adjust(values_, row)) {
      stepped.push_back(row);
      expected += step;
    }
    ASSERT_FLOAT_EQ(values_.currentFeed, expected) << row;
    // The move to the next row runs slow, then the row feed comes back.
    ramp.Reset(*writer_, values_);
    ASSERT_FLOAT_EQ(values_.currentFeed, 1000.0f);
    ramp.Restore(*writer_, values_);
    ASSERT_FLOAT_EQ(values_.currentFeed, row < 5 ? 1000.0f : expected) << row;
  }
  ASSERT_EQ(stepped.size(), 86u);
  EXPECT_EQ(stepped.front(), 5);
  EXPECT_EQ(stepped.back(), 90);
}

TEST_F(FeedRateRampTest, ContoursWithoutRoomKeepAConstantFeed) {
  struct Case {
    int rows;
    int lastIndex;
    bool ramps;
  };
  const Case cases[] = {
      {7, 6, true},    // R(6.3): one step of the whole difference
      {6, 5, false},   // R(5.4) = 5: no room between first and last
      {5, 5, false},   // R(4.5) = 5, halves away from zero
      {3, 3, false},   // a negative span
      {0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    CAdjustFeedRate ramp;
    CGCodeWriterValues values = values_;
    values.currentFeed = values.slowFeed;
    ramp.Initialize(*writer_, values, c.rows);
    EXPECT_EQ(ramp.GetLastIndex(), c.lastIndex);
    int changes = 0;
    for (int row = 0; row < c.rows + 2; ++row) changes += ramp.Adjust(values, row) ? 1 : 0;
    if (c.ramps) {
      EXPECT_EQ(changes, 2);
      EXPECT_FLOAT_EQ(values.currentFeed, 1000.0f + 2 * 1400.0f);
    } else {
      EXPECT_EQ(changes, 0);
      EXPECT_FLOAT_EQ(ramp.GetStep(), 0.0f);
      EXPECT_FLOAT_EQ(values.currentFeed, 1000.0f);
    }
  }
}

// The feed after each point of a pass of count points, asking Adjust for
// every point from 0 as the sloping pass does.
std::vector<float> FeedsAlongPass(CAdjustFeedRateTrim& ramp, const CGCodeLineWriter& writer,
                                  CGCodeWriterValues& values, int count, int extraPoints = 0) {
  ramp.Initialize(writer, values, count);
  std::vector<float> feeds;
  for (int i = 0; i < count + extraPoints; ++i) {
    ramp.Adjust(values, i);
    feeds.push_back(values.currentFeed);
  }
  return feeds;
}

TEST_F(FeedRateRampTest, TrimRampsStepEveryStrideAndHoldAtTheEndFeed) {
  struct Case {
    float start, end;
    short steps;
    int count;
    short stride;
    std::vector<std::pair<int, float>> feedFrom;  // (first point, feed) runs
  };
  const Case cases[] = {
      {400.0f, 1000.0f, 3, 90, 30, {{0, 400.0f}, {30, 700.0f}, {60, 1000.0f}, {90, 1000.0f}}},
      {1000.0f, 400.0f, 3, 90, 30, {{0, 1000.0f}, {30, 700.0f}, {60, 400.0f}, {90, 400.0f}}},
      {1200.0f, 400.0f, 6, 25, 4, {{0, 1200.0f}, {4, 1040.0f}, {8, 880.0f}, {12, 720.0f}, {16, 560.0f}, {20, 400.0f}}},
      {400.0f, 1000.0f, 1, 10, 10, {{0, 400.0f}}},   // one step: nothing to climb
      {400.0f, 1000.0f, 0, 10, 10, {{0, 400.0f}}},   // no steps: the stride is the count
      {400.0f, 1000.0f, 3, 2, 0, {{0, 400.0f}}},     // fewer points than steps: constant
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.start << " -> " << c.end << " in " << c.steps << " over " << c.count);
    CAdjustFeedRateTrim ramp(c.start, c.end, c.steps);
    CGCodeWriterValues values = values_;
    // Points past the pass show that a further step holds at the end feed.
    const std::vector<float> feeds = FeedsAlongPass(ramp, *writer_, values, c.count, c.count / 3 + 1);
    EXPECT_EQ(ramp.GetStepsOrStride(), c.stride);
    EXPECT_EQ(ramp.GetLastIndex(), c.count);
    for (std::size_t run = 0; run < c.feedFrom.size(); ++run) {
      const int first = c.feedFrom[run].first;
      const int last = run + 1 < c.feedFrom.size() ? c.feedFrom[run + 1].first : static_cast<int>(feeds.size());
      for (int i = first; i < last && i < static_cast<int>(feeds.size()); ++i) {
        ASSERT_FLOAT_EQ(feeds[static_cast<std::size_t>(i)], c.feedFrom[run].second) << "point " << i;
      }
    }
  }
}

TEST_F(FeedRateRampTest, ATrimRampIsSetAnewBeforeEachPass) {
  // The second trim pass: a ramp from the trim feed x steps down to the trim
  // feed, then set anew from the trim feed up to three times it.
  CAdjustFeedRateTrim ramp(400.0f * 4, 400.0f, 4);
  std::vector<float> feeds = FeedsAlongPass(ramp, *writer_, values_, 40);
  EXPECT_FLOAT_EQ(feeds.front(), 1600.0f);
  EXPECT_FLOAT_EQ(feeds.back(), 400.0f);
  EXPECT_EQ(ramp.GetStepsOrStride(), 10);

  ramp.SetRamp(400.0f, 1200.0f, 3);
  feeds = FeedsAlongPass(ramp, *writer_, values_, 30);
  EXPECT_FLOAT_EQ(feeds[9], 400.0f);
  EXPECT_FLOAT_EQ(feeds[10], 800.0f);
  EXPECT_FLOAT_EQ(feeds[29], 1200.0f);

  // Reset goes to the trim feed, Restore back to where the ramp stood.
  ramp.Reset(*writer_, values_);
  EXPECT_FLOAT_EQ(values_.currentFeed, 400.0f);
  ramp.Restore(*writer_, values_);
  EXPECT_FLOAT_EQ(values_.currentFeed, 1200.0f);

  // Without SetRamp the stride stands in for the steps.
  ramp.Initialize(*writer_, values_, 30);
  EXPECT_EQ(ramp.GetStepsOrStride(), 3);
}

}  // namespace
