// The trim builder (see TrimBuilder.h).

#include "engine/jobs/TrimBuilder.h"

#include "engine/CNCConfig.h"
#include "engine/PathGeometry.h"

// Decides from the configured pass type whether an item needs a path of its own, notes the
// decision in the caller's record and builds that path.
CTrimBuilder::CTrimBuilder() : m_config(CCNCConfig::GetReference()) {}

CTrimBuilder::CTrimBuilder(const CCNCConfig& config) : m_config(config) {}

std::unique_ptr<CShortPointList2d> CTrimBuilder::Build(CInsoleBoundary& boundary, TRIM_PASS_INFO& info,
                                                       const CGCodeWriterValues& values) const {
  info.passType = m_config.GetTrimPassType();
  const bool plunge = info.passType == 3 || info.passType == 4;
  // A plunge forces a landing zone and a landing zone forces a path, so these lines must keep
  // their order.
  info.landingZone = info.landingZone || plunge;
  info.builderPath = info.builderPath || info.landingZone;
  info.plunge = plunge;
  info.offset = static_cast<int16_t>(m_config.GetTrimToolRadiusTenthsMM(values.minimumZ, info.direction));
  if (!info.builderPath) return nullptr;

  std::unique_ptr<CShortPointList2d> path = OffsetInsoleTopCurve(boundary, info.offset, kThinningTenths);
  if (path != nullptr && plunge) {
    ReverseCurve2d(*path, true);
    // Reversed travel swaps the tool's side, so -127 becomes 127.
    info.offset = static_cast<int16_t>(-info.offset);
  }
  return path;
}
