/*
 * Holds the application's settings in one value struct, m_v, and moves them between memory and the
 * database in a configuration folder that every instance shares. Construction sets defaults and
 * then loads over them, so whatever the file lacks keeps its default. Loading reads a bounds
 * record, thickness limits and a table of named list records; saving writes the bounds and that
 * table in one transaction and reads everything back. Once an encoder is installed, logon and
 * server texts are held encoded, and flags keep a text from being encoded twice. Sweep folders,
 * styles, coverings, densities and colours bypass m_v and go straight to the database.
 */
#include "configdb/ApplicationSettings.h"

#include <cstdlib>

#include "configdb/BoundsSettings.h"
#include "configdb/ConfigDatabase.h"
#include "configdb/InstallationSettings.h"
#include "configdb/ListedSettings.h"
#include "configdb/ShapeLimits.h"
#include "kabrin/FileHelpers.h"
#include "mfc/AsciiText.h"
#include "mfc/StringFormat.h"
#include "recorddb/SmartDataRecordList.h"

using configdb::ApplicationSettingsValues;

// Static, so a change made through one instance redirects every later database opening of all the
// others as well.
CString CApplicationSettings::m_sConfigDirectory = "c:\\dudevize\\data\\";

namespace {

// Numbers are read the way the C library reads leading decimal digits.
unsigned int ReadUnsigned(const CString& text) { return static_cast<unsigned int>(std::strtoul(text.c_str(), nullptr, 10)); }
// Text without leading digits gives 0, and trailing characters are ignored: "12abc" reads as 12.
short ReadShort(const CString& text) { return static_cast<short>(std::strtol(text.c_str(), nullptr, 10)); }
// Exactly "1" is true; "01", "true" and an empty text are all false.
bool ReadFlag(const CString& text) { return text == "1"; }
CString Flag(bool value) { return value ? "1" : "0"; }

// One list record of the settings file: its name, item width, the items it
// is written as and what reading its items sets.
struct ListSetting {
  // The key of the record in the database and the name ListNamed looks for, so a changed name no
  // longer finds values already stored.
  const char* name;
  int width;
  CStringArray (*write)(const ApplicationSettingsValues&);
  // Called by ReadList with at least one item, so the readers index items[0] unchecked; a second
  // item must be tested for first.
  void (*read)(const CStringArray&, ApplicationSettingsValues&);
};

// In the order the records are written.
const ListSetting kListSettings[] = {
    {"MAXSLOPEANGLELIST", 32,
     [](const ApplicationSettingsValues& v) {
       return CStringArray{mfc::FormatString("%u", v.maxElevationSlope), mfc::FormatString("%u", v.maxElevationPositivesSlope)};
     },
     [](const CStringArray& items, ApplicationSettingsValues& v) {
       v.maxElevationSlope = ReadUnsigned(items[0]);
       // A record with a single item leaves the positive slope as it was.
       if (items.size() > 1) v.maxElevationPositivesSlope = ReadUnsigned(items[1]);
     }},
    {"STARTUPDATABASEDIRECTORY", 260, [](const ApplicationSettingsValues& v) { return CStringArray{v.startupDatabaseDirectory}; },
     [](const CStringArray& items, ApplicationSettingsValues& v) { v.startupDatabaseDirectory = items[0]; }},
    {"RETAILLOGOFF", 260, [](const ApplicationSettingsValues& v) { return CStringArray{v.retailLogoff}; },
     [](const CStringArray& items, ApplicationSettingsValues& v) { v.retailLogoff = items[0]; }},
    {"PANELTYPE", 32, [](const ApplicationSettingsValues& v) { return CStringArray{mfc::FormatString("%u", v.panelWord)}; },
     [](const CStringArray& items, ApplicationSettingsValues& v) { v.panelWord = static_cast<uint16_t>(ReadUnsigned(items[0])); }},
    {"ENVIRONMENTVARNAME", 260, [](const ApplicationSettingsValues& v) { return CStringArray{v.environmentVarName}; },
     [](const CStringArray& items, ApplicationSettingsValues& v) { v.environmentVarName = items[0]; }},
    {"SIZINGTYPE", 32, [](const ApplicationSettingsValues& v) { return CStringArray{mfc::FormatString("%u", v.sizingType)}; },
     [](const CStringArray& items, ApplicationSettingsValues& v) { v.sizingType = static_cast<uint16_t>(ReadUnsigned(items[0])); }},
    {"SHOWPOLYPRO", 8, [](const ApplicationSettingsValues& v) { return CStringArray{Flag(v.showPolypro)}; },
     [](const CStringArray& items, ApplicationSettingsValues& v) { v.showPolypro = ReadFlag(items[0]); }},
    {"AUP", 8, [](const ApplicationSettingsValues& v) { return CStringArray{Flag(v.allowUserFTPAccess)}; },
     [](const CStringArray& items, ApplicationSettingsValues& v) { v.allowUserFTPAccess = ReadFlag(items[0]); }},
    {"ALWAYSARCHIVE", 8, [](const ApplicationSettingsValues& v) { return CStringArray{Flag(v.alwaysArchive)}; },
     [](const CStringArray& items, ApplicationSettingsValues& v) { v.alwaysArchive = ReadFlag(items[0]); }},
    {"MAXYDISPLACEMENT", 32, [](const ApplicationSettingsValues& v) { return CStringArray{mfc::FormatString("%d", v.maxYDisplacement)}; },
     [](const CStringArray& items, ApplicationSettingsValues& v) { v.maxYDisplacement = ReadShort(items[0]); }},
    {"ELEVATIONBACKGROUND", 32,
     [](const ApplicationSettingsValues& v) { return CStringArray{mfc::FormatString("%d", v.elevationBackground)}; },
     [](const CStringArray& items, ApplicationSettingsValues& v) { v.elevationBackground = ReadShort(items[0]); }},
    {"IVL", 8, [](const ApplicationSettingsValues& v) { return CStringArray{Flag(v.isVirtual)}; },
     [](const CStringArray& items, ApplicationSettingsValues& v) { v.isVirtual = ReadFlag(items[0]); }},
    {"IPWBST", 260, [](const ApplicationSettingsValues& v) { return CStringArray{v.ipWebsite, v.ipWebsiteFTP}; },
     [](const CStringArray& items, ApplicationSettingsValues& v) {
       v.ipWebsite = items[0];
       // As with the slopes, the second text is optional and keeps its earlier value when the
       // record holds one item.
       if (items.size() > 1) v.ipWebsiteFTP = items[1];
     }},
    {"IPURL", 260, [](const ApplicationSettingsValues& v) { return CStringArray{v.ipURL}; },
     [](const CStringArray& items, ApplicationSettingsValues& v) { v.ipURL = items[0]; }},
    {"LABELPRINTER", 260, [](const ApplicationSettingsValues& v) { return CStringArray{v.labelPrinterName}; },
     [](const CStringArray& items, ApplicationSettingsValues& v) { v.labelPrinterName = items[0]; }},
    {"CSND", 8, [](const ApplicationSettingsValues&) { return CStringArray{"0"}; },
     [](const CStringArray& items, ApplicationSettingsValues& v) {
       // Only "1" changes the mode, to 2; other text leaves it alone. The write side puts "0", so
       // after a save this record no longer sets anything.
       if (items[0] == "1") v.clientServerMode = 2;
     }},
};

// Compares the text, not the pointers, so a caller may pass its own literal.
const ListSetting& ListNamed(const char* name) {
  for (const ListSetting& list : kListSettings) {
    if (std::string_view(list.name) == name) return list;
  }
  std::abort();  // only our own names are asked for
}

// Reads one list record; a missing record or one without items sets nothing.
void ReadList(CApplicationConfigDatabase& db, const ListSetting& list, ApplicationSettingsValues& v) {
  // The record works on this array: retrieval fills it, which is why items is examined after the
  // call.
  CStringArray items;
  CListedSettings record(list.name, items, list.width);
  if (db.RetrieveSetting(record) == 0 && !items.empty()) list.read(items, v);
}

bool InsertList(CConfigDatabase& db, const char* name, CStringArray& items, int width) {
  CListedSettings record(name, items, width);
  return db.InsertRecord(record) == 0;
}

bool RetrieveList(CConfigDatabase& db, const char* name, CStringArray& items, int width) {
  CListedSettings record(name, items, width);
  return db.RetrieveRecord(record) == 0;
}

}  // namespace

