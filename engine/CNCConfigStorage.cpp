// How the CNC configuration record is stored: one listed setting per key in
// the settings file "CNCConfig", the load and the full save in their fixed
// key orders, the single-key writers and the remembered answers.
#include <cstring>
#include <memory>
#include <type_traits>
#include <variant>

#include "configdb/ConfigDatabase.h"
#include "configdb/ListedSettings.h"
#include "engine/CNCConfig.h"
#include "engine/DoNotShowList.h"
#include "kabrin/FileHelpers.h"
#include "mfc/StringFormat.h"

// Moves the fields of CCNCConfig to and from text in a settings file. A static table binds each
// key name to a pointer to member and an entry width; ReadKey and WriteKey visit that pointer, so
// the field's type alone picks the conversion. A load runs from Retrieve through RetrieveSettings,
// and a full save from SaveTo through InsertSettings inside one transaction. The setters change
// fields in memory, and those that store at once pass their key names to WriteKeys. No database
// object is kept between calls: each operation opens its own.
struct CCNCConfig::StoredKey {
  using Field = std::variant<CString CCNCConfig::*, float CCNCConfig::*, short CCNCConfig::*, uint32_t CCNCConfig::*,
                             uint8_t CCNCConfig::*>;
  const char* name;
  Field field;
  int width;  // bytes per stored entry
};

