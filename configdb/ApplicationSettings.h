#pragma once
// The process-wide application settings: size and thickness limits, working
// folders, the data-service and query-server endpoints, FTP credentials, the
// administrator password, the label printer, transfer and display options.
//
// Loaded from the settings file "VazirIvi" of the configuration directory on
// first use and written back only when a caller asks (SaveBounds,
// SaveBoundsSettings). Addresses and credentials are held and stored in the
// form the installed encoder (InstallVS) gives them; the Retrieve accessors
// decode them. Text setters refuse (false) a value longer than its stored
// field, so nothing is ever cut when saved.

#include <memory>

#include "configdb/ApplicationSettingsValues.h"
#include "configdb/ColorElevationSettings.h"
#include "configdb/VirtualStr.h"
#include "mfc/MfcTypes.h"

class CApplicationConfigDatabase;

class CApplicationSettings {
 public:
  static CApplicationSettings& GetReference();
  // Names the configuration directory for the first construction and every
  // later load and store; it does not reload.
  static void SetStartupDirectory(const char* folder);

  virtual ~CApplicationSettings();
  CApplicationSettings(const CApplicationSettings&) = delete;
  CApplicationSettings& operator=(const CApplicationSettings&) = delete;

  CString GetConfigDirectory() const { return m_sConfigDirectory; }
  // Switches to another configuration directory and loads its settings. When
  // that folder does not exist or has no BOUNDS record, false, and the
  // directory and every setting stay exactly as they were.
  bool SetConfigDirectory(CString& folder);

  // Takes the encoder over (deleting the previous one) and encodes the stored
  // texts once per settings file.
  void InstallVS(CVirtualStr* encoder);
  unsigned char GetIsVirtual() const { return m_v.isVirtual ? 1 : 0; }

  // Writes BOUNDS and every list record, then reloads; true only if all three
  // steps succeeded.
  bool SaveBounds();
  // Writes only the BOUNDS record.
  bool SaveBoundsSettings();

  bool WereFound() const { return m_v.settingsFound; }

  // Sizes and thicknesses.
  void GetMaleSizes(short& min, short& max) const {
    min = m_v.maleMin;
    max = m_v.maleMax;
  }
  void GetFemaleSizes(short& min, short& max) const {
    min = m_v.femaleMin;
    max = m_v.femaleMax;
  }
  void SetInsoleSizes(short maleMin, short maleMax, short femaleMin, short femaleMax);
  // Gender 0 gives the male range, 2 the female range; anything else false.
  bool GetSizes(short gender, short& min, short& max) const;
  short GetMinThickness() const { return m_v.minThickness; }
  short GetMaxThickness() const { return m_v.maxThickness; }
  // In millimetres; the values are held in tenths, computed in single precision.
  void GetThicknesses(float& min, float& max) const;
  void SetThicknesses(float min, float max);
  short ConvertSize(short size, short gender, bool toSecondScale) const;

  short GetAutoHeelPartition() const { return m_v.autoHeelPartition; }
  void SetAutoHeelPartition(short v) { m_v.autoHeelPartition = v; }
  short GetLastTransferType() const { return m_v.lastTransferType; }
  void SetLastTransferType(short v) { m_v.lastTransferType = v; }

