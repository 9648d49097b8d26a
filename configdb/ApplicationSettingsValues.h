#pragma once
// Every value the application settings hold, apart from the installed
// encoder. A load works on a copy of these and the settings take the copy
// over only when the load succeeded.

#include <cstdint>

#include "mfc/MfcTypes.h"

namespace configdb {

// Defaults that belong to the installation rather than to a settings file.
inline constexpr const char* kDefaultServerAddress = "192.168.10.2";
inline constexpr const char* kDefaultFTPServerAddress = "192.168.10.3";
inline constexpr const char* kDefaultFTPUser = "dbrecords";
inline constexpr const char* kDefaultWebSiteURL = "http://www.example.com/";
inline constexpr const char* kDefaultIPURL = "www.example.com";
inline constexpr const char* kDefaultArchiveFolder = "C:\\Dudevize\\Data\\ARCHIVE\\";
inline constexpr const char* kDefaultReceivePath = "C:\\Dudevize\\Data\\RECEIVE\\";

// Widths of the stored text fields.
inline constexpr int kPathWidth = 260;
inline constexpr int kPhoneWidth = 15;
inline constexpr int kTransferPrefixWidth = 10;
inline constexpr int kServerIDPrefixLength = 9;  // field of 10, always terminated
inline constexpr int kAddressWidth = 32;
inline constexpr int kPasswordWidth = 16;

struct ApplicationSettingsValues {
  bool settingsFound = false;
  int16_t maleMin = 3, maleMax = 17;
  int16_t femaleMin = 3, femaleMax = 17;
  int16_t minThickness = 16, maxThickness = 150;  // tenths of a millimetre
  int16_t autoHeelPartition = 20;
  int16_t lastTransferType = 0;
  CString lastNetPath;
  CString lastDiskPath;
  CString lastPhone;
  CString receivePath;
  CString serverIDPrefix;
  int16_t defaultView = 7;
  int16_t uiWord = 1;
  int16_t accessLevel = 0;
  int16_t privilegeLevel = 0;
  int16_t autoPinsupSeconds = 20;
  CString transferPrefix;
  uint32_t transferIndex = 0;
  int16_t commWirePortNum = 1;
  int16_t clientServerMode = 0;
  uint32_t serverPort = 2100;
  CString serverAddress = kDefaultServerAddress;  // encoded once an encoder was installed
  int16_t receiveAction = 0;
  CString archiveFolder;
  CString adminPassword;  // encoded; starts as the installation's default password
  bool adminLoggedOn = false;
  uint32_t queryServerPort = 0;
  CString queryServerAddress;  // encoded
  bool digitizerOnCreate = false;
  CString lastCommandLine;
  CString ftpServerIP = kDefaultFTPServerAddress;  // encoded
  CString ftpUser = kDefaultFTPUser;               // encoded
  CString ftpPassword;                             // encoded; the installation's default password
  int32_t defaultFootFlag = 10;
  CString modemName;
  uint32_t transferTimeout = 50;
  int16_t mm3DResolution = 4;
  int32_t millThreadPriority = 0;
  uint32_t maxElevationSlope = 0;
  uint32_t maxElevationPositivesSlope = 43;
  CString startupDatabaseDirectory;
  CString currentDBFolder;
  CString retailBitmapFile = "VELKU_LOGO.BMP";
  bool largeImages = false;
  CString webSiteURL = kDefaultWebSiteURL;
  CString retailLogoff = "logoff";
  uint16_t panelWord = 3;
  CString environmentVarName = "username";
  uint16_t sizingType = 0;
  int16_t maxYDisplacement = 3112;
  int16_t elevationBackground = 1;
  bool tekscanSupport = true;
  bool showPolypro = false;
  bool showLaserAutoCycle = false;
  bool isVirtual = false;
  bool allowUserFTPAccess = false;
  bool alwaysArchive = true;
  bool showQuellon = false;
  uint8_t boundaryOffset = 4;
  bool allowCustomBoundary = false;
  CString ipWebsite;     // held encoded
  CString ipURL = kDefaultIPURL;
  CString ipWebsiteFTP;  // held encoded
  CString labelPrinterName;

  // The installation's default password (plain; empty when the installation
  // supplies none) and which FTP fields the last BOUNDS read filled with a
  // plain default because they were stored empty.
  CString installPassword;
  bool ftpServerIPDefaulted = false;
  bool ftpUserDefaulted = false;
  bool ftpPasswordDefaulted = false;
};

}  // namespace configdb
