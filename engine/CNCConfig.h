#pragma once
// The CNC configuration record: every setting of sheets, machine, tools,
// feed rates, labels, batch layout, folders and feature flags, one record per
// process (GetReference).
//
// Stored as named settings in the settings file "CNCConfig" of the
// configuration folder, one listed setting per key: a 32-bit count, then
// count entries of a fixed width holding the value's text (zero-padded).
// Widths and text forms: folders "%s" 260, REPORTPRINTER "%s" 512, floats
// "%f" 32, int16 "%d" 16, uint32 "%u" 16, GCODEUNITS the byte itself 1,
// FEEDRATES 12 entries "%f" 32, DONOTSHOWLIST "%u,%d" 512. Numbers are
// written and read independently of the process locale.
//
// Loading never fails: a missing file, key or entry keeps the value the
// field has. The full save writes every key except LOCAL_DB_FOLDER,
// LASTSEARCHTYPE, OUTPUTKIND and DONOTSHOWLIST, which only their own writers
// store.
// Nothing is saved at exit.
//
// Decisions of this record:
//  - A stored FDRtSET outside 0..3 falls back to the default set (1) on
//    load; SetFeedRateSet refuses it.
//  - Text setters refuse (false) a text longer than its stored entry, so a
//    folder is never stored cut.
//  - The default import and archive folders are created through the path
//    mapping, like every path.
//  - Folders are stored as given: a folder picked on this machine as its
//    local path (it begins with '/'), the defaults and older settings in the
//    system's form. Their readers take them in that form
//    (kabrin::StoredLocalPath).
//  - The remembered answers are written back only when the list was read or
//    did not exist, so a failed read never wipes them.

#include <cstdint>
#include <initializer_list>

#include "mfc/MfcTypes.h"

class CConfigDatabase;
class CNamedAppfileConfigDatabase;

class CCNCConfig {
 public:
  // Feed-rate sets and their columns.
  static constexpr int FEED_SET_MANUAL = 0, FEED_SET_FIRM = 1, FEED_SET_MEDIUM = 2, FEED_SET_SOFT = 3;
  static constexpr int FEED_SET_COUNT = 4;
  static constexpr int FEED_SLOWEST = 0, FEED_FASTEST = 1, FEED_TRIM = 2, FEEDS_PER_SET = 3;
  // Bits of USEFEATURES.
  // Output kinds of the limited batch tree ("OUTPUTKIND").
  static constexpr short OUTPUT_GCODE = 1, OUTPUT_PAROMED = 2;
  static constexpr uint32_t FEATURE_ZERO_OFFSETS = 0x2, FEATURE_LOCAL_DATABASE = 0x4, FEATURE_CUTOFF_ELEVATION = 0x8,
                            FEATURE_GENERATE_PIM = 0x10;
  static constexpr int kNoRememberedAnswer = -30000;
  static constexpr const char* kDatabaseName = "CNCConfig";
  static constexpr const char* kDefaultConfigFolder = "c:\\zoruvavu\\data\\";
  static constexpr const char* kDefaultArchiveFolder = "c:\\zoruvavu\\data\\importarchive\\";
  static constexpr const char* kDefaultImportFolder = "c:\\zoruvavu\\data\\importsource\\";
  static constexpr int kFolderWidth = 260;
  static constexpr int kPrinterWidth = 512;

  // The process-wide record, constructed and loaded on first use.
  static CCNCConfig& GetReference();
  // The configuration folder, kept as given (no separator added): it holds
  // "CNCConfig" and is the base of the batch output folders.
  static void SetConfigFolder(const char* folder);
  static CString GetConfigFolder();

  CCNCConfig(const CCNCConfig&) = delete;
  CCNCConfig& operator=(const CCNCConfig&) = delete;
  ~CCNCConfig();

