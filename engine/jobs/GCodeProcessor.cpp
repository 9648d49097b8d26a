// The writer, the feeds and the settings check of a G-code job (the trim
// passes are in TrimPasses.cpp).

#include "engine/jobs/GCodeProcessor.h"

#include "engine/jobs/JobTexts.h"
#include "mfc/StringFormat.h"

namespace {

// Checks the writer's values for suspicious settings and carries a setup from one processor to
// another. The check works on a copy and goes on after a finding, so one call reports everything
// it finds and changes nothing. Feeds are held both in the writer's values and in members here, so
// copying a setup has to take both. The limit is exclusive: a zero of exactly 200 passes.
constexpr float kSuspiciousZeroMM = 200.0f;

}  // namespace

CGCodeProcessor::CGCodeProcessor() : m_pWriter(std::make_unique<CGCodeLineWriter>()) {}

CGCodeProcessor::~CGCodeProcessor() = default;

bool CGCodeProcessor::VerifySettings(CString& report) const {
  CGCodeWriterValues values;
  m_pWriter->CopyValues(values);
  bool sound = true;
  // Equal feeds are reported too.
  if (values.fastFeed <= values.slowFeed) {
    report += mfc::FormatString(jobtext::kSuspiciousFeedRates, static_cast<double>(values.slowFeed),
                                static_cast<double>(values.fastFeed));
    sound = false;
  }
  if (values.xZero > kSuspiciousZeroMM) {
    report += mfc::FormatString(jobtext::kSuspiciousOffset, "X", static_cast<double>(values.xZero));
    sound = false;
  }
  if (values.yZero > kSuspiciousZeroMM) {
    report += mfc::FormatString(jobtext::kSuspiciousOffset, "Y", static_cast<double>(values.yZero));
    sound = false;
  }
  if (values.sheetTopZ > values.maximumZ) {
    report += mfc::FormatString(jobtext::kSuspiciousConstraints, "Z", static_cast<double>(values.sheetTopZ),
                                static_cast<double>(values.maximumZ));
    sound = false;
  }
  return sound;
}

// Assigns the writer's contents, not the pointer, so each processor keeps its own writer and
// references from GetWriter stay valid.
void CGCodeProcessor::CopySetupOf(const CGCodeProcessor& other) {
  *m_pWriter = *other.m_pWriter;
  m_fSlowFeed = other.m_fSlowFeed;
  m_fFastFeed = other.m_fFastFeed;
  m_fTrimFeed = other.m_fTrimFeed;
  m_bTopCurve = other.m_bTopCurve;
}

void CGCodeProcessor::CopyFeeds(const CGCodeWriterValues& values) {
  m_fSlowFeed = values.slowFeed;
  m_fFastFeed = values.fastFeed;
  m_fTrimFeed = values.trimFeed;
}
