#include "configdb/ConfigDatabase.h"

#include <cstring>
#include <memory>

#include "configdb/SettingRecord.h"
#include "configdb/ShapeLimits.h"
#include "configdb/SettingsFiles.h"
#include "isam/Isam.h"
#include "kabrin/SmartByteBuffer.h"
#include "recorddb/DatabaseImpl.h"
#include "recorddb/SmartDataRecordList.h"

namespace {

// The open error of a record file, 0 when it is open.
short FileError(const CTextIndexedRecordFile& file) {
  if (file.GetErrorCode() != 0) return file.GetErrorCode();
  if (file.GetBaseFileNo() >= 0) return 0;
  const auto* settings = dynamic_cast<const CApplicationConfigFile*>(&file);
  return settings != nullptr && settings->GetOpenError() != 0 ? settings->GetOpenError() : -1;
}

// Holds the storage lock over several calls.
class LockBracket {
 public:
  LockBracket() { isam::LockControl(2); }
  ~LockBracket() { isam::LockControl(0); }
  LockBracket(const LockBracket&) = delete;
  LockBracket& operator=(const LockBracket&) = delete;
};

}  // namespace

CConfigDatabase::CConfigDatabase(const char* directory)
    : m_pImpl(std::make_unique<CDatabaseImpl>()), m_sDirectory(directory == nullptr ? "" : directory) {}

CConfigDatabase::~CConfigDatabase() = default;

bool CConfigDatabase::RunInTransaction(const std::function<bool()>& writes) {
  if (m_pImpl->BeginTransaction() != 0) return false;
  if (!writes()) {
    m_pImpl->AbortTransaction();
    return false;
  }
  return m_pImpl->CommitTransaction() == 0;
}

// ---- settings -------------------------------------------------------------

short CConfigDatabase::RetrieveSetting(short fileNo, unsigned char* name, CSmartByteBuffer& buffer, int32_t& length) {
  short keyNo = static_cast<short>(fileNo + 1);
  length = static_cast<int32_t>(buffer.GetSize());
  short code = m_pImpl->ReadEqualVariableRecord(name, buffer.GetBuffer(), length, keyNo);
  if (code == 153) {
    buffer.Resize(static_cast<unsigned long>(length));
    code = m_pImpl->ReadEqualVariableRecord(name, buffer.GetBuffer(), length, keyNo);
  }
  return code;
}

namespace {

// The record's name as the 50-byte key of a settings file.
void NameKey(CSettingRecord& record, unsigned char (&key)[CSettingRecord::kNameWidth]) {
  std::memset(key, 0, sizeof key);
  std::strncpy(reinterpret_cast<char*>(key), record.GetSettingName(), CSettingRecord::kMaxNameLength);
}

}  // namespace

short CConfigDatabase::LookUpSetting(short fileNo, CSettingRecord& record, CSmartByteBuffer& buffer, int32_t& length) {
  unsigned char key[CSettingRecord::kNameWidth];
  NameKey(record, key);
  buffer.Resize(static_cast<unsigned long>(record.GetBufferSize()));
  return RetrieveSetting(fileNo, key, buffer, length);
}

short CConfigDatabase::RetrieveRecord(CTextIndexedRecordFile& file, CSettingRecord& record) {
  if (short error = FileError(file)) return error;
  CSmartByteBuffer buffer;
  int32_t length = 0;
  short code = LookUpSetting(file.GetBaseFileNo(), record, buffer, length);
  if (code == 0) record.MakeStoredData(buffer.GetBuffer(), length);
  return code;
}

short CConfigDatabase::InsertRecord(CTextIndexedRecordFile& file, CSettingRecord& record) {
  if (short error = FileError(file)) return error;
  CSmartByteBuffer buffer;
  int32_t length = 0;
  short fileNo = file.GetBaseFileNo();
  short found = LookUpSetting(fileNo, record, buffer, length);
  CSmartByteBuffer image(record.GetDataBuffer());
  int32_t size = static_cast<int32_t>(record.GetBufferSize());
  if (found != 0) return m_pImpl->AddVariableRecord(image.GetBuffer(), fileNo, size);
  return m_pImpl->RewriteVariableRecord(image.GetBuffer(), size, fileNo);
}

short CConfigDatabase::RemoveRecord(CTextIndexedRecordFile& file, CSettingRecord& record) {
  if (short error = FileError(file)) return error;
  CSmartByteBuffer buffer;
  int32_t length = 0;
  short found = LookUpSetting(file.GetBaseFileNo(), record, buffer, length);
  if (found != 0 && found != 153) return found;
  return m_pImpl->DeleteVariableRecord(file.GetBaseFileNo());
}