namespace {

// Kept out of the key table because a StoredKey ties a name to one field with one entry, while
// this setting holds a whole array.
constexpr const char* kFeedRatesKey = "FEEDRATES";
constexpr int kNumberWidth = 32;   // float entries
// Wide enough for the longest texts of both types: "4294967295" has 10 characters and "-32768" has
// 6.
constexpr int kIntegerWidth = 16;  // int16 and uint32 entries
// The rates lie set after set, so with 4 sets of 3 feeds there are 12 entries, and the first feed
// of set 3 is entry 3 * 3 = 9.
constexpr int kFeedRateCount = CCNCConfig::FEED_SET_COUNT * CCNCConfig::FEEDS_PER_SET;

// The keys a load reads, in order (FEEDRATES follows).
constexpr const char* kLoadOrder[] = {
    "REPORTPRINTER", "BM_FOLDER", "LOCAL_DB_FOLDER", "ARCHIVEFOLDER", "IMPORTFOLDER", "SHEET_LENGTH", "SHEET_WIDTH",
    "HEEL_SHEET_LENGTH", "HEEL_SHEET_WIDTH", "X_ZERO", "Y_ZERO", "Z_ZERO", "TRIM_OFFSET", "TRIM_OFFSETROW",
    "PATHSPACING_TENTHSMM", "BOUNDARY_SPACING", "PRINTFONTSIZE", "BATCODEFONTSIZE", "MINIMUM_Z", "MAXIMUM_Z",
    "X_OFFSET", "Y_OFFSET", "STEPSPACING_TENTHSMM", "SHEET_TOP", "TRIMPASS_TYPE", "CUTHEAD_TENTHSMM",
    "TRIMHEAD_TENTHSMM", "PASS_DIRECTION", "MATERIALS_OFFSET", "TRIMTOOL_ANGLE", "SMOOTHING", "X_INSET_10MM",
    "Y_INSET_10MM", "PCNTCLIPPOSITIVES", "PCNTCLIPHLCNT", "LABELOPTIONS", "LABELGAPHORZ", "LABELGAPVERT",
    "LABELWIDTH", "LABELHEIGHT", "FDRtSET", "USEFEATURES", "ROWLENGTH", "PAIRSPERROW", "BATCHTYPE",
    "GCODESGENERATED", "MAXMACHINEX", "MAXMACHINEY", "CUTOFFELEVPCNT", "FIXEDSPACINGBETWEENTENTHMM",
    "FIXEDPAIRBLOCSPACINGBETWEENTENTHMM", "NEXTBATCHNUM", "ARCHIVEIMPORTS", "CONTOURPLUNGE", "CONTOURNORMALIZING",
    "LASTSEARCHTYPE", "OUTPUTKIND",
};

// The keys the full save writes, in order (FEEDRATES follows). Never
// LOCAL_DB_FOLDER, LASTSEARCHTYPE, OUTPUTKIND or DONOTSHOWLIST.
constexpr const char* kSaveOrder[] = {
    "BM_FOLDER", "REPORTPRINTER", "IMPORTFOLDER", "ARCHIVEFOLDER", "SHEET_LENGTH", "SHEET_WIDTH",
    "HEEL_SHEET_LENGTH", "HEEL_SHEET_WIDTH", "X_ZERO", "Y_ZERO", "Z_ZERO", "TRIM_OFFSET", "TRIM_OFFSETROW",
    "PATHSPACING_TENTHSMM", "BOUNDARY_SPACING", "PRINTFONTSIZE", "BATCODEFONTSIZE", "MINIMUM_Z", "MAXIMUM_Z",
    "X_OFFSET", "Y_OFFSET", "STEPSPACING_TENTHSMM", "SHEET_TOP", "TRIMPASS_TYPE", "CUTHEAD_TENTHSMM",
    "TRIMHEAD_TENTHSMM", "PASS_DIRECTION", "MATERIALS_OFFSET", "TRIMTOOL_ANGLE", "SMOOTHING", "X_INSET_10MM",
    "Y_INSET_10MM", "PCNTCLIPPOSITIVES", "PCNTCLIPHLCNT", "LABELOPTIONS", "GCODEUNITS", "LABELGAPHORZ",
    "LABELGAPVERT", "LABELWIDTH", "LABELHEIGHT", "FDRtSET", "USEFEATURES", "ROWLENGTH", "PAIRSPERROW", "BATCHTYPE",
    "GCODESGENERATED", "MAXMACHINEX", "MAXMACHINEY", "CUTOFFELEVPCNT", "FIXEDSPACINGBETWEENTENTHMM",
    "FIXEDPAIRBLOCSPACINGBETWEENTENTHMM", "NEXTBATCHNUM", "ARCHIVEIMPORTS", "CONTOURPLUNGE", "CONTOURNORMALIZING",
};

// The settings file "CNCConfig" of the configuration folder, which is kept
// as given: the file goes inside it whether or not it ends with a separator.
std::unique_ptr<CNamedAppfileConfigDatabase> OpenDatabase(CString folder, const char* name) {
  // The parameter is a copy, so only the path used for opening gains the separator and the
  // caller's folder text stays as it was.
  EnsureBackslash(folder);
  return std::make_unique<CNamedAppfileConfigDatabase>(folder.c_str(), name);
}

// The first entry of a listed setting; false when it cannot be read or is empty.
// Kept out of line: GCC 12 inlining it at -O3 takes the entry array's
// storage for the caller's text and refuses the build (free-nonheap-object).
[[gnu::noinline]] bool ReadFirstEntry(CConfigDatabase& db, const char* name, int width, CString& value) {
  CStringArray entries;
  CListedSettings record(name, entries, width);
  // A failed read and a list without entries both leave value untouched. That is how a field keeps
  // its default when its key holds nothing to take.
  if (db.RetrieveRecord(record) != 0 || entries.empty()) return false;
  value = entries.front();
  return true;
}

// The array is passed as non-const because the same record type also fills it when reading.
// Storing a key again replaces its earlier list.
bool WriteEntries(CConfigDatabase& db, const char* name, int width, CStringArray& entries) {
  CListedSettings record(name, entries, width);
  return db.InsertRecord(record) == 0;
}

}  // namespace

