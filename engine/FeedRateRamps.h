#pragma once
// Feed-rate ramps: they change the current feed of the writer values while
// passes are written, so the cutter starts slowly and speeds up.
//
// CAdjustFeedRate climbs from the slow to the fast feed over the rows of a
// contour: rows 5 up to 90 % of the row count each add an equal step, while
// Reset and Restore let the moves between rows run at the slow feed.
//
// CAdjustFeedRateTrim steps between two given feeds in a fixed number of
// steps over the points of a sloping trim pass: the feed changes on every
// stride-th point (stride = point count / steps) and is held at the end
// feed.
//
// A ramp that has no room (a contour of about five rows or fewer, a trim
// pass with fewer points than steps) keeps a constant feed: its Adjust
// never answers true and nothing is divided by a count below 1.
//
// Initialize replaces a trim ramp's step count by its stride, so its owner
// calls SetRamp before every further Initialize.

#include <cstdint>

class CGCodeLineWriter;
struct CGCodeWriterValues;

class CAdjustFeedRate {
 public:
  static constexpr int kFirstIndex = 5;

  CAdjustFeedRate() = default;
  virtual ~CAdjustFeedRate() = default;

  // Ramp over count rows: last index R(count x 0.9), ramp feed the values'
  // slow feed, step (fast - slow of the writer) / (last - first index).
  virtual void Initialize(const CGCodeLineWriter& writer, CGCodeWriterValues& values, int count);
  // For an index from the first to the last: adds the step to the values'
  // current feed, keeps it as the ramp's feed and answers true.
  virtual bool Adjust(CGCodeWriterValues& values, int index);
  // The values' current feed := the writer's slow feed.
  virtual void Reset(const CGCodeLineWriter& writer, CGCodeWriterValues& values);
  // The values' current feed := the ramp's feed.
  virtual void Restore(const CGCodeLineWriter& writer, CGCodeWriterValues& values);

  float GetCurrentFeed() const { return m_fCurrentFeed; }
  float GetStep() const { return m_fStep; }
  int32_t GetLastIndex() const { return m_nLastIndex; }
  int32_t GetFirstIndex() const { return m_nFirstIndex; }

 protected:
  float m_fCurrentFeed = 0.0f;
  float m_fStep = 0.0f;
  int32_t m_nLastIndex = 0;
  int32_t m_nFirstIndex = kFirstIndex;
};

class CAdjustFeedRateTrim : public CAdjustFeedRate {
 public:
  CAdjustFeedRateTrim(float startFeed, float endFeed, short steps);

  void SetRamp(float startFeed, float endFeed, short steps);

  // The values' current feed := the start feed; step (end - start) /
  // (steps - 1), 0 for fewer than 2 steps; the step count becomes the
  // stride count / steps (count for no steps); last index := count.
  void Initialize(const CGCodeLineWriter& writer, CGCodeWriterValues& values, int count) override;
  // False for index 0, an index off the stride, or a stride below 1;
  // otherwise the step is added, the feed held at the end feed, and true.
  bool Adjust(CGCodeWriterValues& values, int index) override;
  // The values' current feed := the values' trim feed.
  void Reset(const CGCodeLineWriter& writer, CGCodeWriterValues& values) override;
  void Restore(const CGCodeLineWriter& writer, CGCodeWriterValues& values) override;

  float GetStartFeed() const { return m_fStartFeed; }
  float GetEndFeed() const { return m_fEndFeed; }
  // The steps as set, or the stride after Initialize.
  short GetStepsOrStride() const { return m_nSteps; }

 private:
  float m_fStartFeed;
  float m_fEndFeed;
  short m_nSteps;
};
