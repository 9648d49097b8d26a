/*
 * Writes the numbered G-code lines of a cutting program into a text block: header, positioning
 * moves, feed and trim passes, and the park move. The writing methods advance the caller's counter
 * by one per line and build their text in one shared scratch buffer, so a line must be appended
 * before the next is begun. X and Y arrive as whole tenths of a millimetre and are scaled and
 * offset on the way out, while float heights are already in output units. The unit flag lives in
 * the writer but the lengths come from the values argument, so both must be in the same unit.
 */
#include "engine/GCodeLineWriter.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "engine/CNCConfig.h"
#include "engine/FeedRateRamps.h"
#include "engine/RecordTextInFiles.h"
#include "engine/nctext/BlockTextArray.h"
#include "mfc/FixedFormat.h"

namespace {

constexpr float kTenthsPerMM = 10.0f;
// An inch is 25.4 mm, so 254 tenths. A coordinate of 508 comes out as 50.8 in millimetres and as 2
// in inches.
constexpr float kTenthsPerInch = 254.0f;
constexpr float kParkYMM = 2160.0f;
// The same place as kParkYMM: 2160 / 25.4 = 85.03937.
constexpr float kParkYInches = 85.03937f;

// The offset is added after scaling, so it has to be in output units already. With 10 units per
// millimetre and an offset of 5, x = 1234 gives 128.4.
float WrittenX(short x, const CGCodeWriterValues& values) {
  return static_cast<float>(x / values.unitsPerMM) + values.xOffset;
}
float WrittenY(short y, const CGCodeWriterValues& values) {
  return static_cast<float>(y / values.unitsPerMM) + values.yOffset;
}

}  // namespace

// One line in the making: "N" and the next line number, then the words.
// Numbers go through std::to_chars and mfc::FormatFixed, which never look
// at the locale and give the digits printf gives for "%.5f" and "%.2f".
class CGCodeLineWriter::Line {
 public:
  // Clears the shared buffer, so starting a second Line while one is unfinished would wipe the
  // first. The counter is used and then raised: at 7 the line begins with N7 and the caller is
  // left with 8.
  Line(std::string& text, GCodeLineNumber& line) : text_(text) {
    text_.clear();
    text_.push_back('N');
    Unsigned(line++);
  }
  Line& Text(std::string_view words) {
    text_.append(words);
    return *this;
  }
  Line& Unsigned(GCodeLineNumber value) {
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    // to_chars writes no terminator, so the end has to come from the result pointer.
    text_.append(digits, result.ptr);
    return *this;
  }
  Line& Fixed(float value, int decimals) {
    char digits[64];
    text_.append(digits, mfc::FormatFixed(digits, value, decimals));
    return *this;
  }
  // Five decimals for an axis or feed word: " X" with 12.5 gives " X12.50000".
  Line& Word(std::string_view letter, float value) { return Text(letter).Fixed(value, 5); }
  // Nothing reaches the block until this is called, although the line number has been used up by
  // then.
  void AppendTo(CBlockTextArray& block) { block.Append(std::string_view(text_)); }

 private:
  std::string& text_;
};

CGCodeLineWriter::CGCodeLineWriter() : CGCodeLineWriter(CCNCConfig::GetReference()) {}

CGCodeLineWriter::CGCodeLineWriter(const CCNCConfig& config) {
  // Reserves room once, so the buffer, which is reused for each line, seldom has to grow.
  m_scratch.reserve(128);
  LoadSettings(config);
}

void CGCodeLineWriter::LoadSettings() { LoadSettings(CCNCConfig::GetReference()); }

// Reads the configured lengths and feeds in millimetres and clears the inch flag, so a writer that
// should use inches needs SetInchUnits again afterwards.
void CGCodeLineWriter::LoadSettings(const CCNCConfig& config) {
  m_bInches = 0;
  m_values.slowFeed = config.GetSlowFeedRate();
  m_values.fastFeed = config.GetFastFeedRate();
  m_values.trimFeed = config.GetTrimFeedRate();
  m_values.sheetTopZ = config.GetSheetTop();
  m_values.sheetTopZ2 = config.GetSheetTop();
  m_values.xZero = config.GetXZero();
  m_values.yZero = config.GetYZero();
  m_values.minimumZ = std::max(config.GetMinimumZ(), kMinimumCutDepthMM);
  // Depends on the line above: the maximum is held at or above the minimum after that has been
  // raised to its floor, so the range can't turn upside down.
  m_values.maximumZ = std::max(config.GetMaximumZ(), m_values.minimumZ);
  m_values.unitsPerMM = kTenthsPerMM;
  // Starts halfway between the two feeds: 1000 and 3000 give 2000.
  m_values.currentFeed = (m_values.slowFeed + m_values.fastFeed) * 0.5f;
}

