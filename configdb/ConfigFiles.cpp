/*
 * Opens the mill, digitizer and site configuration files, giving each a table that describes its
 * stored record. A constructor passes the folder and a fixed base name down to the base class,
 * then runs its own Create, which hands the schema to OpenWithSchema and whose result goes to
 * SetCreated. OpenWithSchema also keeps the error code, so the reason for a failed open can be
 * read after construction. The tables must agree with the byte images that the record classes read
 * and write.
 */
#include "configdb/ConfigFiles.h"

CConfigRecordFile::CConfigRecordFile(const char* folder, const char* baseName, bool createFolder)
    : CBaseRecordFile(folder, baseName, createFolder) {}

int CConfigRecordFile::OpenWithSchema(iidx* index, short numIndexes, DATOBJ* fields, short numFields, short recordLength,
                                      unsigned short dataExtent, unsigned short indexExtent, const char* indexExt) {
  m_openError = CreateFileA(index, numIndexes, fields, numFields, recordLength, dataExtent, indexExtent, ".cfg", indexExt, false);
  // A zero code alone is not enough: without a valid file number the open counts as failed, and -1
  // is kept so that GetOpenError and the return value agree.
  if (m_openError == 0 && GetBaseFileNo() < 0) m_openError = -1;
  return m_openError == 0 ? 1 : 0;
}

CMillConfigFile::CMillConfigFile(const char* folder, bool createFolder) : CConfigRecordFile(folder, "MillConf", createFolder) {
  // Inside a constructor the virtual call resolves to this class's Create; an override in a
  // further derived class would not run here.
  SetCreated(Create());
}

int CMillConfigFile::Create() {
  // The key covers the first 4 bytes of the record, where MillType lies, so that field has to stay
  // first.
  static iseg segment = {0, 4, isam::kSegRaw};
  static iidx index = {4, 0, 0, 0, 0, 1, &segment, nullptr};
  // The seven load-curve words carry the names of the controller values kept
  // in the first six of them.
  static DATOBJ fields[] = {
      {"MillType", nullptr, isam::kTypeInt32, 4},       {"Installed", nullptr, isam::kTypeInt32, 4},
      {"SerialNumber", nullptr, isam::kTypeInt32, 4},   {"ModelNumber", nullptr, isam::kTypeInt32, 4},
      {"Origin1", nullptr, isam::kTypeArray, 12},       {"Origin2", nullptr, isam::kTypeArray, 12},
      {"CalPlateThickness", nullptr, isam::kTypeInt32, 4}, {"CalPlane", nullptr, isam::kTypeArray, 32},
      {"Date", nullptr, isam::kTypeInt32, 4},           {"CycleCount", nullptr, isam::kTypeInt32, 4},
      {"Proportional", nullptr, isam::kTypeInt16, 2},   {"Integral", nullptr, isam::kTypeInt16, 2},
      {"Differential", nullptr, isam::kTypeInt16, 2},   {"IntegralLimit", nullptr, isam::kTypeInt16, 2},
      {"SetPoint", nullptr, isam::kTypeInt16, 2},       {"DifferentialCycle", nullptr, isam::kTypeInt16, 2},
      {"LoadCurveEnd", nullptr, isam::kTypeInt16, 2},   {"XDelay", nullptr, isam::kTypeInt16, 2},
      {"YDelay", nullptr, isam::kTypeInt16, 2},         {"ZDelay", nullptr, isam::kTypeInt16, 2},
      {"StepSlice", nullptr, isam::kTypeInt16, 2},      {"PerimeterStepSlice", nullptr, isam::kTypeInt16, 2},
      {"MillPositive", nullptr, isam::kTypeInt16, 2},   {"HardwareId", nullptr, 24, 16},
  };
  // The widths must add up to the record length: 84 bytes up to CycleCount, 13 words of 2 bytes,
  // then 16 for HardwareId give 126.
  return OpenWithSchema(&index, 1, fields, static_cast<short>(sizeof fields / sizeof fields[0]), 126, 252, 512, ".cfi");
}

CDigitizerConfigFile::CDigitizerConfigFile(const char* folder, bool createFolder)
    : CConfigRecordFile(folder, "DigConf", createFolder) {
  SetCreated(Create());
}

int CDigitizerConfigFile::Create() {
  static DATOBJ fields[] = {
      {"Installed", nullptr, isam::kTypeInt32, 4},       {"SerialNumber", nullptr, isam::kTypeInt32, 4},
      {"ModelNumber", nullptr, isam::kTypeInt32, 4},     {"BottomCount", nullptr, isam::kTypeInt32, 4},
      {"LockTimerCount", nullptr, isam::kTypeInt32, 4},  {"SuctionTimerCount", nullptr, isam::kTypeInt32, 4},
      {"CalibrationData", nullptr, isam::kTypeArray, 1152}, {"SystemOwner", nullptr, isam::kTypeFixedText, 100},
      {"Date", nullptr, isam::kTypeInt32, 4},
  };
  // Six integers (24), the matrix (16 * 36 * 2 = 1152), the owner (100) and the date (4) make
  // 1280. The count 9 is written by hand and must follow the table.
  return OpenWithSchema(nullptr, 0, fields, 9, 1280, 2560, 0, "");
}

CSiteInfoFile::CSiteInfoFile(const char* folder, bool createFolder) : CConfigRecordFile(folder, "siteinfo", createFolder) {
  SetCreated(Create());
}

int CSiteInfoFile::Create() {
  static DATOBJ fields[] = {
      {"SiteOwner", nullptr, isam::kTypeFixedText, 100}, {"Address", nullptr, isam::kTypeFixedText, 100},
      {"City", nullptr, isam::kTypeFixedText, 30},       {"State", nullptr, isam::kTypeFixedText, 16},
      {"Country", nullptr, isam::kTypeFixedText, 32},    {"ZipCode", nullptr, isam::kTypeFixedText, 11},
      {"Phone", nullptr, isam::kTypeFixedText, 15},      {"Email", nullptr, isam::kTypeFixedText, 100},
      {"BackupDate", nullptr, isam::kTypeInt32, 4},      {"LastManufactureDate", nullptr, isam::kTypeInt32, 4},
  };
  // The eight texts take 404 bytes and the two dates 8, which makes 412.
  return OpenWithSchema(nullptr, 0, fields, 10, 412, 824, 512, "");
}