  // ---- load and save -------------------------------------------------------
  bool Retrieve();
  // Reads every loaded key; always true.
  bool RetrieveSettings(CConfigDatabase& db);
  // The full save; true only when every key was written.
  bool Save();
  bool InsertSettings(CConfigDatabase& db);
  // The full save into the named settings file databaseName of the folder.
  bool SaveTo(const char* folder, const char* databaseName);
  // FEEDRATES alone: taken only when it holds exactly 12 entries.
  bool RetrieveFeedRates(CConfigDatabase& db);
  bool InsertFeedRates(CConfigDatabase& db);

  // ---- single-key writers (set the field, then store only their keys) ------
  void IncrementNextBatchNum();
  bool SetLocalDBFolder(const char* folder);
  // Both folders get a trailing separator.
  bool SetImportSettings(const char* importFolder, const char* archiveFolder, short archive);
  bool SetImportFolder(const char* folder);
  bool SetArchiveFolder(const char* folder);
  void SetArchiveImports(short archive);
  void SetLastSearchType(short type);
  // The output kind of the limited batch tree (OUTPUT_GCODE or
  // OUTPUT_PAROMED), stored at once under "OUTPUTKIND"; false when the
  // write failed.
  bool SetOutputKind(short kind);
  // Adds the trailing separator; writes nothing.
  bool SetBMFolder(const char* folder);

  // ---- remembered message answers ------------------------------------------
  // The stored answer, or kNoRememberedAnswer.
  int GetDoNotShowAnswer(unsigned messageId);
  // True when the list was written.
  bool SetDoNotShowAnswer(unsigned messageId, int answer);
  void ClearDoNotShowList();

  // ---- texts -----------------------------------------------------------------
  CString GetBMFolder() const { return m_sBMFolder; }
  CString GetReportPrinter() const { return m_sReportPrinter; }
  bool SetReportPrinter(const char* printer);
  CString GetArchiveFolder() const { return m_sArchiveFolder; }
  CString GetImportFolder() const { return m_sImportFolder; }
  CString GetLocalDBFolder() const { return m_sLocalDBFolder; }
  CString GetSpareString() const { return m_sSpare; }
  void SetSpareString(const char* text) { m_sSpare = text == nullptr ? "" : text; }

  // ---- feed rates ------------------------------------------------------------
  // The columns of the current set.
  float GetSlowFeedRate() const { return FeedOfCurrentSet(FEED_SLOWEST); }
  float GetFastFeedRate() const { return FeedOfCurrentSet(FEED_FASTEST); }
  float GetTrimFeedRate() const { return FeedOfCurrentSet(FEED_TRIM); }
  // Change the manual set, and only while it is the current one.
  void SetSlowFeedRate(float rate) { SetManualFeed(FEED_SLOWEST, rate); }
  void SetFastFeedRate(float rate) { SetManualFeed(FEED_FASTEST, rate); }
  void SetTrimFeedRate(float rate) { SetManualFeed(FEED_TRIM, rate); }
  // Slowest, fastest and trim of any set; false (nothing copied) outside 0..3.
  bool GetFeedRates(short set, float out[3]) const;
  short GetFeedRateSet() const { return m_nFeedRateSet; }
  // False, keeping the current set, outside 0..3.
  bool SetFeedRateSet(short set);

