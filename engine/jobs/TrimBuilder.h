#pragma once
// The trim builder: the path a trim pass follows around an item, built from
// the item's insole boundary, and the record the trim passes hand it.
//
// TRIM_PASS_INFO travels by value between the trim passes of the G-code
// job and the builder. The builder fills in the pass type ("TRIMPASS_TYPE"),
// whether the pass plunges (types 3 "Heel Plunge" and 4 "Toe Plunge"),
// whether it made the path and whether the pass uses a landing zone, and
// the offset: the trim tool's radius at the minimum Z, in tenths, times the
// direction.
//
// A path comes back only for a plunge type or an item whose record already
// asks for a landing zone (an alternate orthotic): the boundary's top curve
// thinned to points at least 1.5 mm apart and offset by the signed radius,
// reversed and closed again for a plunge (whose offset then changes sign).

#include <cstdint>
#include <memory>

#include "engine/GCodeLineWriter.h"
#include "morvell/PointLists.h"

class CCNCConfig;
class CInsoleBoundary;

struct TRIM_PASS_INFO {
  int16_t direction = -1;   // sign applied to the tool radius
  int16_t offset = 0;       // the signed trim tool radius, tenths
  int16_t passType = 0;     // "TRIMPASS_TYPE"
  int16_t side = 0;         // the foot's side, 0 left
  bool plunge = false;      // pass types 3 and 4
  bool pullOut = true;      // lift to the maximum Z before and after the path
  bool builderPath = false; // the builder made the path
  bool landingZone = false; // cut with a landing zone
};

class CTrimBuilder {
 public:
  // Points of the thinned top curve lie at least this far apart (tenths).
  static constexpr short kThinningTenths = 15;

  // Reads the process-wide CNC configuration.
  CTrimBuilder();
  // Reads the given configuration, which must outlive the builder.
  explicit CTrimBuilder(const CCNCConfig& config);
  virtual ~CTrimBuilder() = default;

  // Fills the record (see the file comment); the new path, or null.
  virtual std::unique_ptr<CShortPointList2d> Build(CInsoleBoundary& boundary, TRIM_PASS_INFO& info,
                                                   const CGCodeWriterValues& values) const;

 private:
  const CCNCConfig& m_config;
};