  // Folders and paths (at most 260 characters unless noted).
  CString RetrieveLastNetPath() const { return m_v.lastNetPath; }
  bool SetLastNetPath(const CString& v) { return SetText(m_v.lastNetPath, v, configdb::kPathWidth); }
  CString RetrieveLastDiskPath() const { return m_v.lastDiskPath; }
  bool SetLastDiskPath(const CString& v) { return SetText(m_v.lastDiskPath, v, configdb::kPathWidth); }
  CString RetrieveLastPhone() const { return m_v.lastPhone; }
  bool SetLastPhone(const CString& v) { return SetText(m_v.lastPhone, v, configdb::kPhoneWidth); }
  CString RetrieveReceivePath() const { return m_v.receivePath; }
  bool SetReceivePath(const CString& v) { return SetText(m_v.receivePath, v, configdb::kPathWidth); }
  CString RetrieveServerIDPrefix() const { return m_v.serverIDPrefix; }
  bool SetServerIDPrefix(const CString& v) { return SetText(m_v.serverIDPrefix, v, configdb::kServerIDPrefixLength); }
  CString RetrieveArchiveFolder() const { return m_v.archiveFolder; }
  bool SetArchiveFolder(const CString& v) { return SetText(m_v.archiveFolder, v, configdb::kPathWidth); }
  CString RetrieveLastCommandLine() const { return m_v.lastCommandLine; }
  bool SetLastCommandLine(const CString& v) { return SetText(m_v.lastCommandLine, v, configdb::kPathWidth); }
  CString RetrieveTAPIModemName() const { return m_v.modemName; }
  bool SetTAPIModemName(const CString& v) { return SetText(m_v.modemName, v, configdb::kPathWidth); }
  CString RetrieveTransferPrefix() const { return m_v.transferPrefix; }
  bool SetTransferPrefix(const CString& v) { return SetText(m_v.transferPrefix, v, configdb::kTransferPrefixWidth); }
  CString GetStartupDatabaseDirectory() const { return m_v.startupDatabaseDirectory; }
  bool SetStartupDatabaseDirectory(const CString& v) { return SetText(m_v.startupDatabaseDirectory, v, configdb::kPathWidth); }
  CString GetCurrentDBFolder() const { return m_v.currentDBFolder; }
  void SetCurrentDBFolder(const CString& v) { m_v.currentDBFolder = v; }

  // Display and user interface.
  short GetDefaultView() const { return m_v.defaultView; }
  void SetDefaultView(short v) { m_v.defaultView = v; }
  // The user-interface word without bit 0; setting keeps bit 0 as it is set.
  unsigned short GetUIType() const { return static_cast<unsigned short>(static_cast<unsigned short>(m_v.uiWord) & ~1u); }
  void SetUIType(unsigned short v);
  short GetAccessLevel() const { return m_v.accessLevel; }
  void SetAccessLevel(short v);
  short GetPrivilegeLevel() const { return m_v.privilegeLevel; }
  void SetPrivilegeLevel(short v);
  short GetAutoPinsupSeconds() const { return m_v.autoPinsupSeconds; }
  void SetAutoPinsupSeconds(short v) { m_v.autoPinsupSeconds = v; }
  CString GetRetailBitmapFile() const { return m_v.retailBitmapFile; }
  void SetRetailBitmapFile(const CString& v) { m_v.retailBitmapFile = v; }
  void SetLargeImages(bool v) { m_v.largeImages = v; }
  CString GetImageFolder() const;
  CString GetButtonFolder() const;
  CString GetWebSiteURL() const { return m_v.webSiteURL; }
  void SetWebSiteURL(const CString& v) { m_v.webSiteURL = v; }
  CString GetRetailLogoff() const { return m_v.retailLogoff; }
  bool SetRetailLogoff(const CString& v) { return SetText(m_v.retailLogoff, v, configdb::kPathWidth); }
  short GetMaxYDisplacement() const { return m_v.maxYDisplacement; }
  void SetMaxYDisplacement(short v) { m_v.maxYDisplacement = v; }
  short GetElevationBackground() const { return m_v.elevationBackground; }
  void SetElevationBackground(short v) { m_v.elevationBackground = v; }
  int GetTekscanSupport() const { return m_v.tekscanSupport ? 1 : 0; }
  void SetTekscanSupport(int v) { m_v.tekscanSupport = v != 0; }
  int GetShowPolypro() const { return m_v.showPolypro ? 1 : 0; }
  void SetShowPolypro(int v) { m_v.showPolypro = v != 0; }
  int GetShowLaserAutoCycle() const { return m_v.showLaserAutoCycle ? 1 : 0; }
  void SetShowLaserAutoCycle(int v) { m_v.showLaserAutoCycle = v != 0; }
  int GetShowQuellon() const { return m_v.showQuellon ? 1 : 0; }
  void SetShowQuellon(int v) { m_v.showQuellon = v != 0; }
  short GetBoundaryOffset() const { return m_v.boundaryOffset; }
  void SetBoundaryOffset(unsigned char v) { m_v.boundaryOffset = v; }
  int GetAllowCustomBoundary() const { return m_v.allowCustomBoundary ? 1 : 0; }
  void SetAllowCustomBoundary(int v) { m_v.allowCustomBoundary = v != 0; }
  bool GetUseLegacyBoundaries() const { return false; }
  unsigned int GetMaxElevationSlope() const { return m_v.maxElevationSlope; }
  void SetMaxElevationSlope(unsigned int v) { m_v.maxElevationSlope = v; }
  unsigned int GetMaxElevationPositivesSlope() const { return m_v.maxElevationPositivesSlope; }
  void SetMaxElevationPositivesSlope(unsigned int v) { m_v.maxElevationPositivesSlope = v; }
  unsigned short GetSizingType() const { return m_v.sizingType; }
  void SetSizingType(unsigned short v) { m_v.sizingType = v; }
  short RetrieveMM3DResolution() const { return m_v.mm3DResolution; }
  void SetMM3DResolution(short v) { m_v.mm3DResolution = v; }
  int RetrieveMillThreadPriority() const { return m_v.millThreadPriority; }
  void SetMillThreadPriority(int v) { m_v.millThreadPriority = v; }
  int DigitizerOnCreate() const { return m_v.digitizerOnCreate ? 1 : 0; }
  void SetDigitizerOnCreate(int v) { m_v.digitizerOnCreate = v != 0; }
  long RetrieveDefaultFootFlag() const { return m_v.defaultFootFlag; }
  void SetDefaultFootFlag(long v) { m_v.defaultFootFlag = static_cast<int32_t>(v); }
  CString GetLabelPrinterName() const { return m_v.labelPrinterName; }
  bool SetLabelPrinterName(const char* v) { return SetText(m_v.labelPrinterName, v == nullptr ? "" : v, configdb::kPathWidth); }