  // ---- float settings (millimetres unless said) ------------------------------
  float GetSheetLength() const { return m_fSheetLength; }
  void SetSheetLength(float v) { m_fSheetLength = v; }
  float GetSheetWidth() const { return m_fSheetWidth; }
  void SetSheetWidth(float v) { m_fSheetWidth = v; }
  float GetXZero() const { return m_fXZero; }
  void SetXZero(float v) { m_fXZero = v; }
  float GetYZero() const { return m_fYZero; }
  void SetYZero(float v) { m_fYZero = v; }
  float GetMinimumZ() const { return m_fMinimumZ; }
  void SetMinimumZ(float v) { m_fMinimumZ = v; }
  float GetMaximumZ() const { return m_fMaximumZ; }
  void SetMaximumZ(float v) { m_fMaximumZ = v; }
  float GetXOffset() const { return m_fXOffset; }
  void SetXOffset(float v) { m_fXOffset = v; }
  float GetYOffset() const { return m_fYOffset; }
  void SetYOffset(float v) { m_fYOffset = v; }
  float GetSheetTop() const { return m_fSheetTop; }
  void SetSheetTop(float v) { m_fSheetTop = v; }
  float GetTrimToolAngle() const { return m_fTrimToolAngle; }
  void SetTrimToolAngle(float v) { m_fTrimToolAngle = v; }
  float GetTrimOffset() const { return m_fTrimOffset; }
  void SetTrimOffset(float v) { m_fTrimOffset = v; }
  float GetPcntClipPositives() const { return m_fPcntClipPositives; }
  void SetPcntClipPositives(float v) { m_fPcntClipPositives = v; }
  float GetPcntClipHlCnt() const { return m_fPcntClipHlCnt; }
  void SetPcntClipHlCnt(float v) { m_fPcntClipHlCnt = v; }
  float GetHeelSheetLength() const { return m_fHeelSheetLength; }
  void SetHeelSheetLength(float v) { m_fHeelSheetLength = v; }
  float GetHeelSheetWidth() const { return m_fHeelSheetWidth; }
  void SetHeelSheetWidth(float v) { m_fHeelSheetWidth = v; }
  float GetLabelGapHorz() const { return m_fLabelGapHorz; }
  void SetLabelGapHorz(float v) { m_fLabelGapHorz = v; }
  float GetLabelGapVert() const { return m_fLabelGapVert; }
  void SetLabelGapVert(float v) { m_fLabelGapVert = v; }
  float GetLabelWidth() const { return m_fLabelWidth; }
  void SetLabelWidth(float v) { m_fLabelWidth = v; }
  float GetLabelHeight() const { return m_fLabelHeight; }
  void SetLabelHeight(float v) { m_fLabelHeight = v; }
  float GetMaxMachineX() const { return m_fMaxMachineX; }
  void SetMaxMachineX(float v) { m_fMaxMachineX = v; }
  float GetMaxMachineY() const { return m_fMaxMachineY; }
  void SetMaxMachineY(float v) { m_fMaxMachineY = v; }
  float GetTrimOffsetRow() const { return m_fTrimOffsetRow; }
  void SetTrimOffsetRow(float v) { m_fTrimOffsetRow = v; }