// Linear search with an exact, case-sensitive match, so "FDRtSET" must keep its small letters. The
// callers here dereference the result without a test: a name added to kLoadOrder, kSaveOrder or a
// WriteKeys call must also get a row in this table.
const CCNCConfig::StoredKey* CCNCConfig::FindKey(const char* name) {
  // Static storage keeps the returned pointer valid after the call.
  static const StoredKey keys[] = {
      {"BM_FOLDER", &CCNCConfig::m_sBMFolder, kFolderWidth},
      {"REPORTPRINTER", &CCNCConfig::m_sReportPrinter, kPrinterWidth},
      {"ARCHIVEFOLDER", &CCNCConfig::m_sArchiveFolder, kFolderWidth},
      {"IMPORTFOLDER", &CCNCConfig::m_sImportFolder, kFolderWidth},
      {"LOCAL_DB_FOLDER", &CCNCConfig::m_sLocalDBFolder, kFolderWidth},
      {"SHEET_LENGTH", &CCNCConfig::m_fSheetLength, kNumberWidth},
      {"SHEET_WIDTH", &CCNCConfig::m_fSheetWidth, kNumberWidth},
      {"X_ZERO", &CCNCConfig::m_fXZero, kNumberWidth},
      {"Y_ZERO", &CCNCConfig::m_fYZero, kNumberWidth},
      {"Z_ZERO", &CCNCConfig::m_fZZero, kNumberWidth},
      {"MINIMUM_Z", &CCNCConfig::m_fMinimumZ, kNumberWidth},
      {"MAXIMUM_Z", &CCNCConfig::m_fMaximumZ, kNumberWidth},
      {"X_OFFSET", &CCNCConfig::m_fXOffset, kNumberWidth},
      {"Y_OFFSET", &CCNCConfig::m_fYOffset, kNumberWidth},
      {"SHEET_TOP", &CCNCConfig::m_fSheetTop, kNumberWidth},
      {"TRIMTOOL_ANGLE", &CCNCConfig::m_fTrimToolAngle, kNumberWidth},
      {"TRIM_OFFSET", &CCNCConfig::m_fTrimOffset, kNumberWidth},
      {"PCNTCLIPPOSITIVES", &CCNCConfig::m_fPcntClipPositives, kNumberWidth},
      {"PCNTCLIPHLCNT", &CCNCConfig::m_fPcntClipHlCnt, kNumberWidth},
      {"HEEL_SHEET_LENGTH", &CCNCConfig::m_fHeelSheetLength, kNumberWidth},
      {"HEEL_SHEET_WIDTH", &CCNCConfig::m_fHeelSheetWidth, kNumberWidth},
      {"LABELGAPHORZ", &CCNCConfig::m_fLabelGapHorz, kNumberWidth},
      {"LABELGAPVERT", &CCNCConfig::m_fLabelGapVert, kNumberWidth},
      {"LABELWIDTH", &CCNCConfig::m_fLabelWidth, kNumberWidth},
      {"LABELHEIGHT", &CCNCConfig::m_fLabelHeight, kNumberWidth},
      {"MAXMACHINEX", &CCNCConfig::m_fMaxMachineX, kNumberWidth},
      {"MAXMACHINEY", &CCNCConfig::m_fMaxMachineY, kNumberWidth},
      {"TRIM_OFFSETROW", &CCNCConfig::m_fTrimOffsetRow, kNumberWidth},
      {"PATHSPACING_TENTHSMM", &CCNCConfig::m_nPathSpacingTenthsMM, kIntegerWidth},
      {"BOUNDARY_SPACING", &CCNCConfig::m_nBoundarySpacing, kIntegerWidth},
      {"STEPSPACING_TENTHSMM", &CCNCConfig::m_nStepSpacingTenthsMM, kIntegerWidth},
      {"TRIMPASS_TYPE", &CCNCConfig::m_nTrimPassType, kIntegerWidth},
      {"CUTHEAD_TENTHSMM", &CCNCConfig::m_nCutHeadTenthsMM, kIntegerWidth},
      {"TRIMHEAD_TENTHSMM", &CCNCConfig::m_nTrimHeadTenthsMM, kIntegerWidth},
      {"PASS_DIRECTION", &CCNCConfig::m_nPassDirection, kIntegerWidth},
      {"MATERIALS_OFFSET", &CCNCConfig::m_nMaterialsOffset, kIntegerWidth},
      {"SMOOTHING", &CCNCConfig::m_nSmoothing, kIntegerWidth},
      {"PRINTFONTSIZE", &CCNCConfig::m_nPrintFontSize, kIntegerWidth},
      {"BATCODEFONTSIZE", &CCNCConfig::m_nBarcodeFontSize, kIntegerWidth},
      {"X_INSET_10MM", &CCNCConfig::m_nXInset, kIntegerWidth},
      {"Y_INSET_10MM", &CCNCConfig::m_nYInset, kIntegerWidth},
      {"FDRtSET", &CCNCConfig::m_nFeedRateSet, kIntegerWidth},
      {"CUTOFFELEVPCNT", &CCNCConfig::m_nCutoffElevPcnt, kIntegerWidth},
      {"FIXEDSPACINGBETWEENTENTHMM", &CCNCConfig::m_nFixedSpacingBetweenTenthMM, kIntegerWidth},
      {"FIXEDPAIRBLOCSPACINGBETWEENTENTHMM", &CCNCConfig::m_nFixedPairBlocSpacingBetweenTenthMM, kIntegerWidth},
      {"ROWLENGTH", &CCNCConfig::m_nRowLength, kIntegerWidth},
      {"PAIRSPERROW", &CCNCConfig::m_nPairsPerRow, kIntegerWidth},
      {"BATCHTYPE", &CCNCConfig::m_nBatchType, kIntegerWidth},
      {"GCODESGENERATED", &CCNCConfig::m_nGCodesGenerated, kIntegerWidth},
      {"LASTSEARCHTYPE", &CCNCConfig::m_nLastSearchType, kIntegerWidth},
      {"OUTPUTKIND", &CCNCConfig::m_nOutputKind, kIntegerWidth},
      {"LABELOPTIONS", &CCNCConfig::m_nLabelOptions, kIntegerWidth},
      {"USEFEATURES", &CCNCConfig::m_nUseFeatures, kIntegerWidth},
      {"NEXTBATCHNUM", &CCNCConfig::m_nNextBatchNum, kIntegerWidth},
      {"GCODEUNITS", &CCNCConfig::m_nGCodeUnits, 1},
      {"ARCHIVEIMPORTS", &CCNCConfig::m_nArchiveImports, kIntegerWidth},
      {"CONTOURPLUNGE", &CCNCConfig::m_nContourPlunge, kIntegerWidth},
      {"CONTOURNORMALIZING", &CCNCConfig::m_nContourNormalizing, kIntegerWidth},
  };
  for (const StoredKey& key : keys) {
    if (std::strcmp(key.name, name) == 0) return &key;
  }
  return nullptr;
}