void CGCodeLineWriter::SetInchUnits() {
  // A second call would divide the lengths by 25.4 again, so the flag makes it do nothing.
  if (m_bInches != 0) return;
  m_bInches = 1;
  for (float* length : {&m_values.xOffset, &m_values.yOffset, &m_values.sheetTopZ, &m_values.minimumZ,
                        &m_values.maximumZ, &m_values.sheetTopZ2, &m_values.xZero, &m_values.yZero,
                        &m_values.slowFeed, &m_values.fastFeed, &m_values.trimFeed, &m_values.currentFeed}) {
    *length /= kMillimetresPerInch;
  }
  // The floor is applied again with the inch constant, since the divided value need not equal it
  // exactly; the maximum then follows as in LoadSettings.
  m_values.minimumZ = std::max(m_values.minimumZ, kMinimumCutDepthInches);
  m_values.maximumZ = std::max(m_values.maximumZ, m_values.minimumZ);
  // From here on the field counts coordinate units per inch, in spite of its name.
  m_values.unitsPerMM = kTenthsPerInch;
}

float CGCodeLineWriter::MinimumCutDepth() const {
  return m_bInches != 0 ? kMinimumCutDepthInches : kMinimumCutDepthMM;
}

// The larger of the caller's minimum and the floor for the current unit, so values with a lower
// minimum can't go under the floor.
float CGCodeLineWriter::MinimumCutDepth(const CGCodeWriterValues& values) const {
  return std::max(values.minimumZ, MinimumCutDepth());
}

void CGCodeLineWriter::WriteComment(CBlockTextArray& block, GCodeLineNumber& line, const char* text) {
  // A null text becomes an empty comment, which still takes a line number.
  Line(m_scratch, line).Text(" (").Text(CommentText(text != nullptr ? text : "")).Text(")").AppendTo(block);
}

// Writes four lines. The units come from the writer's flag, not from the values argument: G20
// selects inches, G21 millimetres. G90 makes coordinates absolute and G94 makes feeds count per
// minute, which the later moves rely on.
void CGCodeLineWriter::WriteProgramHeader(CBlockTextArray& block, GCodeLineNumber& line, const CGCodeWriterValues&) {
  WriteComment(block, line,
               m_bInches != 0 ? "english units, feedrate override off, feedrate mode per min, motion from origin"
                              : "MM units, feedrate override off, feedrate mode per min, motion from origin");
  Line(m_scratch, line).Text(m_bInches != 0 ? " G20 G40 G49" : " G21 G40 G49").AppendTo(block);
  Line(m_scratch, line).Text(" G50 G80").AppendTo(block);
  Line(m_scratch, line).Text(" G90 G94").AppendTo(block);
}

void CGCodeLineWriter::WriteStopSpindle(CBlockTextArray& block, GCodeLineNumber& line) {
  Line(m_scratch, line).Text(" M05 (stop spindle)").AppendTo(block);
}

void CGCodeLineWriter::WritePullOutToMaxZ(CBlockTextArray& block, GCodeLineNumber& line,
                                          const CGCodeWriterValues& values) {
  Line(m_scratch, line).Text(" G00").Word(" Z", values.maximumZ).Text("  (pull out to max z)").AppendTo(block);
}

void CGCodeLineWriter::WriteMoveToOffsetAtMaxZ(CBlockTextArray& block, GCodeLineNumber& line,
                                               const CGCodeWriterValues& values) {
  // The tool is raised in a line of its own first; otherwise it would travel sideways while still
  // at cutting height.
  WritePullOutToMaxZ(block, line, values);
  Line(m_scratch, line)
      .Text(" G00 X0.0")
      .Word(" Y", values.yOffset)
      .Word(" Z", values.maximumZ)
      .Text(" (move to X=0, Y=offset, Z=max)")
      .AppendTo(block);
}