  // ---- 16-bit settings ---------------------------------------------------------
  short GetPathSpacingTenthsMM() const { return m_nPathSpacingTenthsMM; }
  void SetPathSpacingTenthsMM(short v) { m_nPathSpacingTenthsMM = v; }
  short GetBoundarySpacing() const { return m_nBoundarySpacing; }
  void SetBoundarySpacing(short v) { m_nBoundarySpacing = v; }
  short GetStepSpacingTenthsMM() const { return m_nStepSpacingTenthsMM; }
  void SetStepSpacingTenthsMM(short v) { m_nStepSpacingTenthsMM = v; }
  short GetTrimPassType() const { return m_nTrimPassType; }
  void SetTrimPassType(short v) { m_nTrimPassType = v; }
  short GetCutHeadTenthsMM() const { return m_nCutHeadTenthsMM; }
  void SetCutHeadTenthsMM(short v) { m_nCutHeadTenthsMM = v; }
  short GetTrimHeadTenthsMM() const { return m_nTrimHeadTenthsMM; }
  void SetTrimHeadTenthsMM(short v) { m_nTrimHeadTenthsMM = v; }
  short GetPassDirection() const { return m_nPassDirection; }
  void SetPassDirection(short v) { m_nPassDirection = v; }
  short GetMaterialsOffset() const { return m_nMaterialsOffset; }
  void SetMaterialsOffset(short v) { m_nMaterialsOffset = v; }
  short GetSmoothing() const { return m_nSmoothing; }
  void SetSmoothing(short v) { m_nSmoothing = v; }
  short GetPrintFontSize() const { return m_nPrintFontSize; }
  void SetPrintFontSize(short v) { m_nPrintFontSize = v; }
  short GetBarcodeFontSize() const { return m_nBarcodeFontSize; }
  void SetBarcodeFontSize(short v) { m_nBarcodeFontSize = v; }
  void GetInsets(short& x, short& y) const {
    x = m_nXInset;
    y = m_nYInset;
  }
  void SetInsets(short x, short y) {
    m_nXInset = x;
    m_nYInset = y;
  }
  short GetCutoffElevPcnt() const { return m_nCutoffElevPcnt; }
  void SetCutoffElevPcnt(short v) { m_nCutoffElevPcnt = v; }
  short GetFixedSpacingBetweenTenthMM() const { return m_nFixedSpacingBetweenTenthMM; }
  void SetFixedSpacingBetweenTenthMM(short v) { m_nFixedSpacingBetweenTenthMM = v; }
  short GetFixedPairBlocSpacingBetweenTenthMM() const { return m_nFixedPairBlocSpacingBetweenTenthMM; }
  void SetFixedPairBlocSpacingBetweenTenthMM(short v) { m_nFixedPairBlocSpacingBetweenTenthMM = v; }
  short GetRowLength() const { return m_nRowLength; }
  void SetRowLength(short v) { m_nRowLength = v; }
  short GetPairsPerRow() const { return m_nPairsPerRow; }
  void SetPairsPerRow(short v) { m_nPairsPerRow = v; }
  short GetBatchType() const { return m_nBatchType; }
  void SetBatchType(short v) { m_nBatchType = v; }
  short GetGCodesGenerated() const { return m_nGCodesGenerated; }
  void SetGCodesGenerated(short v) { m_nGCodesGenerated = v; }
  short GetLastSearchType() const { return m_nLastSearchType; }
  short GetOutputKind() const { return m_nOutputKind; }
  short GetArchiveImports() const { return m_nArchiveImports; }
  short GetContourPlunge() const { return m_nContourPlunge; }
  void SetContourPlunge(short v) { m_nContourPlunge = v; }
  short GetContourNormalizing() const { return m_nContourNormalizing; }
  void SetContourNormalizing(short v) { m_nContourNormalizing = v; }

  // ---- 32-bit and byte settings ------------------------------------------------
  uint32_t GetLabelOptions() const { return m_nLabelOptions; }
  void SetLabelOptions(uint32_t v) { m_nLabelOptions = v; }
  uint32_t GetUseFeatures() const { return m_nUseFeatures; }
  void SetUseFeatures(uint32_t v) { m_nUseFeatures = v; }
  uint32_t GetNextBatchNum() const { return m_nNextBatchNum; }
  void SetNextBatchNum(uint32_t v) { m_nNextBatchNum = v; }
  uint8_t GetGCodeUnits() const { return m_nGCodeUnits; }
  void SetGCodeUnits(uint8_t v) { m_nGCodeUnits = v; }
  // The sheet-top mode of the 3-D views (0 none, 1 transparent, 2 solid);
  // kept in memory only, never saved.
  int GetShowSheetTop() const { return m_bShowSheetTop; }
  void SetShowSheetTop(int mode) { m_bShowSheetTop = static_cast<uint8_t>(mode); }

  // ---- feature bits --------------------------------------------------------------
  bool GetUseZeroOffsets() const { return HasFeature(FEATURE_ZERO_OFFSETS); }
  void SetUseZeroOffsets(bool on) { SetFeature(FEATURE_ZERO_OFFSETS, on); }
  bool GetUseLocalDatabase() const { return HasFeature(FEATURE_LOCAL_DATABASE); }
  void SetUseLocalDatabase(bool on) { SetFeature(FEATURE_LOCAL_DATABASE, on); }
  bool GetUseCutoffElevation() const { return HasFeature(FEATURE_CUTOFF_ELEVATION); }
  void SetUseCutoffElevation(bool on) { SetFeature(FEATURE_CUTOFF_ELEVATION, on); }
  bool GetGeneratePIM() const { return HasFeature(FEATURE_GENERATE_PIM); }
  void SetGeneratePIM(bool on) { SetFeature(FEATURE_GENERATE_PIM, on); }

