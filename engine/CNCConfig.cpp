// The CNC configuration record: defaults, the process-wide instance, feed
// rates and the values derived from the keys. Storage is in
// CNCConfigStorage.cpp.
#include "engine/CNCConfig.h"

#include <cmath>

#include "kabrin/FileHelpers.h"

namespace {

// The default feed-rate sets, mm/min: slowest, fastest, trim.
constexpr float kDefaultFeedRates[CCNCConfig::FEED_SET_COUNT * CCNCConfig::FEEDS_PER_SET] = {
    1270.0f, 3200.0f, 889.0f,   // "Manual Entry"
    1000.0f, 2400.0f, 400.0f,   // "Firm Density"
    1300.0f, 2900.0f, 600.0f,   // "Medium Density"
    1600.0f, 3300.0f, 800.0f,   // "Soft Density"
};

// Millimetres per inch as a single-precision value.
constexpr float kMillimetresPerInch = 25.4f;

// The value taken to float, rounded half away from zero to a whole number.
int RoundAway(float value) { return static_cast<int>(value >= 0.0f ? value + 0.5f : value - 0.5f); }

CString& ConfigFolder() {
  // A function-local static is made at the first call, so the folder is ready whenever the record
  // or a caller first asks for it.
  static CString folder = CCNCConfig::kDefaultConfigFolder;
  return folder;
}

}  // namespace

CCNCConfig& CCNCConfig::GetReference() {
  // Constructed once, at the first call, and loaded then. A folder set through SetConfigFolder
  // afterwards changes only the stored path; it does not load the record again.
  static CCNCConfig record;
  return record;
}

// Null is stored as an empty text.
void CCNCConfig::SetConfigFolder(const char* folder) { ConfigFolder() = folder == nullptr ? "" : folder; }

CString CCNCConfig::GetConfigFolder() { return ConfigFolder(); }

// Fields named TenthsMM hold tenths of a millimetre, so a cut head of 381 is 38.1 mm, while the
// float lengths are whole millimetres. The default label options have all 32 bits set, and the
// default features are 0x2 | 0x8 = 0xA.
CCNCConfig::CCNCConfig()
    : m_sBMFolder(kDefaultConfigFolder),
      m_sArchiveFolder(kDefaultArchiveFolder),
      m_sImportFolder(kDefaultImportFolder),
      m_sLocalDBFolder(kDefaultConfigFolder),
      m_fSheetLength(1524.0f),
      m_fSheetWidth(990.0f),
      m_fXZero(40.0f),
      m_fYZero(10.0f),
      m_fZZero(-1.58f),
      m_fMinimumZ(0.127f),
      m_fMaximumZ(35.56f),
      m_fXOffset(15.0f),
      m_fYOffset(15.0f),
      m_fSheetTop(30.5f),
      m_fTrimToolAngle(7.0f),
      m_fTrimOffset(3.0f),
      m_fPcntClipPositives(0.75f),
      m_fPcntClipHlCnt(0.3f),
      m_fHeelSheetLength(1524.0f),
      m_fHeelSheetWidth(990.0f),
      m_fLabelGapHorz(0.0f),
      m_fLabelGapVert(0.0f),
      m_fLabelWidth(50.8f),
      m_fLabelHeight(25.4f),
      m_fMaxMachineX(1200.0f),
      m_fMaxMachineY(2400.0f),
      m_fTrimOffsetRow(3.0f),
      m_nPathSpacingTenthsMM(20),
      m_nBoundarySpacing(4),
      m_nStepSpacingTenthsMM(20),
      m_nTrimPassType(1),
      m_nCutHeadTenthsMM(381),
      m_nTrimHeadTenthsMM(254),
      m_nPassDirection(1),
      m_nMaterialsOffset(40),
      m_nSmoothing(0),
      m_nPrintFontSize(80),
      m_nBarcodeFontSize(80),
      m_nXInset(63),
      m_nYInset(63),
      m_nFeedRateSet(FEED_SET_FIRM),
      m_nCutoffElevPcnt(70),
      m_nFixedSpacingBetweenTenthMM(1524),
      m_nFixedPairBlocSpacingBetweenTenthMM(1651),
      m_nRowLength(3300),
      m_nPairsPerRow(1),
      m_nBatchType(0),
      m_nGCodesGenerated(0),
      m_nLastSearchType(0),
      m_nOutputKind(OUTPUT_GCODE),
      m_nLabelOptions(4294967295u),
      m_nUseFeatures(FEATURE_ZERO_OFFSETS | FEATURE_CUTOFF_ELEVATION),
      m_nNextBatchNum(1),
      m_nGCodeUnits(0),
      m_bShowSheetTop(1),
      m_nArchiveImports(0),
      m_nContourPlunge(1),
      m_nContourNormalizing(1) {
  // The array is not in the initializer list, so it has to be filled before Retrieve, which leaves
  // a field as it is when its key is missing.
  for (int i = 0; i < FEED_SET_COUNT * FEEDS_PER_SET; ++i) m_fFeedRates[i] = kDefaultFeedRates[i];
  // Always the default folders, whatever the stored settings name; a folder
  // that cannot be made shows up later as a failed import.
  for (const char* folder : {kDefaultArchiveFolder, kDefaultImportFolder}) {
    CString path = folder;
    CreateDirectoryPath(path);
  }
  // Comes last, so that stored settings replace the defaults and not the other way round.
  Retrieve();
}