// Names X alone, so the tool keeps its Y and Z and crosses at the height it has. The slow form
// gives a feed because G1 moves at one, while G00 does not use it.
void CGCodeLineWriter::WriteShotToXZero(CBlockTextArray& block, GCodeLineNumber& line,
                                        const CGCodeWriterValues& values, bool fast) {
  if (fast) {
    Line(m_scratch, line).Text(" G00 X0.0  (FAST shot to X == 0)").AppendTo(block);
  } else {
    Line(m_scratch, line)
        .Text(" G1 X0.0")
        .Word(" F", values.currentFeed)
        .Text(" (straight shot to X == 0)")
        .AppendTo(block);
  }
}

void CGCodeLineWriter::WriteShotToOrigin(CBlockTextArray& block, GCodeLineNumber& line,
                                         const CGCodeWriterValues& values, bool fast) {
  // One Line is kept open across the branch and appended at the end, so no other writing method
  // may be called in between.
  Line text(m_scratch, line);
  text.Text(fast ? " G00 X0.0" : " G1 X0.0").Word(" Y", values.yOffset).Word(" Z", values.minimumZ);
  if (fast) {
    text.Text("  (FAST shot to origin at offset.zmin)");
  } else {
    text.Word("  F", values.currentFeed).Text(" (straight shot to origin at offset.zmin)");
  }
  text.AppendTo(block);
}

// Three lines: up to the maximum Z, across to X 0 and the Y offset at that height, then down to
// the minimum Z at the current feed rather than as a rapid move.
void CGCodeLineWriter::WriteReturnToOrigin(CBlockTextArray& block, GCodeLineNumber& line,
                                           const CGCodeWriterValues& values) {
  WriteMoveToOffsetAtMaxZ(block, line, values);
  WriteShotToOrigin(block, line, values, false);
}

// "N.. <code> X.. Y.. Z..", with "  F.." (two decimals) when a feed is given.
void CGCodeLineWriter::WriteMove(CBlockTextArray& block, GCodeLineNumber& line, const char* code, short x, short y,
                                 float z, const CGCodeWriterValues& values, const float* feed) {
  Line text(m_scratch, line);
  text.Text(code).Word(" X", WrittenX(x, values)).Word(" Y", WrittenY(y, values)).Word(" Z", z);
  // Without an F word the machine goes on with the last feed given, so passes name it on the first
  // move and again only when it changes.
  if (feed != nullptr) text.Text("  F").Fixed(*feed, 2);
  text.AppendTo(block);
}

void CGCodeLineWriter::WriteRapidPass(CBlockTextArray& block, GCodeLineNumber& line, const CShortPoint2d& point,
                                      float z, const CGCodeWriterValues& values) {
  WriteMove(block, line, " G0", point.x, point.y, z, values, nullptr);
}

// The height is written as given, without being held to the minimum, so the caller has to respect
// that limit.
void CGCodeLineWriter::WriteFeedMove(CBlockTextArray& block, GCodeLineNumber& line, const CShortPoint2d& point,
                                     float z, const CGCodeWriterValues& values) {
  WriteMove(block, line, " G1", point.x, point.y, z, values, nullptr);
}

void CGCodeLineWriter::WritePointAtMinZ(CBlockTextArray& block, GCodeLineNumber& line, const CShortPoint2d& point,
                                        const CGCodeWriterValues& values) {
  WriteMove(block, line, " G1", point.x, point.y, values.minimumZ, values, nullptr);
}

// "N.. G00 X.. Y.. Z..  (comment)".
void CGCodeLineWriter::WritePositioned(CBlockTextArray& block, GCodeLineNumber& line, short x, short y, float z,
                                       const char* comment, const CGCodeWriterValues& values) {
  // The comment goes in as it stands, without CommentText, and must not be null. The callers here
  // pass plain literals.
  Line(m_scratch, line)
      .Text(" G00")
      .Word(" X", WrittenX(x, values))
      .Word(" Y", WrittenY(y, values))
      .Word(" Z", z)
      .Text("  (")
      .Text(comment)
      .Text(")")
      .AppendTo(block);
}

