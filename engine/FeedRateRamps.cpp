/*
 * Changes the feed held in the shared writer values while a pass is being written. Initialize
 * works out the step and the last index, Adjust is then asked once per row or point, and Reset and
 * Restore switch between a resting feed and the ramp's feed. The ramp keeps its own copy of the
 * feed so that Restore can bring it back.
 */
#include "engine/FeedRateRamps.h"

#include <algorithm>
#include <limits>

#include "engine/GCodeLineWriter.h"

namespace {

// R(x): x as a float32 value, halves away from zero.
int RoundHalfAway(float value) { return static_cast<int>(value >= 0.0f ? value + 0.5f : value - 0.5f); }

}  // namespace

// For 100 rows at 1000 to 2400 the last index is 90 and the step 1400 / 85, about 16.5. The
// values' current feed is not set here, so the caller must start it at the slow feed.
void CAdjustFeedRate::Initialize(const CGCodeLineWriter& writer, CGCodeWriterValues& values, int count) {
  m_nLastIndex = RoundHalfAway(static_cast<float>(count) * 0.9f);
  m_fCurrentFeed = values.slowFeed;
  const int32_t span = m_nLastIndex - m_nFirstIndex;
  m_fStep = span > 0 ? (writer.GetFastFeedRate() - writer.GetSlowFeedRate()) / static_cast<float>(span) : 0.0f;
}

// The step is added to the values' feed, not to the ramp's copy, so after a Reset a Restore must
// come before the next Adjust.
bool CAdjustFeedRate::Adjust(CGCodeWriterValues& values, int index) {
  if (m_nLastIndex <= m_nFirstIndex) return false;  // no room for a ramp
  if (index < m_nFirstIndex || index > m_nLastIndex) return false;
  values.currentFeed += m_fStep;
  m_fCurrentFeed = values.currentFeed;
  return true;
}

void CAdjustFeedRate::Reset(const CGCodeLineWriter& writer, CGCodeWriterValues& values) {
  values.currentFeed = writer.GetSlowFeedRate();
}

void CAdjustFeedRate::Restore(const CGCodeLineWriter&, CGCodeWriterValues& values) {
  values.currentFeed = m_fCurrentFeed;
}

CAdjustFeedRateTrim::CAdjustFeedRateTrim(float startFeed, float endFeed, short steps)
    : m_fStartFeed(startFeed), m_fEndFeed(endFeed), m_nSteps(steps) {}

void CAdjustFeedRateTrim::SetRamp(float startFeed, float endFeed, short steps) {
  m_fStartFeed = startFeed;
  m_fEndFeed = endFeed;
  m_nSteps = steps;
}

void CAdjustFeedRateTrim::Initialize(const CGCodeLineWriter&, CGCodeWriterValues& values, int count) {
  values.currentFeed = m_fStartFeed;
  m_fCurrentFeed = m_fStartFeed;
  // Needs the step count, so it must run before m_nSteps is overwritten with the stride. 1200 to
  // 400 in 6 steps gives -160.
  m_fStep = m_nSteps - 1 >= 1 ? (m_fEndFeed - m_fStartFeed) / static_cast<float>(m_nSteps - 1) : 0.0f;
  const int stride = m_nSteps > 0 ? count / m_nSteps : count;
  // The cap keeps a long pass from overflowing the short.
  m_nSteps = static_cast<short>(std::min(stride, static_cast<int>(std::numeric_limits<short>::max())));
  m_nLastIndex = count;
}

bool CAdjustFeedRateTrim::Adjust(CGCodeWriterValues& values, int index) {
  // Testing the stride first avoids a remainder by zero.
  if (m_nSteps < 1 || index == 0 || index % m_nSteps != 0) return false;
  values.currentFeed += m_fStep;
  // The sign of the step picks the bound: a falling ramp at 400 with step -160 would drop to 240
  // but stays at 400.
  values.currentFeed =
      m_fStep >= 0.0f ? std::min(values.currentFeed, m_fEndFeed) : std::max(values.currentFeed, m_fEndFeed);
  m_fCurrentFeed = values.currentFeed;
  return true;
}

void CAdjustFeedRateTrim::Reset(const CGCodeLineWriter&, CGCodeWriterValues& values) {
  values.currentFeed = values.trimFeed;
}

void CAdjustFeedRateTrim::Restore(const CGCodeLineWriter&, CGCodeWriterValues& values) {
  values.currentFeed = m_fCurrentFeed;
}