// Built on the first call, and that construction already loads the file. SetStartupDirectory must
// therefore run earlier if the first load is to use another folder.
CApplicationSettings& CApplicationSettings::GetReference() {
  static CApplicationSettings settings;
  return settings;
}

// Changes the folder only; values already loaded stay until the next Retrieve. A null folder
// becomes an empty text.
void CApplicationSettings::SetStartupDirectory(const char* folder) { m_sConfigDirectory = folder == nullptr ? "" : folder; }

// No encoder is installed yet at this point, so the load leaves the texts as the file holds them;
// InstallVS encodes them later.
CApplicationSettings::CApplicationSettings() {
  SetDefaults();
  m_v.settingsFound = Retrieve();
}

// The folder given here replaces the shared one, so it also applies to the instance from
// GetReference.
CApplicationSettings::CApplicationSettings(const char* folder) {
  SetStartupDirectory(folder);
  SetDefaults();
  m_v.settingsFound = Retrieve();
}

CApplicationSettings::~CApplicationSettings() = default;

// Must run before Retrieve, since loading overwrites only what it finds. The installation password
// stands in for the admin and FTP passwords until the file supplies others.
void CApplicationSettings::SetDefaults() {
  m_v = ApplicationSettingsValues();
  m_v.installPassword = configdb::ReadInstallationPassword(m_sConfigDirectory);
  m_v.adminPassword = m_v.installPassword;
  m_v.ftpPassword = m_v.installPassword;
}