short CConfigDatabase::RetrieveMatchingRecords(CTextIndexedRecordFile& file, CShapeLimits& record, CSmartDataRecordList& out) {
  if (short error = FileError(file)) return error;
  unsigned char key[CSettingRecord::kNameWidth];
  NameKey(record, key);
  short fileNo = file.GetBaseFileNo();
  short keyNo = static_cast<short>(fileNo + 1);
  short code = 0;
  unsigned char* found = m_pImpl->FirstInVariableSet(key, static_cast<short>(std::strlen(record.GetSettingName())), keyNo, fileNo, code);
  while (found != nullptr) {
    CSmartByteBuffer bytes(found);
    // The set read does not tell the record's length; ask for it, so a
    // record is read only as far as it reaches.
    unsigned char probe[1];
    int32_t length = 0;
    m_pImpl->ReadVariableRecord(fileNo, probe, length);
    auto* limits = new CShapeLimits("");
    limits->MakeStoredData(bytes.GetBuffer(), length);
    out.AddAtTail(limits);
    found = m_pImpl->NextInVariableSet(fileNo, keyNo, code);
  }
  return 0;
}

short CConfigDatabase::InsertRecord(CSettingRecord& record) {
  CApplicationConfigFile file(m_sDirectory.c_str(), true);
  return InsertRecord(file, record);
}

short CConfigDatabase::RetrieveRecord(CSettingRecord& record) {
  CApplicationConfigFile file(m_sDirectory.c_str(), false);
  return RetrieveRecord(file, record);
}

short CConfigDatabase::RemoveRecord(CSettingRecord& record) {
  CApplicationConfigFile file(m_sDirectory.c_str(), false);
  return RemoveRecord(file, record);
}

short CConfigDatabase::RetrieveMatchingRecords(CShapeLimits& record, CSmartDataRecordList& out) {
  CApplicationConfigFile file(m_sDirectory.c_str(), false);
  return RetrieveMatchingRecords(file, record, out);
}

short CConfigDatabase::RetrieveAllNamedSettingKeys(CStringArray& out) {
  CApplicationConfigFile file(m_sDirectory.c_str(), false);
  if (short error = FileError(file)) return error;
  short keyNo = static_cast<short>(file.GetBaseFileNo() + 1);
  LockBracket lock;
  unsigned char key[CSettingRecord::kNameWidth + 1] = {};
  for (long pos = m_pImpl->FirstKey(key, keyNo); pos != 0; pos = m_pImpl->NextKey(key, keyNo)) {
    out.push_back("[" + CString(reinterpret_cast<char*>(key)) + "]");
    std::memset(key, 0, sizeof key);
  }
  return 0;
}

// ---- owning databases --------------------------------------------------------

CApplicationConfigDatabase::CApplicationConfigDatabase(const char* directory)
    : CConfigDatabase(directory), m_pFile(std::make_unique<CApplicationConfigFile>(directory, true)) {}

CApplicationConfigDatabase::~CApplicationConfigDatabase() = default;

short CApplicationConfigDatabase::InsertSetting(CSettingRecord& record) { return CConfigDatabase::InsertRecord(*m_pFile, record); }

short CApplicationConfigDatabase::RetrieveSetting(CSettingRecord& record) { return CConfigDatabase::RetrieveRecord(*m_pFile, record); }

short CApplicationConfigDatabase::DeleteSetting(CSettingRecord& record) { return CConfigDatabase::RemoveRecord(*m_pFile, record); }

short CApplicationConfigDatabase::RetrieveMatching(CShapeLimits& record, CSmartDataRecordList& out) {
  return CConfigDatabase::RetrieveMatchingRecords(*m_pFile, record, out);
}

CNamedAppfileConfigDatabase::CNamedAppfileConfigDatabase(const char* directory, const char* baseName)
    : CConfigDatabase(directory), m_pFile(std::make_unique<CApplicationConfigFile>(directory, baseName, true)) {}

CNamedAppfileConfigDatabase::~CNamedAppfileConfigDatabase() = default;

short CNamedAppfileConfigDatabase::InsertRecord(CSettingRecord& record) { return CConfigDatabase::InsertRecord(*m_pFile, record); }

short CNamedAppfileConfigDatabase::RetrieveRecord(CSettingRecord& record) { return CConfigDatabase::RetrieveRecord(*m_pFile, record); }

short CNamedAppfileConfigDatabase::RemoveRecord(CSettingRecord& record) { return CConfigDatabase::RemoveRecord(*m_pFile, record); }