  // Panel word: bits 0-1 the transfer panel type, bit 2 the privacy rule.
  unsigned short GetTransferPanelType() const { return static_cast<unsigned short>(m_v.panelWord & 3u); }
  void SetTransferPanelType(unsigned short v) { m_v.panelWord = static_cast<uint16_t>((m_v.panelWord & ~3u) | v); }
  int RetrieveEnforceHIPPA() const { return (m_v.panelWord & 4u) != 0 ? 1 : 0; }
  void SetEnforceHIPPA(int v);
  CString GetEnvironmentVarName() const { return m_v.environmentVarName; }
  bool SetEnvironmentVarName(const CString& v) { return SetText(m_v.environmentVarName, v, configdb::kPathWidth); }
  CString GetEnvironmentValue() const;

  // Transfers.
  unsigned long RetrieveTransferIndex() const { return m_v.transferIndex; }
  void SetTransferIndex(unsigned long v) { m_v.transferIndex = static_cast<uint32_t>(v); }
  short RetrieveCommWirePortNum() const { return m_v.commWirePortNum; }
  void SetCommWirePortNum(short v) { m_v.commWirePortNum = v; }
  short RetrieveReceiveAction() const { return m_v.receiveAction; }
  void SetReceiveAction(short v) { m_v.receiveAction = v; }
  unsigned int RetrieveTransferTimeout() const { return m_v.transferTimeout; }
  void SetTransferTimeout(unsigned int v) { m_v.transferTimeout = v; }
  bool GetAlwaysArchiveImportedFiles() const { return m_v.alwaysArchive; }
  void SetAlwaysArchiveImportedFiles(int v) { m_v.alwaysArchive = v != 0; }
  bool ShouldBatch(CString& name) const;

  // Client/server mode and the data service.
  void SetIsClientServer(short v) { m_v.clientServerMode = v; }
  short RetrieveIsClientServerVal() const { return m_v.clientServerMode; }
  bool GetIsClientServer() const { return m_v.clientServerMode > 0; }
  short RetrieveIsClientServer() const { return GetIsClientServer() ? 1 : 0; }
  bool GetIsStandardClientServer() const { return m_v.clientServerMode == 1 || m_v.clientServerMode == 2; }
  bool GetIsSatelliteSend() const { return m_v.clientServerMode == 2 || m_v.clientServerMode == 4; }
  bool GetShowClientServer() const { return m_v.clientServerMode >= 1 && !GetIsSatelliteSend(); }
  unsigned int RetrieveServerPortNum() const { return m_v.serverPort; }
  void SetServerPortNum(unsigned int v) { m_v.serverPort = v; }
  // The Set accessors of encoded texts take the encoded form, which
  // EncodeString gives: the installed encoder's form of a plain text (the
  // text itself while none is installed).
  CString EncodeString(const char* text) const;
  CString RetrieveServerAddress() const { return Decoded(m_v.serverAddress); }
  bool SetServerAddress(const CString& v) { return SetText(m_v.serverAddress, v, configdb::kAddressWidth); }
  unsigned int RetrieveQueryServerPortNum() const { return m_v.queryServerPort; }
  void SetQueryServerPortNum(unsigned int v) { m_v.queryServerPort = v; }
  CString RetrieveQueryServerAddress() const { return Decoded(m_v.queryServerAddress); }
  bool SetQueryServerAddress(const CString& v) { return SetText(m_v.queryServerAddress, v, configdb::kAddressWidth); }
  CString RetrieveIPWebsite() const { return Decoded(m_v.ipWebsite); }
  bool SetIPWebsite(const CString& v) { return SetText(m_v.ipWebsite, v, configdb::kPathWidth); }
  CString RetrieveIPWebsiteFTP() const { return Decoded(m_v.ipWebsiteFTP); }
  bool SetIPWebsiteFTP(const CString& v) { return SetText(m_v.ipWebsiteFTP, v, configdb::kPathWidth); }
  CString RetrieveIPURL() const { return m_v.ipURL; }
  bool SetIPURL(const CString& v) { return SetText(m_v.ipURL, v, configdb::kPathWidth); }