// A value that fills the width exactly is accepted: with width 20, 20 characters are stored, while
// 21 return false and leave the field unchanged.
bool CApplicationSettings::SetText(CString& field, const CString& value, int width) {
  if (value.size() > static_cast<std::size_t>(width)) return false;
  field = value;
  return true;
}

// Without an encoder the text passes through unchanged, so callers need not ask whether one is
// installed. Null gives an empty text.
CString CApplicationSettings::EncodeString(const char* text) const {
  if (text == nullptr) return CString();
  return m_pVS ? m_pVS->EncodeString(text) : CString(text);
}

CString CApplicationSettings::Decoded(const CString& held) const {
  return m_pVS ? m_pVS->DecodeString(held.c_str()) : held;
}

// Loads straight into m_v, so a failed load can leave it partly updated. SetConfigDirectory loads
// into a copy to avoid that.
bool CApplicationSettings::Retrieve() { return Load(m_v); }

// Returns true only if both the bounds record and the thickness limits could be read. Missing list
// records do not count as failure; their values stay as v had them on entry.
bool CApplicationSettings::Load(ApplicationSettingsValues& v) {
  v.installPassword = configdb::ReadInstallationPassword(m_sConfigDirectory);
  CApplicationConfigDatabase db(m_sConfigDirectory.c_str());

  CBoundsSettings bounds(v);
  bool found = db.RetrieveSetting(bounds) == 0;

  // Thickness limits kept under the type code of the constant modification.
  CShapeLimits prefix("10009");
  CSmartDataRecordList limits(true);
  const short limitsRead = db.RetrieveMatching(prefix, limits);
  found = found && limitsRead == 0;  // a failed read is no complete load
  if (limitsRead == 0 && !limits.IsEmpty()) {
    // Only the first matching record counts. If it has no limits, or nothing matched, the
    // thicknesses already in v remain.
    auto* first = static_cast<CShapeLimits*>(limits.RetrieveHead());
    if (first->HasLimits()) {
      v.minThickness = static_cast<int16_t>(first->GetMin());
      v.maxThickness = static_cast<int16_t>(first->GetMax());
    }
  }

  for (const char* name : {"MAXSLOPEANGLELIST", "STARTUPDATABASEDIRECTORY", "RETAILLOGOFF", "PANELTYPE", "ENVIRONMENTVARNAME",
                           "SIZINGTYPE", "SHOWPOLYPRO", "IVL", "AUP", "ALWAYSARCHIVE"}) {
    ReadList(db, ListNamed(name), v);
  }
  // Consulted only if the mode is still 0 after the bounds were read, so a mode already set takes
  // precedence over this record.
  if (v.clientServerMode == 0) ReadList(db, ListNamed("CSND"), v);
  ReadList(db, ListNamed("MAXYDISPLACEMENT"), v);

  // A record of an older version: removed on sight.
  CStringArray manipulation;
  CListedSettings boundaryManipulation("BOUNDARYMANIPULATION", manipulation, 1);
  if (db.RetrieveSetting(boundaryManipulation) == 0 && !manipulation.empty()) db.DeleteSetting(boundaryManipulation);

  ReadList(db, ListNamed("ELEVATIONBACKGROUND"), v);
  // Has to follow the reading of STARTUPDATABASEDIRECTORY. Every load resets the current folder
  // this way, including the reload at the end of SaveBounds.
  v.currentDBFolder = v.startupDatabaseDirectory;
  for (const char* name : {"IPWBST", "IPURL", "LABELPRINTER"}) ReadList(db, ListNamed(name), v);

  // With an encoder installed the texts are held encoded: a plain file's
  // texts are encoded here and stored so at the next save.
  if (m_pVS) {
    // Set by the IVL record read above. True means the file's texts are already encoded, so only
    // defaults filled in by the program still need it; false means all of them are plain.
    if (v.isVirtual) {
      EncodeLoadedDefaults(v);
    } else {
      EncodeHeldTexts(v);
    }
  }
  return found;
}