// Two rapid moves over the same point: the first goes across at maximum height, the second
// straight down to the sheet top. Neither goes below the minimum, so a sheet top of 3 with a
// minimum of 5 is approached to 5.
void CGCodeLineWriter::WritePreparatoryAt(CBlockTextArray& block, GCodeLineNumber& line, short x, short y,
                                          const CGCodeWriterValues& values) {
  WritePositioned(block, line, x, y, std::max(values.maximumZ, values.minimumZ),
                  "go to preparatory position just below cnc max z", values);
  WritePositioned(block, line, x, y, std::max(values.sheetTopZ, values.minimumZ),
                  "go to preparatory position at z sheet top", values);
}

void CGCodeLineWriter::WritePreparatoryMoves(CBlockTextArray& block, GCodeLineNumber& line,
                                             const CShortPoint2d& point, const CGCodeWriterValues& values) {
  WritePullOutToMaxZ(block, line, values);
  WritePreparatoryAt(block, line, point.x, point.y, values);
}

void CGCodeLineWriter::WritePreparatoryMoves(CBlockTextArray& block, GCodeLineNumber& line,
                                             const CShortPointList2d& points, const CGCodeWriterValues& values) {
  WritePullOutToMaxZ(block, line, values);
  // An empty list still gets the pull out above, but has no point to move over.
  if (points.GetCount() > 0) WritePreparatoryAt(block, line, points[0].x, points[0].y, values);
}

void CGCodeLineWriter::WritePreparatoryMoves(CBlockTextArray& block, GCodeLineNumber& line,
                                             const CShortPointList3d& points, const CGCodeWriterValues& values) {
  WritePullOutToMaxZ(block, line, values);
  // Only X and Y of the first point count here; its own height is left to the feed pass.
  if (points.GetCount() > 0) WritePreparatoryAt(block, line, points[0].x, points[0].y, values);
}

void CGCodeLineWriter::WritePreparatoryPositionAtMaxZ(CBlockTextArray& block, GCodeLineNumber& line,
                                                      const CShortPointList2d& points,
                                                      const CGCodeWriterValues& values) {
  WritePullOutToMaxZ(block, line, values);
  if (points.GetCount() > 0) {
    WritePositioned(block, line, points[0].x, points[0].y, std::max(values.maximumZ, values.minimumZ),
                    "go to preparatory position at max z", values);
  }
}

void CGCodeLineWriter::WriteFeedPass(CBlockTextArray& block, GCodeLineNumber& line, const CShortPointList3d& points,
                                     const CGCodeWriterValues& values) {
  for (int i = 0; i < points.GetCount(); ++i) {
    const CShortPoint3d& p = points[i];
    // The point's height is scaled like X and Y but gets no offset, then held to the minimum: 37
    // becomes 3.7, and 5 if the minimum is 5.
    const float z = std::max(static_cast<float>(p.z / values.unitsPerMM), values.minimumZ);
    WriteMove(block, line, " G1", p.x, p.y, z, values, i == 0 ? &values.currentFeed : nullptr);
  }
}

void CGCodeLineWriter::WritePreparedFeedPass(CBlockTextArray& block, GCodeLineNumber& line,
                                             const CShortPointList3d& points, const CGCodeWriterValues& values) {
  // Checked first, because the preparatory moves would write a pull out even for an empty list.
  if (points.GetCount() == 0) return;
  WritePreparatoryMoves(block, line, points, values);
  WriteFeedPass(block, line, points, values);
}

namespace {

// The Z step of a descent over n points; a rising end gives 0.
float DescentStep(float zStart, float zEnd, int n) {
  // Callers must rule out n = 0 before this division. From 10 to 4 over 3 points the step is 2;
  // from 4 to 10 it would be -2, so 0 is returned and the pass stays level.
  const float dz = (zStart - zEnd) / static_cast<float>(n);
  return dz < 0.0f ? 0.0f : dz;
}

}  // namespace

void CGCodeLineWriter::WriteSlopingZPass(CBlockTextArray& block, GCodeLineNumber& line,
                                         const CShortPointList2d& points, const CGCodeWriterValues& values,
                                         float zStart, float zEnd) {
  const int n = points.GetCount();
  if (n == 0) return;
  WriteComment(block, line, "sloping z pass slow feed");
  const float dz = DescentStep(zStart, zEnd, n);
  for (int i = 0; i < n; ++i) {
    // Worked out from the start each time, so rounding does not add up. The first point is at
    // zStart: 10 to 4 over 3 points gives 10, 8 and 6.
    const float z = zStart - static_cast<float>(i) * dz;
    WriteMove(block, line, " G1", points[i].x, points[i].y, z, values, i == 0 ? &values.trimFeed : nullptr);
  }
}