// Returns false and leaves the field alone when there is no first entry. Otherwise the lambda is
// compiled once for each pointer type in the variant, and the if constexpr chain keeps just the
// conversion that suits the field. A new field type needs a branch both here and in WriteKey, or
// it falls into the integer case.
bool CCNCConfig::ReadKey(CConfigDatabase& db, const StoredKey& key) {
  CString text;
  if (!ReadFirstEntry(db, key.name, key.width, text)) return false;
  std::visit(
      [&](auto member) {
        using Value = std::remove_reference_t<decltype(this->*member)>;
        if constexpr (std::is_same_v<Value, CString>) {
          this->*member = text;
        } else if constexpr (std::is_same_v<Value, float>) {
          // The parser expects a decimal point under any locale, matching what WriteKey stores. A
          // text with no leading number gives 0, not the previous value.
          this->*member = static_cast<float>(mfc::ParseLeadingDouble(text.c_str()));
        } else if constexpr (std::is_same_v<Value, uint8_t>) {
          this->*member = text.empty() ? 0 : static_cast<uint8_t>(text.front());
        } else {
          // Takes both short and uint32_t; the cast narrows the parsed number to the field's type
          // without a range check.
          this->*member = static_cast<Value>(mfc::ParseLeadingInteger(text.c_str()));
        }
      },
      key.field);
  return true;
}

bool CCNCConfig::WriteKey(CConfigDatabase& db, const StoredKey& key) {
  // Exactly one entry is made here, which is the one ReadFirstEntry looks for.
  CStringArray entries(1);
  std::visit(
      [&](auto member) {
        const auto& value = this->*member;
        using Value = std::remove_cv_t<std::remove_reference_t<decltype(value)>>;
        if constexpr (std::is_same_v<Value, CString>) {
          entries[0] = value;
        } else if constexpr (std::is_same_v<Value, float>) {
          // "%f" keeps six decimals, so the float nearest 35.56 is stored as "35.560001". A value
          // reads back only as exactly as those six decimals hold it.
          entries[0] = mfc::FormatString("%f", static_cast<double>(value));
        } else if constexpr (std::is_same_v<Value, uint8_t>) {
          // The byte is stored as a character code, not as digits: 7 becomes one character of code
          // 7. The count constructor is needed for 0, which must give a string of length 1 holding
          // a null character and not an empty one.
          entries[0] = CString(1, static_cast<char>(value));
        } else if constexpr (std::is_same_v<Value, uint32_t>) {
          // Unsigned values need their own format: 4000000000 printed with "%d" would come out as
          // -294967296.
          entries[0] = mfc::FormatString("%u", value);
        } else {
          // Only short is left here; it is promoted to int when passed, so -5 is stored as "-5".
          entries[0] = mfc::FormatString("%d", value);
        }
      },
      key.field);
  return WriteEntries(db, key.name, key.width, entries);
}