// Encodes all six texts unconditionally, so it may run only while isVirtual is false. It ends by
// setting isVirtual and clearing the default flags, which keeps EncodeLoadedDefaults from encoding
// the same texts again.
void CApplicationSettings::EncodeHeldTexts(ApplicationSettingsValues& v) {
  if (v.adminPassword.empty()) v.adminPassword = v.installPassword;
  for (CString* text : {&v.adminPassword, &v.serverAddress, &v.queryServerAddress, &v.ftpServerIP, &v.ftpUser, &v.ftpPassword}) {
    *text = m_pVS->EncodeString(text->c_str());
  }
  v.ftpServerIPDefaulted = v.ftpUserDefaulted = v.ftpPasswordDefaulted = false;
  v.isVirtual = true;
}

// For values whose stored texts are already encoded: touches only fields still holding a plain
// default. Returns whether anything changed, which tells InstallVS if a save is needed.
bool CApplicationSettings::EncodeLoadedDefaults(ApplicationSettingsValues& v) {
  if (!m_pVS) return false;
  bool changed = false;
  // The admin password has no default flag; being equal to the plain installation password is what
  // shows that it is still an unencoded default.
  if (!v.installPassword.empty() && v.adminPassword == v.installPassword) {
    v.adminPassword = m_pVS->EncodeString(v.installPassword.c_str());
    changed = true;
  }
  // Clearing the flag along with the encoding makes a second call leave the field alone.
  auto encode = [&](bool& defaulted, CString& field) {
    if (!defaulted) return;
    field = m_pVS->EncodeString(field.c_str());
    defaulted = false;
    changed = true;
  };
  encode(v.ftpServerIPDefaulted, v.ftpServerIP);
  encode(v.ftpUserDefaulted, v.ftpUser);
  encode(v.ftpPasswordDefaulted, v.ftpPassword);
  return changed;
}

// Takes ownership of the encoder and releases the previous one; null removes encoding and leaves
// the held texts as they are. The values in memory are encoded at once and the result is written
// to the database.
void CApplicationSettings::InstallVS(CVirtualStr* encoder) {
  m_pVS.reset(encoder);
  if (!m_pVS) return;
  if (m_v.isVirtual) {
    // Nothing was a plain default, so the file is already right and is not written.
    if (!EncodeLoadedDefaults(m_v)) return;
    CApplicationConfigDatabase db(m_sConfigDirectory.c_str());
    InsertBoundsSettings(db);
    return;
  }

  EncodeHeldTexts(m_v);

  // Both records or neither, so the texts are never encoded twice.
  CApplicationConfigDatabase db(m_sConfigDirectory.c_str());
  CStringArray scratch;
  CString one = "1";
  // IVL marks the bounds texts as encoded. If the texts were stored without it, the next load
  // would take them for plain and encode them again.
  db.RunInTransaction([&] { return InsertBoundsSettings(db) && InsertListedStringData(db, "IVL", one, 8, scratch); });
}