void CGCodeLineWriter::WriteSlopingZPass(CBlockTextArray& block, GCodeLineNumber& line,
                                         const CShortPointList2d& points, CGCodeWriterValues& values,
                                         CAdjustFeedRate& ramp, float zStart, float zEnd) {
  const int n = points.GetCount();
  if (n == 0) return;
  const std::string comment = "sloping z pass slow feed w feedrate on " + std::to_string(n) + " vertices";
  WriteComment(block, line, comment.c_str());
  const float dz = DescentStep(zStart, zEnd, n);
  for (int i = 0; i < n; ++i) {
    const float z = zStart - static_cast<float>(i) * dz;
    // The first point always carries the feed, and the ramp is not asked about index 0. After that
    // a line gets an F word only when Adjust returns true, and currentFeed is read after that
    // call.
    const bool withFeed = i == 0 || ramp.Adjust(values, i);
    WriteMove(block, line, " G1", points[i].x, points[i].y, z, values, withFeed ? &values.currentFeed : nullptr);
  }
}

// The comments and the move along Y at the minimum Z that open a trim pass.
void CGCodeLineWriter::WriteTrimPassStart(CBlockTextArray& block, GCodeLineNumber& line, const CShortPoint2d& first,
                                          const CGCodeWriterValues& values, float feed) {
  WriteComment(block, line, "move to trim pass min y, slow feed");
  // No X word, so the tool moves in Y and Z only and keeps its X. The feed set here also governs
  // the trim moves that follow, which give none themselves.
  Line(m_scratch, line)
      .Text(" G1")
      .Word(" Y", WrittenY(first.y, values))
      .Word(" Z", values.minimumZ)
      .Text("  F")
      .Fixed(feed, 2)
      .AppendTo(block);
  WriteComment(block, line, "move to trim pass start");
}

void CGCodeLineWriter::WriteTrimPass(CBlockTextArray& block, GCodeLineNumber& line, const CShortPointList2d& points,
                                     const CGCodeWriterValues& values) {
  const int n = points.GetCount();
  if (n == 0) return;
  WriteTrimPassStart(block, line, points[0], values, values.currentFeed);
  for (int i = 0; i < n; ++i) WritePointAtMinZ(block, line, points[i], values);
}

void CGCodeLineWriter::WriteTrimPass(CBlockTextArray& block, GCodeLineNumber& line, const CShortPointList2d& points,
                                     const CGCodeWriterValues& values, float zEnd) {
  const int n = points.GetCount();
  if (n == 0) return;
  WriteTrimPassStart(block, line, points[0], values, values.slowFeed);
  // The descent begins at the minimum Z: from 5 to 2 over 3 points the heights are 5, 4 and 3. A
  // zEnd above the minimum gives a level pass.
  const float dz = DescentStep(values.minimumZ, zEnd, n);
  for (int i = 0; i < n; ++i) {
    WriteMove(block, line, " G1", points[i].x, points[i].y, values.minimumZ - static_cast<float>(i) * dz, values,
              nullptr);
  }
}

void CGCodeLineWriter::WriteClosedTrimPass(CBlockTextArray& block, GCodeLineNumber& line,
                                           const CShortPointList2d& points, const CGCodeWriterValues& values) {
  if (points.GetCount() == 0) return;
  WriteTrimPass(block, line, points, values);
  // Going back to the first point closes the outline, so 4 points give 5 moves. The empty check
  // above also protects this access.
  WritePointAtMinZ(block, line, points[0], values);
}

void CGCodeLineWriter::WriteParkPosition(CBlockTextArray& block, GCodeLineNumber& line,
                                         const CGCodeWriterValues& values) {
  WritePullOutToMaxZ(block, line, values);
  // The park position is fixed and gets no Y offset. It is not part of the values that
  // SetInchUnits converts, so the unit is chosen here.
  Line(m_scratch, line).Text(" G00 X0.0").Word(" Y", m_bInches != 0 ? kParkYInches : kParkYMM).AppendTo(block);
}

// Leaves the block as it is, for use where a post processor is expected but no change is wanted.
void CNoOpGCodePostProcessor::Process(CBlockTextArray&) {}

void CGCodeToPIMPostProcessor::Process(CBlockTextArray&) {}