  // Administrator.
  CString RetrieveAdminLogon() const { return Decoded(m_v.adminPassword); }
  bool SetAdminLogon(const CString& v) { return SetText(m_v.adminPassword, v, configdb::kPasswordWidth); }
  // Whether the given plain password is the administrator password. An empty
  // password, given or stored, matches nothing.
  bool MatchesAdminLogon(const CString& given) const;
  bool IsAdminLoggedOn() const { return m_v.adminLoggedOn; }
  void SetAdminLoggedOn(bool v) { m_v.adminLoggedOn = v; }

  // FTP.
  CString RetrieveFTPServerIP() const { return Decoded(m_v.ftpServerIP); }
  bool SetFTPServerIP(const CString& v) { return SetText(m_v.ftpServerIP, v, configdb::kAddressWidth); }
  CString RetrieveFTPServerUser() const { return Decoded(m_v.ftpUser); }
  bool SetFTPServerUser(const CString& v) { return SetText(m_v.ftpUser, v, configdb::kAddressWidth); }
  CString RetrieveFTPServerPW() const { return Decoded(m_v.ftpPassword); }
  bool SetFTPServerPW(const CString& v) { return SetText(m_v.ftpPassword, v, configdb::kPasswordWidth); }
  // True only when neither the given nor the stored FTP address is the
  // default one and neither the given nor the stored FTP password is the
  // installation's default password (letter case ignored); always false when
  // the installation has no default password.
  bool CanUserFTPBeEnabled(const char* address, const char* password) const;
  bool GetAllowUserFTPAccess() const;
  void SetAllowUserFTPAccess(int v);

  // List settings kept only in the file.
  bool InsertSweepFolderStrings(CStringArray& items);
  bool RetrieveSweepFolderStrings(CStringArray& items);
  bool InsertStyleStrings(CStringArray& items);
  bool RetrieveStyleStrings(CStringArray& items);
  bool InsertCoveringStrings(CStringArray& items);
  bool RetrieveCoveringStrings(CStringArray& items);
  bool InsertDensityStrings(CStringArray& items);
  bool RetrieveDensityStrings(CStringArray& items);
  bool InsertColorMap(CColorElevationArray& pairs);
  bool RetrieveColorMap(CColorElevationArray& pairs);

 protected:
  CApplicationSettings();
  explicit CApplicationSettings(const char* folder);

  bool Retrieve();
  bool InsertBoundsSettings(CApplicationConfigDatabase& db);
  bool InsertArraySettings(CApplicationConfigDatabase& db);
  virtual bool InsertListedStringData(CApplicationConfigDatabase& db, const char* name, CString& value, int width,
                                      CStringArray& scratch);

 private:
  static CString m_sConfigDirectory;

  void SetDefaults();
  bool Load(configdb::ApplicationSettingsValues& values);
  // Encodes the plain defaults an encoded file was given at load; true when
  // anything changed.
  bool EncodeLoadedDefaults(configdb::ApplicationSettingsValues& values);
  // Encodes the held addresses and credentials of a plain file once.
  void EncodeHeldTexts(configdb::ApplicationSettingsValues& values);
  CString Decoded(const CString& held) const;
  static bool SetText(CString& field, const CString& value, int width);

  configdb::ApplicationSettingsValues m_v;
  std::unique_ptr<CVirtualStr> m_pVS;
};