  // ---- derived values --------------------------------------------------------------
  // How much the tapered trim tool widens over the height h (mm).
  float GetTrimToolTaper(float h) const;
  int GetCutHeadRadiusTenthsMM() const;
  int GetSheetLengthTenthsMM() const;
  int GetSheetWidthTenthsMM() const;
  int GetSheetTopTenthsMM() const;
  // Trim tool radius at height h in tenths, times factor.
  int GetTrimToolRadiusTenthsMM(float h, int factor) const;
  int GetTrimToolTaperTenthsMM() const;
  // The spacing every tile adds to its size.
  int GetTrimSpacingTenthsMM() const;
  int GetSheetLengthWithOffsetTenthsMM() const;
  int GetSheetWidthWithOffsetTenthsMM() const;
  int GetHeelSheetLengthTenthsMM() const;
  int GetHeelSheetWidthTenthsMM() const;
  float GetMaximumZInches() const;
  float GetMinimumZInches() const;
  float GetTrimOffsetInches() const;
  float GetSheetTopInches() const;
  float GetSlowFeedRateInches() const;
  float GetFastFeedRateInches() const;
  float GetTrimFeedRateInches() const;

 protected:
  // Defaults, the default import and archive folders, then Retrieve. The
  // program reaches its one record through GetReference; tests build their
  // own over a configuration folder of their own.
  CCNCConfig();

 private:
  struct StoredKey;
  static const StoredKey* FindKey(const char* name);
  bool ReadKey(CConfigDatabase& db, const StoredKey& key);
  bool WriteKey(CConfigDatabase& db, const StoredKey& key);
  // Opens the settings file and stores the named keys in one transaction.
  bool WriteKeys(std::initializer_list<const char*> names);
  bool SetFolder(CString& field, const char* folder, bool withSeparator);

  float FeedOfCurrentSet(int column) const;
  void SetManualFeed(int column, float rate);
  bool HasFeature(uint32_t bit) const { return (m_nUseFeatures & bit) != 0; }
  void SetFeature(uint32_t bit, bool on) { m_nUseFeatures = on ? (m_nUseFeatures | bit) : (m_nUseFeatures & ~bit); }

  CString m_sBMFolder;
  CString m_sReportPrinter;
  CString m_sArchiveFolder;
  CString m_sImportFolder;
  CString m_sSpare;
  CString m_sLocalDBFolder;
  float m_fFeedRates[FEED_SET_COUNT * FEEDS_PER_SET];

  float m_fSheetLength, m_fSheetWidth, m_fXZero, m_fYZero, m_fZZero, m_fMinimumZ, m_fMaximumZ, m_fXOffset,
      m_fYOffset, m_fSheetTop, m_fTrimToolAngle, m_fTrimOffset, m_fPcntClipPositives, m_fPcntClipHlCnt,
      m_fHeelSheetLength, m_fHeelSheetWidth, m_fLabelGapHorz, m_fLabelGapVert, m_fLabelWidth, m_fLabelHeight,
      m_fMaxMachineX, m_fMaxMachineY, m_fTrimOffsetRow;

  short m_nPathSpacingTenthsMM, m_nBoundarySpacing, m_nStepSpacingTenthsMM, m_nTrimPassType, m_nCutHeadTenthsMM,
      m_nTrimHeadTenthsMM, m_nPassDirection, m_nMaterialsOffset, m_nSmoothing, m_nPrintFontSize, m_nBarcodeFontSize,
      m_nXInset, m_nYInset, m_nFeedRateSet, m_nCutoffElevPcnt, m_nFixedSpacingBetweenTenthMM,
      m_nFixedPairBlocSpacingBetweenTenthMM, m_nRowLength, m_nPairsPerRow, m_nBatchType, m_nGCodesGenerated,
      m_nLastSearchType, m_nOutputKind;

  uint32_t m_nLabelOptions, m_nUseFeatures, m_nNextBatchNum;
  uint8_t m_nGCodeUnits;
  uint8_t m_bShowSheetTop;
  short m_nArchiveImports, m_nContourPlunge, m_nContourNormalizing;
};