bool CApplicationSettings::InsertBoundsSettings(CApplicationConfigDatabase& db) {
  CBoundsSettings bounds(m_v);
  return db.InsertSetting(bounds) == 0;
}

// A failed record does not stop those after it; the result is true only if every one was written.
bool CApplicationSettings::InsertArraySettings(CApplicationConfigDatabase& db) {
  bool all = true;
  for (const ListSetting& list : kListSettings) {
    CStringArray items = list.write(m_v);
    CListedSettings record(list.name, items, list.width);
    if (db.InsertSetting(record) != 0) all = false;
  }
  return all;
}

// The record refers to scratch instead of owning its items, so the caller supplies an array that
// outlives the insertion. Its former content is discarded.
bool CApplicationSettings::InsertListedStringData(CApplicationConfigDatabase& db, const char* name, CString& value, int width,
                                                  CStringArray& scratch) {
  scratch.clear();
  scratch.push_back(value);
  CListedSettings record(name, scratch, width);
  return db.InsertSetting(record) == 0;
}

bool CApplicationSettings::SaveBoundsSettings() {
  CApplicationConfigDatabase db(m_sConfigDirectory.c_str());
  return InsertBoundsSettings(db);
}

// If the bounds record fails, the lists are not attempted. Success needs the writes, the commit
// and the reload that follows.
bool CApplicationSettings::SaveBounds() {
  {
    // One transaction for speed: a failed write still fails alone, the
    // others are committed together.
    CApplicationConfigDatabase db(m_sConfigDirectory.c_str());
    // Kept apart from the callback's result: the callback returns true so that the commit goes
    // ahead, and this variable carries a failed write out to the caller.
    bool written = false;
    bool committed = db.RunInTransaction([&] {
      written = InsertBoundsSettings(db) && InsertArraySettings(db);
      return true;
    });
    if (!committed || !written) return false;
  }
  // The inner block has closed its database before Retrieve opens another on the same folder. The
  // reload also shows that what was written can be read back.
  m_v.settingsFound = Retrieve();
  return m_v.settingsFound;
}

// Switches folders only if the new one loads completely; otherwise both the folder and m_v stay as
// they were. An empty folder, or one for which VerifyPath gives 0, is refused first.
bool CApplicationSettings::SetConfigDirectory(CString& folder) {
  if (folder.empty() || VerifyPath(folder.c_str()) == 0) return false;
  CString kept = m_sConfigDirectory;
  // Starting from a copy of the present values means that a list record missing in the new folder
  // keeps its present value, not the default.
  ApplicationSettingsValues loaded = m_v;
  loaded.isVirtual = false;  // a file without "IVL" holds plain texts
  // Load takes its folder from the static member, so it must be switched before the call and put
  // back on failure.
  m_sConfigDirectory = folder;
  if (!Load(loaded)) {
    m_sConfigDirectory = kept;
    return false;
  }
  loaded.settingsFound = true;
  m_v = std::move(loaded);
  return true;
}

void CApplicationSettings::SetInsoleSizes(short maleMin, short maleMax, short femaleMin, short femaleMax) {
  m_v.maleMin = maleMin;
  m_v.maleMax = maleMax;
  m_v.femaleMin = femaleMin;
  m_v.femaleMax = femaleMax;
}

// Knows the codes 0 (male) and 2 (female); for others it returns false and leaves min and max
// untouched.
bool CApplicationSettings::GetSizes(short gender, short& min, short& max) const {
  if (gender == 0) {
    GetMaleSizes(min, max);
    return true;
  }
  if (gender == 2) {
    GetFemaleSizes(min, max);
    return true;
  }
  return false;
}

// Limits are held as whole tenths: a stored 7 is returned as 0.7.
void CApplicationSettings::GetThicknesses(float& min, float& max) const {
  min = static_cast<float>(m_v.minThickness) / 10.0f;
  max = static_cast<float>(m_v.maxThickness) / 10.0f;
}

