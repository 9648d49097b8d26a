#pragma once
// The G-code line writer: turns tool positions into the numbered lines of a
// sheet program, each appended to a text block.
//
// Every line starts with "N" and the value of a line counter that the
// caller owns; each line (comments too) takes the counter's value and then
// advances it by one. Numbers are written without the locale: coordinates
// and Z with five decimals, feeds with two in pass lines and five in the
// two straight shots, line numbers as unsigned decimals.
//
// Point lists hold 16-bit tenths of a millimetre. A written X is
// x / units-per-millimetre taken to float32, plus the X offset (likewise Y);
// a written Z is a length in the output unit. Pass forms write nothing for
// an empty list.
//
// Output units: construction and LoadSettings choose millimetres ("G21").
// SetInchUnits switches to inches ("G20"): the values' lengths and feeds are
// divided by 25.4 and point coordinates by 254 tenths per inch, so every
// number of an inch program is in inches.

#include <cstdint>
#include <string>

#include "morvell/PointLists.h"

class CAdjustFeedRate;
class CBlockTextArray;
class CCNCConfig;

// The values of a writer that every line operation reads. The job keeps a
// working copy: it sets the offsets per item and the ramps change the
// current feed.
struct CGCodeWriterValues {
  float xOffset = 0.0f;   // added to every X written
  float yOffset = 0.0f;   // added to every Y written
  float sheetTopZ = 0.0f;
  float minimumZ = 0.0f;
  float maximumZ = 0.0f;
  float sheetTopZ2 = 0.0f;  // a second copy of the sheet top
  float xZero = 0.0f;
  float yZero = 0.0f;
  float slowFeed = 1000.0f;
  float fastFeed = 1000.0f;
  float trimFeed = 1000.0f;
  float currentFeed = 1000.0f;
  float unitsPerMM = 1.0f;  // of the point coordinates
};

using GCodeLineNumber = uint32_t;

class CGCodeLineWriter {
 public:
  static constexpr float kMinimumCutDepthMM = 0.127f;
  static constexpr float kMinimumCutDepthInches = 0.005f;
  static constexpr float kMillimetresPerInch = 25.4f;

  // Loads the settings of the process-wide CNC configuration.
  CGCodeLineWriter();
  // Loads the settings of the given configuration.
  explicit CGCodeLineWriter(const CCNCConfig& config);

  // Millimetres; feeds of the current feed-rate set; the sheet top, zeros
  // and Z limits (minimum Z at least 0.127, maximum Z at least the minimum
  // Z); 10 units per millimetre (tenths); current feed between slow and fast.
  void LoadSettings();
  void LoadSettings(const CCNCConfig& config);
  // Switches the loaded values to inches (see the file comment); a writer
  // already in inches stays as it is.
  void SetInchUnits();
  bool IsInchUnits() const { return m_bInches != 0; }

  // Fields 1-13, not the unit choice.
  void CopyValues(CGCodeWriterValues& values) const { values = m_values; }
  const CGCodeWriterValues& GetValues() const { return m_values; }
  float GetSlowFeedRate() const { return m_values.slowFeed; }
  float GetFastFeedRate() const { return m_values.fastFeed; }
  // 0.005 in inches, else 0.127; the values' minimum Z raised to that floor.
  float MinimumCutDepth() const;
  float MinimumCutDepth(const CGCodeWriterValues& values) const;