bool CCNCConfig::Retrieve() {
  std::unique_ptr<CNamedAppfileConfigDatabase> db = OpenDatabase(GetConfigFolder(), kDatabaseName);
  return RetrieveSettings(*db);
}

// The result is true whatever was found, because absent keys are normal. The fields must therefore
// hold their defaults before the call: a key that cannot be read changes nothing.
bool CCNCConfig::RetrieveSettings(CConfigDatabase& db) {
  // The result of ReadKey is dropped on purpose, so that one missing key does not stop the ones
  // after it.
  for (const char* name : kLoadOrder) ReadKey(db, *FindKey(name));
  RetrieveFeedRates(db);
  // A stored folder may lack its separator, so it is completed after the read. An empty folder
  // stays empty.
  EnsureBackslash(m_sBMFolder);
  // The set number selects a row of m_fFeedRates, so it must lie within 0 to FEED_SET_COUNT - 1
  // before a rate is looked up. A stored 7 or -1 becomes FEED_SET_FIRM. The check has to follow
  // the loop that reads FDRtSET.
  if (m_nFeedRateSet < 0 || m_nFeedRateSet >= FEED_SET_COUNT) m_nFeedRateSet = FEED_SET_FIRM;
  return true;
}

// All or nothing: a list of any other length, such as 11 or 13 entries, is ignored as a whole,
// because its entries could no longer be matched to set and feed. The count is tested before the
// first assignment, so the rates are never half replaced.
bool CCNCConfig::RetrieveFeedRates(CConfigDatabase& db) {
  CStringArray entries;
  CListedSettings record(kFeedRatesKey, entries, kNumberWidth);
  if (db.RetrieveRecord(record) != 0 || entries.size() != static_cast<std::size_t>(kFeedRateCount)) return false;
  for (int i = 0; i < kFeedRateCount; ++i) {
    m_fFeedRates[i] = static_cast<float>(mfc::ParseLeadingDouble(entries[static_cast<std::size_t>(i)].c_str()));
  }
  return true;
}

bool CCNCConfig::InsertFeedRates(CConfigDatabase& db) {
  CStringArray entries;
  // Entries follow the array order, which lets RetrieveFeedRates put entry i back into element i.
  for (float rate : m_fFeedRates) entries.push_back(mfc::FormatString("%f", static_cast<double>(rate)));
  return WriteEntries(db, kFeedRatesKey, kNumberWidth, entries);
}

// A failed key clears the result but does not end the loop, so the remaining keys and the feed
// rates are still tried. True means that each of them was written.
bool CCNCConfig::InsertSettings(CConfigDatabase& db) {
  bool all = true;
  for (const char* name : kSaveOrder) {
    if (!WriteKey(db, *FindKey(name))) all = false;
  }
  if (!InsertFeedRates(db)) all = false;
  return all;
}

bool CCNCConfig::SaveTo(const char* folder, const char* databaseName) {
  // A null folder is taken as an empty path. The folder and file name come from the caller, so the
  // same save can write a copy elsewhere; Save passes the usual pair.
  std::unique_ptr<CNamedAppfileConfigDatabase> db = OpenDatabase(folder == nullptr ? "" : folder, databaseName);
  // One transaction for speed; every key is still attempted and a failed
  // write fails alone.
  bool written = false;
  // The callback reports success even after a failed write, so that the keys which did succeed are
  // still committed. The failure leaves through written instead.
  const bool committed = db->RunInTransaction([&] {
    written = InsertSettings(*db);
    return true;
  });
  // Both are needed: written covers the single inserts, committed the transaction around them.
  return committed && written;
}

bool CCNCConfig::Save() { return SaveTo(GetConfigFolder().c_str(), kDatabaseName); }

// The names may be any in the FindKey table, not just those of kSaveOrder. This is how
// LOCAL_DB_FOLDER, LASTSEARCHTYPE and OUTPUTKIND reach the file.
bool CCNCConfig::WriteKeys(std::initializer_list<const char*> names) {
  std::unique_ptr<CNamedAppfileConfigDatabase> db = OpenDatabase(GetConfigFolder(), kDatabaseName);
  bool written = false;
  const bool committed = db->RunInTransaction([&] {
    // Set to true inside the callback, so the result stays false if the callback is never run, and
    // one failed key is enough to clear it.
    written = true;
    for (const char* name : names) {
      if (!WriteKey(*db, *FindKey(name))) written = false;
    }
    return true;
  });
  return committed && written;
}