void CApplicationSettings::SetThicknesses(float min, float max) {
  // Each product is rounded to single precision before it is truncated.
  volatile float minTenths = min * 10.0f;
  volatile float maxTenths = max * 10.0f;
  m_v.minThickness = static_cast<int16_t>(minTenths);
  m_v.maxThickness = static_cast<int16_t>(maxTenths);
}

// Does nothing unless the sizing type is 1. Gender 0 uses one table and every other value the
// second. A size outside the table gives 0, so callers must be ready for that.
short CApplicationSettings::ConvertSize(short size, short gender, bool toSecondScale) const {
  if (m_v.sizingType != 1) return size;
  bool first = gender != 0;
  if (toSecondScale) {
    if (size == 2) return first ? 33 : 34;
    // For a non-zero gender 3 becomes 34 and 17 becomes 48; for gender 0 they become 36 and 50. In
    // the latter case 35 is skipped, because 2 already gives 34.
    if (size >= 3 && size <= 17) return static_cast<short>(first ? size + 31 : size + 33);
    return 0;
  }
  // The ends of the scale do not follow the straight offset and are listed one by one. Several
  // sizes share a result: for gender 0 both 35 and 36 give 3, and for the others 48, 49 and 50 all
  // give 17.
  switch (size) {
    case 33: return 2;
    case 34: return first ? 3 : 2;
    case 35: return first ? 4 : 3;
    case 36: return first ? 5 : 3;
    case 49: return first ? 17 : 16;
    case 50: return 17;
    default: break;
  }
  // Undoes the offsets used above: 40 gives 9 for a non-zero gender and 7 for gender 0.
  if (size >= 37 && size <= 48) return static_cast<short>(first ? size - 31 : size - 33);
  return 0;
}

// Matches any of the texts anywhere in the name, regardless of case; the name itself is not
// changed.
bool CApplicationSettings::ShouldBatch(CString& name) const {
  CString upper = mfc::MakeUpper(name);
  for (const char* text : {"RXM1 EVA PLASTAZOTE", "RXM2 EVA BILAM", "RXM3 EVA XSTATIC", "RXM4 CORK EVA BILAM",
                           "RXM TOEFILLER EVA BL", "RXM CHARCOT EVA BL"}) {
    if (upper.find(text) != CString::npos) return true;
  }
  return false;
}

// Bit 0 survives from the old word, so this call can set it but not clear it: an old 1 with a new
// 8 gives 9.
void CApplicationSettings::SetUIType(unsigned short v) {
  m_v.uiWord = static_cast<int16_t>(v | (static_cast<unsigned short>(m_v.uiWord) & 1u));
}

// Level 2 also raises the privilege level to 2. Going back to a lower access level does not lower
// the privilege again; that takes a later SetPrivilegeLevel.
void CApplicationSettings::SetAccessLevel(short v) {
  m_v.accessLevel = v;
  if (v == 2) m_v.privilegeLevel = 2;
}

// Ignored while the access level is 2, so the access level has to be changed first.
void CApplicationSettings::SetPrivilegeLevel(short v) {
  if (m_v.accessLevel != 2) m_v.privilegeLevel = v;
}

// The setting is bit 2 of the panel word, saved with PANELTYPE. The other bits are kept: 9 becomes
// 13 when switched on and 9 again when switched off.
void CApplicationSettings::SetEnforceHIPPA(int v) {
  m_v.panelWord = static_cast<uint16_t>(v != 0 ? (m_v.panelWord | 4u) : (m_v.panelWord & ~4u));
}

CString CApplicationSettings::GetImageFolder() const {
  CString folder = "c:\\dudevize\\image\\";
  return m_v.largeImages ? folder + "large\\" : folder;
}

// Bit 3 of the UI word selects the numbered buttons. The base path is fixed and does not follow
// the configuration folder.
CString CApplicationSettings::GetButtonFolder() const {
  CString folder = "c:\\dudevize\\image\\";
  return folder + ((m_v.uiWord & 8) != 0 ? "digibtns_numbered\\" : "digibtns\\");
}

CString CApplicationSettings::GetEnvironmentValue() const { return FindEnvironmentVariable(m_v.environmentVarName.c_str()); }