  // ---- line operations -------------------------------------------------------
  // "N.. (text)": the text may come from a record (a customer id), so every
  // character that would end the comment, the line or the program becomes a
  // blank (CommentText, RecordTextInFiles.h).
  void WriteComment(CBlockTextArray& block, GCodeLineNumber& line, const char* text);
  // The unit comment and the three set-up lines.
  void WriteProgramHeader(CBlockTextArray& block, GCodeLineNumber& line, const CGCodeWriterValues& values);
  void WriteStopSpindle(CBlockTextArray& block, GCodeLineNumber& line);
  void WritePullOutToMaxZ(CBlockTextArray& block, GCodeLineNumber& line, const CGCodeWriterValues& values);
  void WriteMoveToOffsetAtMaxZ(CBlockTextArray& block, GCodeLineNumber& line, const CGCodeWriterValues& values);
  void WriteShotToXZero(CBlockTextArray& block, GCodeLineNumber& line, const CGCodeWriterValues& values, bool fast);
  void WriteShotToOrigin(CBlockTextArray& block, GCodeLineNumber& line, const CGCodeWriterValues& values, bool fast);
  void WriteReturnToOrigin(CBlockTextArray& block, GCodeLineNumber& line, const CGCodeWriterValues& values);
  void WriteRapidPass(CBlockTextArray& block, GCodeLineNumber& line, const CShortPoint2d& point, float z,
                      const CGCodeWriterValues& values);
  void WriteFeedMove(CBlockTextArray& block, GCodeLineNumber& line, const CShortPoint2d& point, float z,
                     const CGCodeWriterValues& values);
  void WritePointAtMinZ(CBlockTextArray& block, GCodeLineNumber& line, const CShortPoint2d& point,
                        const CGCodeWriterValues& values);
  // Pull-out, then the point just below the maximum Z and at the sheet top;
  // the list forms write only the pull-out for an empty list.
  void WritePreparatoryMoves(CBlockTextArray& block, GCodeLineNumber& line, const CShortPoint2d& point,
                             const CGCodeWriterValues& values);
  void WritePreparatoryMoves(CBlockTextArray& block, GCodeLineNumber& line, const CShortPointList2d& points,
                             const CGCodeWriterValues& values);
  void WritePreparatoryMoves(CBlockTextArray& block, GCodeLineNumber& line, const CShortPointList3d& points,
                             const CGCodeWriterValues& values);
  void WritePreparatoryPositionAtMaxZ(CBlockTextArray& block, GCodeLineNumber& line, const CShortPointList2d& points,
                                      const CGCodeWriterValues& values);
  // Every point, Z raised to the minimum Z; the first line carries the feed.
  void WriteFeedPass(CBlockTextArray& block, GCodeLineNumber& line, const CShortPointList3d& points,
                     const CGCodeWriterValues& values);
  void WritePreparedFeedPass(CBlockTextArray& block, GCodeLineNumber& line, const CShortPointList3d& points,
                             const CGCodeWriterValues& values);
  // Z falls from zStart by (zStart - zEnd) / n per point (never rises), the
  // first line with the trim feed.
  void WriteSlopingZPass(CBlockTextArray& block, GCodeLineNumber& line, const CShortPointList2d& points,
                         const CGCodeWriterValues& values, float zStart, float zEnd);
  // The same with a feed ramp: the first line carries the current feed, and
  // each later point whose Adjust answers true carries the feed it set.
  void WriteSlopingZPass(CBlockTextArray& block, GCodeLineNumber& line, const CShortPointList2d& points,
                         CGCodeWriterValues& values, CAdjustFeedRate& ramp, float zStart, float zEnd);
  void WriteTrimPass(CBlockTextArray& block, GCodeLineNumber& line, const CShortPointList2d& points,
                     const CGCodeWriterValues& values);
  // Starts at the slow feed and descends from the minimum Z toward zEnd.
  void WriteTrimPass(CBlockTextArray& block, GCodeLineNumber& line, const CShortPointList2d& points,
                     const CGCodeWriterValues& values, float zEnd);
  void WriteClosedTrimPass(CBlockTextArray& block, GCodeLineNumber& line, const CShortPointList2d& points,
                           const CGCodeWriterValues& values);
  void WriteParkPosition(CBlockTextArray& block, GCodeLineNumber& line, const CGCodeWriterValues& values);

 private:
  class Line;
  void WritePositioned(CBlockTextArray& block, GCodeLineNumber& line, short x, short y, float z, const char* comment,
                       const CGCodeWriterValues& values);
  void WritePreparatoryAt(CBlockTextArray& block, GCodeLineNumber& line, short x, short y,
                          const CGCodeWriterValues& values);
  void WriteMove(CBlockTextArray& block, GCodeLineNumber& line, const char* code, short x, short y, float z,
                 const CGCodeWriterValues& values, const float* feed);
  void WriteTrimPassStart(CBlockTextArray& block, GCodeLineNumber& line, const CShortPoint2d& first,
                          const CGCodeWriterValues& values, float feed);

  CGCodeWriterValues m_values;
  uint8_t m_bInches = 0;
  std::string m_scratch;  // the line being built, reused
};

// What the job may run over a finished program: nothing in this system
// changes it (the PIM conversion belongs to the PIM saver).
class CGCodePostProcessor {
 public:
  virtual ~CGCodePostProcessor() = default;
  virtual void Process(CBlockTextArray& block) = 0;
};

class CNoOpGCodePostProcessor : public CGCodePostProcessor {
 public:
  void Process(CBlockTextArray& block) override;
};

// Marks a job whose programs are saved as PIM programs.
class CGCodeToPIMPostProcessor : public CGCodePostProcessor {
 public:
  void Process(CBlockTextArray& block) override;
};