// ---- single-key writers -----------------------------------------------------

bool CCNCConfig::SetFolder(CString& field, const char* folder, bool withSeparator) {
  // The text is built and checked in a local, so a refused folder leaves the field as it was. A
  // null folder counts as empty.
  CString text = folder == nullptr ? "" : folder;
  if (withSeparator) EnsureBackslash(text);
  // The separator is added before this test and counts towards the limit: with a width of 260, a
  // folder of 260 characters without its separator grows to 261 and is refused.
  if (text.size() > static_cast<std::size_t>(kFolderWidth)) return false;
  field = text;
  return true;
}

// The number advances in memory whatever becomes of the write, whose result is not reported.
void CCNCConfig::IncrementNextBatchNum() {
  ++m_nNextBatchNum;
  WriteKeys({"NEXTBATCHNUM"});
}

// True means that the folder was accepted; the result of the write is not passed on. The text is
// kept without an added separator.
bool CCNCConfig::SetLocalDBFolder(const char* folder) {
  if (!SetFolder(m_sLocalDBFolder, folder, false)) return false;
  WriteKeys({"LOCAL_DB_FOLDER"});
  return true;
}

bool CCNCConfig::SetImportSettings(const char* importFolder, const char* archiveFolder, short archive) {
  CString importText, archiveText;
  // Both folders are checked in locals before any field changes, so a refused archive folder also
  // leaves the import folder and the archive flag as they were.
  if (!SetFolder(importText, importFolder, true) || !SetFolder(archiveText, archiveFolder, true)) return false;
  m_sImportFolder = importText;
  m_sArchiveFolder = archiveText;
  m_nArchiveImports = archive;
  // The three keys go out in one call and so share one transaction.
  WriteKeys({"IMPORTFOLDER", "ARCHIVEFOLDER", "ARCHIVEIMPORTS"});
  return true;
}

bool CCNCConfig::SetImportFolder(const char* folder) {
  if (!SetFolder(m_sImportFolder, folder, true)) return false;
  WriteKeys({"IMPORTFOLDER"});
  return true;
}

bool CCNCConfig::SetArchiveFolder(const char* folder) {
  if (!SetFolder(m_sArchiveFolder, folder, true)) return false;
  WriteKeys({"ARCHIVEFOLDER"});
  return true;
}

void CCNCConfig::SetArchiveImports(short archive) {
  m_nArchiveImports = archive;
  WriteKeys({"ARCHIVEIMPORTS"});
}

void CCNCConfig::SetLastSearchType(short type) {
  m_nLastSearchType = type;
  WriteKeys({"LASTSEARCHTYPE"});
}

// Hands the result of the write to the caller, unlike SetLastSearchType. The field keeps the new
// value even when that result is false.
bool CCNCConfig::SetOutputKind(short kind) {
  m_nOutputKind = kind;
  return WriteKeys({"OUTPUTKIND"});
}

// Changes memory only; the folder reaches the file with the next full save.
bool CCNCConfig::SetBMFolder(const char* folder) { return SetFolder(m_sBMFolder, folder, true); }

// Also memory only. A printer name gets no separator, and its limit is kPrinterWidth, not the
// folder width. A name that is too long leaves the old one in place.
bool CCNCConfig::SetReportPrinter(const char* printer) {
  const CString text = printer == nullptr ? "" : printer;
  if (text.size() > static_cast<std::size_t>(kPrinterWidth)) return false;
  m_sReportPrinter = text;
  return true;
}

// ---- remembered answers --------------------------------------------------------

int CCNCConfig::GetDoNotShowAnswer(unsigned messageId) {
  std::unique_ptr<CNamedAppfileConfigDatabase> db = OpenDatabase(GetConfigFolder(), kDatabaseName);
  return donotshow::GetAnswer(*db, messageId, kNoRememberedAnswer);
}

bool CCNCConfig::SetDoNotShowAnswer(unsigned messageId, int answer) {
  std::unique_ptr<CNamedAppfileConfigDatabase> db = OpenDatabase(GetConfigFolder(), kDatabaseName);
  return donotshow::SetAnswer(*db, messageId, answer);
}

void CCNCConfig::ClearDoNotShowList() {
  std::unique_ptr<CNamedAppfileConfigDatabase> db = OpenDatabase(GetConfigFolder(), kDatabaseName);
  donotshow::Clear(*db);
}