// An empty text on either side never matches, so an unset logon cannot be met by empty input.
// Unlike the FTP comparisons, this one is case-sensitive.
bool CApplicationSettings::MatchesAdminLogon(const CString& given) const {
  CString stored = RetrieveAdminLogon();
  return !given.empty() && !stored.empty() && given == stored;
}

// True only if the given and the stored address and password all differ, ignoring case, from the
// installation's defaults. Without an installation password there is nothing to compare with, and
// the answer is false. Null arguments count as empty.
bool CApplicationSettings::CanUserFTPBeEnabled(const char* address, const char* password) const {
  const CString& defaultPassword = m_v.installPassword;
  if (defaultPassword.empty()) return false;
  const char* defaultAddress = configdb::kDefaultFTPServerAddress;
  return mfc::CompareNoCase(address == nullptr ? "" : address, defaultAddress) != 0 &&
         mfc::CompareNoCase(RetrieveFTPServerIP(), defaultAddress) != 0 &&
         mfc::CompareNoCase(password == nullptr ? "" : password, defaultPassword) != 0 &&
         mfc::CompareNoCase(RetrieveFTPServerPW(), defaultPassword) != 0;
}

// Checks again on reading, so a stored permission has no effect once the held address or password
// is back at its default.
bool CApplicationSettings::GetAllowUserFTPAccess() const { return CanUserFTPBeEnabled("", "") && m_v.allowUserFTPAccess; }

// A call made while the condition fails is dropped silently, so the FTP address and password must
// be set before this flag.
void CApplicationSettings::SetAllowUserFTPAccess(int v) {
  if (CanUserFTPBeEnabled("", "")) m_v.allowUserFTPAccess = v != 0;
}

bool CApplicationSettings::InsertSweepFolderStrings(CStringArray& items) {
  CConfigDatabase db(m_sConfigDirectory.c_str());
  return InsertList(db, "SWEEPFOLDERLIST", items, 260);
}

bool CApplicationSettings::RetrieveSweepFolderStrings(CStringArray& items) {
  CConfigDatabase db(m_sConfigDirectory.c_str());
  return RetrieveList(db, "SWEEPFOLDERLIST", items, 260);
}

bool CApplicationSettings::InsertStyleStrings(CStringArray& items) {
  CConfigDatabase db(m_sConfigDirectory.c_str());
  return InsertList(db, "THICKNESSSTYLELIST", items, 40);
}

// Falls back to the narrower STYLELIST when the first list cannot be retrieved. InsertStyleStrings
// writes only THICKNESSSTYLELIST, so after a successful insert that list is found first.
bool CApplicationSettings::RetrieveStyleStrings(CStringArray& items) {
  CConfigDatabase db(m_sConfigDirectory.c_str());
  return RetrieveList(db, "THICKNESSSTYLELIST", items, 40) || RetrieveList(db, "STYLELIST", items, 20);
}

bool CApplicationSettings::InsertCoveringStrings(CStringArray& items) {
  CConfigDatabase db(m_sConfigDirectory.c_str());
  return InsertList(db, "COVERINGLIST", items, 20);
}

bool CApplicationSettings::RetrieveCoveringStrings(CStringArray& items) {
  CConfigDatabase db(m_sConfigDirectory.c_str());
  return RetrieveList(db, "COVERINGLIST", items, 20);
}

bool CApplicationSettings::InsertDensityStrings(CStringArray& items) {
  CConfigDatabase db(m_sConfigDirectory.c_str());
  return InsertList(db, "DENSITYLIST", items, 20);
}

bool CApplicationSettings::RetrieveDensityStrings(CStringArray& items) {
  CConfigDatabase db(m_sConfigDirectory.c_str());
  return RetrieveList(db, "DENSITYLIST", items, 20);
}

// The whole array is stored as a single record, which RetrieveColorMap reads back through the same
// record type.
bool CApplicationSettings::InsertColorMap(CColorElevationArray& pairs) {
  CConfigDatabase db(m_sConfigDirectory.c_str());
  CColorElevationSettings record(pairs);
  return db.InsertRecord(record) == 0;
}

bool CApplicationSettings::RetrieveColorMap(CColorElevationArray& pairs) {
  CConfigDatabase db(m_sConfigDirectory.c_str());
  CColorElevationSettings record(pairs);
  return db.RetrieveRecord(record) == 0;
}