CCNCConfig::~CCNCConfig() = default;

// ---- feed rates ---------------------------------------------------------------

float CCNCConfig::FeedOfCurrentSet(int column) const { return m_fFeedRates[m_nFeedRateSet * FEEDS_PER_SET + column]; }

void CCNCConfig::SetManualFeed(int column, float rate) {
  // While another set is current the call changes nothing and reports nothing, which protects the
  // other three sets from these setters.
  if (m_nFeedRateSet == FEED_SET_MANUAL) m_fFeedRates[FEED_SET_MANUAL * FEEDS_PER_SET + column] = rate;
}

bool CCNCConfig::GetFeedRates(short set, float out[3]) const {
  if (set < 0 || set >= FEED_SET_COUNT) return false;
  // Set 1 occupies entries 3 to 5, by default 1000, 2400 and 400. The caller's array needs room
  // for three values.
  for (int column = 0; column < FEEDS_PER_SET; ++column) out[column] = m_fFeedRates[set * FEEDS_PER_SET + column];
  return true;
}

bool CCNCConfig::SetFeedRateSet(short set) {
  // FeedOfCurrentSet indexes the table without a check of its own, so the current set must stay
  // within 0..3; set 3 with column 2 reaches the last entry, 11.
  if (set < 0 || set >= FEED_SET_COUNT) return false;
  m_nFeedRateSet = set;
  return true;
}

// ---- derived values ---------------------------------------------------------

float CCNCConfig::GetTrimToolTaper(float h) const {
  // The angle is in degrees. At the default 7 degrees the slope is about 0.1228, so a height of
  // 35.56 mm gives a taper of about 4.37 mm.
  const float slope = static_cast<float>(std::tan(static_cast<double>(m_fTrimToolAngle) * 3.1415926536 / 180.0));
  return slope * h;
}

int CCNCConfig::GetCutHeadRadiusTenthsMM() const {
  // Adding 0.5 before the cut rounds a half up for sizes from zero: 381 gives 190.5 and then 191.
  return static_cast<int>(static_cast<float>(m_nCutHeadTenthsMM) * 0.5f + 0.5f);
}

int CCNCConfig::GetSheetLengthTenthsMM() const { return RoundAway(m_fSheetLength * 10.0f); }

int CCNCConfig::GetSheetWidthTenthsMM() const { return RoundAway(m_fSheetWidth * 10.0f); }

int CCNCConfig::GetSheetTopTenthsMM() const { return RoundAway(m_fSheetTop * 10.0f); }

int CCNCConfig::GetTrimToolRadiusTenthsMM(float h, int factor) const {
  // Radius and taper are rounded separately and only then multiplied, so factor scales a whole
  // number. With the defaults at h 35.56 and factor 2: (127 + 44) * 2 = 342.
  return (RoundAway(static_cast<float>(m_nTrimHeadTenthsMM) * 0.5f) + RoundAway(GetTrimToolTaper(h) * 10.0f)) * factor;
}

int CCNCConfig::GetTrimToolTaperTenthsMM() const { return RoundAway(GetTrimToolTaper(m_fMaximumZ) * 10.0f); }

// The taper at the greatest depth plus the full head diameter: 44 + 254 = 298 with the defaults.
int CCNCConfig::GetTrimSpacingTenthsMM() const { return GetTrimToolTaperTenthsMM() + m_nTrimHeadTenthsMM; }

// The length goes with the Y offset and the width with the X offset. The sum is taken before
// rounding: (1524 + 15) * 10 = 15390.
int CCNCConfig::GetSheetLengthWithOffsetTenthsMM() const { return RoundAway((m_fSheetLength + m_fYOffset) * 10.0f); }

int CCNCConfig::GetSheetWidthWithOffsetTenthsMM() const { return RoundAway((m_fSheetWidth + m_fXOffset) * 10.0f); }

int CCNCConfig::GetHeelSheetLengthTenthsMM() const { return RoundAway(m_fHeelSheetLength * 10.0f); }

int CCNCConfig::GetHeelSheetWidthTenthsMM() const { return RoundAway(m_fHeelSheetWidth * 10.0f); }

// The default 35.56 mm is 1.4 inches.
float CCNCConfig::GetMaximumZInches() const { return m_fMaximumZ / kMillimetresPerInch; }

float CCNCConfig::GetMinimumZInches() const { return m_fMinimumZ / kMillimetresPerInch; }

float CCNCConfig::GetTrimOffsetInches() const { return m_fTrimOffset / kMillimetresPerInch; }

float CCNCConfig::GetSheetTopInches() const { return m_fSheetTop / kMillimetresPerInch; }

// Follows the current feed-rate set, so the result changes with SetFeedRateSet: the default set's
// 1000 mm/min gives about 39.37 inches per minute.
float CCNCConfig::GetSlowFeedRateInches() const { return GetSlowFeedRate() / kMillimetresPerInch; }

float CCNCConfig::GetFastFeedRateInches() const { return GetFastFeedRate() / kMillimetresPerInch; }

float CCNCConfig::GetTrimFeedRateInches() const { return GetTrimFeedRate() / kMillimetresPerInch; }
