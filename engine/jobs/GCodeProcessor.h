#pragma once
// The G-code side of a sheet job: the line writer loaded from the settings,
// the feeds copied at the start of each sheet, the settings check, and the
// trim passes written around each item.
//
// Trim passes: every item that is not a skip tile gets one, around its
// insole boundary offset by the tapered trim tool's radius. Positive items
// (path with the cutter radius added, clipped at PCNTCLIPPOSITIVES) are cut
// in one sloping pass or, for TRIMPASS_TYPE 0 and 1, in ramped passes;
// heel counters (clipped negatives) in one sloping pass along the trim
// builder's path or their own, reversed and clipped at PCNTCLIPHLCNT; other
// negatives along the trim builder's path in one pass, else in ramped
// passes from the sheet top. Ramped passes run the path 2^n times (n = 2,
// 1, 0 for TRIMPASS_TYPE 0, 1, others) while the feed steps down from
// trim feed x steps to the trim feed, then once more at the minimum depth.
// A pass with a landing zone enters and leaves beside the path (Part of
// LandingZone.h): at the toe for TRIMPASS_TYPE 4, near the heel otherwise.
//
// All point coordinates are tenths of a millimetre; Z values and feeds come
// from the job's working copy of the writer values.

#include <memory>

#include "engine/GCodeLineWriter.h"
#include "engine/jobs/TrimBuilder.h"
#include "mfc/MfcTypes.h"
#include "morvell/PointLists.h"

class CBaseRectTile;
class CBlockTextArray;
class CCNCConfig;
class CFootBuilder;
class CInsoleBoundary;

class CGCodeProcessor {
 public:
  // The writer loaded from the process-wide CNC configuration.
  CGCodeProcessor();
  virtual ~CGCodeProcessor();
  CGCodeProcessor(const CGCodeProcessor&) = delete;
  CGCodeProcessor& operator=(const CGCodeProcessor&) = delete;

  // Appends a line to the report for each suspicious value: the fast feed
  // not above the slow feed, an X or Y zero above 200 mm, the sheet top
  // above the maximum Z. True when none fired.
  bool VerifySettings(CString& report) const;

  CGCodeLineWriter& GetWriter() { return *m_pWriter; }
  // Takes the other's writer (values and units), feeds and path choice, so
  // both write the same lines.
  void CopySetupOf(const CGCodeProcessor& other);

  // ---- trim passes (each writes into the block, numbering from line) --------------
  // The item's trim pass by its kind.
  void TrimTile(CBlockTextArray& block, CGCodeWriterValues values, GCodeLineNumber& line, CFootBuilder& foot,
                const CBaseRectTile& tile);
  void PositiveTrim(CBlockTextArray& block, CGCodeWriterValues values, GCodeLineNumber& line,
                    CInsoleBoundary& boundary, TRIM_PASS_INFO info);
  void ClippedTrim(CBlockTextArray& block, CGCodeWriterValues values, GCodeLineNumber& line,
                   CInsoleBoundary& boundary, TRIM_PASS_INFO info, float clipFraction);
  void NegativeTrim(CBlockTextArray& block, CGCodeWriterValues values, GCodeLineNumber& line,
                    CInsoleBoundary& boundary, TRIM_PASS_INFO info);
  // The top curve offset by the trim tool radius at z (times direction),
  // plus the cutter radius when asked; null for a boundary of fewer than 3
  // points.
  std::unique_ptr<CShortPointList2d> BuildOffsetPath(CInsoleBoundary& boundary, bool addCutterRadius, float z,
                                                     int direction) const;
  // The doublings of the ramped passes: 2 for type 0, 1 for type 1, else 0.
  static int PassCountForTrimType(int passType);
  // One pass at the minimum Z; with the record's landing-zone flag through
  // the landing zone.
  void SingleTrim(CBlockTextArray& block, CGCodeWriterValues values, GCodeLineNumber& line,
                  const CShortPointList2d& path, TRIM_PASS_INFO info);
  // The path doubled passCount times, descending from the sheet top with a
  // falling feed, then once more at the minimum depth.
  void MultiPassTrim(CBlockTextArray& block, CGCodeWriterValues values, GCodeLineNumber& line,
                     const CShortPointList2d& path, int passCount);
  // Pull-out (when asked), rapid to the point at the maximum Z, the trim
  // feed, down to z.
  void WriteApproach(CBlockTextArray& block, const CGCodeWriterValues& values, GCodeLineNumber& line,
                     const CShortPoint2d& point, float z, bool pullOut);
  // Rapid to the point at z, then pull-out (when asked).
  void WriteRetract(CBlockTextArray& block, const CGCodeWriterValues& values, GCodeLineNumber& line,
                    const CShortPoint2d& point, float z, bool pullOut);

 protected:
  // Slow, fast and trim feed of the writer, taken at the start of a sheet.
  void CopyFeeds(const CGCodeWriterValues& values);

  std::unique_ptr<CGCodeLineWriter> m_pWriter;
  float m_fSlowFeed = 0.0f;
  float m_fFastFeed = 0.0f;
  float m_fTrimFeed = 0.0f;
  bool m_bTopCurve = true;  // offset paths follow the boundary's top curve
};
