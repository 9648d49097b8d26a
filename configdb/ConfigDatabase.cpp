/*
 * Stores, reads, deletes and lists named settings in keyed files of variable-length records, with
 * all storage calls going through one CDatabaseImpl. An operation first passes on the file's open
 * error, then turns the record's name into a key and looks it up. That lookup also makes the
 * stored record current, and the rewrite or delete that follows acts on the current record, so
 * nothing may be read in between. The overloads without a file argument open one for the call,
 * while the owning classes hand in the file they keep open.
 */
#include "configdb/ConfigDatabase.h"

#include <cstring>
#include <memory>

#include "configdb/SettingRecord.h"
#include "configdb/ShapeLimits.h"
#include "configdb/NamedShapeRecord.h"
#include "configdb/SettingsFiles.h"
#include "isam/Isam.h"
#include "kabrin/SmartByteBuffer.h"
#include "recorddb/DatabaseImpl.h"
#include "recorddb/IsamLockBracket.h"
#include "recorddb/SmartDataRecordList.h"

namespace {

// The open error of a record file, 0 when it is open.
short FileError(const CTextIndexedRecordFile& file) { return SettingsFileError(file); }

}  // namespace

CConfigDatabase::CConfigDatabase(const char* directory)
    : m_pImpl(std::make_unique<CDatabaseImpl>()), m_sDirectory(directory == nullptr ? "" : directory) {}

// Defined here, where CDatabaseImpl is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
CConfigDatabase::~CConfigDatabase() = default;

// When the transaction cannot begin, the writes are not run at all. Writes that answer false are
// rolled back, and only a commit code of 0 counts as success.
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
  // The index of a file has the file's number plus one: file 10 is searched through key 11.
  short keyNo = static_cast<short>(fileNo + 1);
  // The length goes in as the room in the buffer and comes back as the length of the record.
  length = static_cast<int32_t>(buffer.GetSize());
  short code = m_pImpl->ReadEqualVariableRecord(name, buffer.GetBuffer(), length, keyNo);
  // 153 tells that the record is longer than the buffer. The length then holds the size needed, so
  // a 3000-byte record met with a 60-byte buffer is read a second time into 3000 bytes.
  if (code == 153) {
    buffer.Resize(static_cast<unsigned long>(length));
    code = m_pImpl->ReadEqualVariableRecord(name, buffer.GetBuffer(), length, keyNo);
  }
  return code;
}

namespace {

// The record's name as the 50-byte key of a settings file.
void NameKey(CSettingRecord& record, unsigned char (&key)[CSettingRecord::kNameWidth]) {
  // The whole key is cleared first because the copy below covers only the name; stack bytes left
  // behind it would become part of the key and the search would miss the stored name.
  std::memset(key, 0, sizeof key);
  const char* name = record.GetSettingName();
  std::memcpy(key, name, strnlen(name, CSettingRecord::kMaxNameLength));
}

}  // namespace

// The size of the record in hand is only the first guess for the buffer, as RetrieveSetting grows
// it when the stored record is longer.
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
  // The record takes over the stored bytes only after a successful read; on any other code it
  // keeps what it held.
  if (code == 0) record.MakeStoredData(buffer.GetBuffer(), length);
  return code;
}

short CConfigDatabase::InsertRecord(CTextIndexedRecordFile& file, CSettingRecord& record) {
  if (short error = FileError(file)) return error;
  CSmartByteBuffer buffer;
  int32_t length = 0;
  short fileNo = file.GetBaseFileNo();
  // The bytes read here are not used. The lookup tells whether the name is already stored, and
  // when it is, leaves that record current for the rewrite below.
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
  // 153 still means that the name was found and only its bytes did not fit. A delete needs the
  // position and not the bytes, so it goes ahead; any other code, such as 101 for an unknown name,
  // is returned before anything is deleted.
  if (found != 0 && found != 153) return found;
  return m_pImpl->DeleteVariableRecord(file.GetBaseFileNo());
}

short CConfigDatabase::RetrieveMatchingSettings(CTextIndexedRecordFile& file, CSettingRecord& record, CSmartDataRecordList& out,
                                                const std::function<CSettingRecord*()>& make) {
  if (short error = FileError(file)) return error;
  unsigned char key[CSettingRecord::kNameWidth];
  NameKey(record, key);
  short fileNo = file.GetBaseFileNo();
  short keyNo = static_cast<short>(fileNo + 1);
  short code = 0;
  // Only the letters of the name are compared, not the zero fill: "HEEL" searches with 4 bytes and
  // finds "HEEL CUP", while the full 50 bytes would match that exact name alone.
  short prefixLength = static_cast<short>(strnlen(record.GetSettingName(), CSettingRecord::kMaxNameLength));
  CIsamLockBracket lock;  // one read snapshot for the whole set
  unsigned char* found = m_pImpl->FirstInVariableSet(key, prefixLength, keyNo, fileNo, code);
  while (found != nullptr) {
    CSmartByteBuffer bytes(found);
    // The set read does not tell the record's length; ask for it, so a
    // record is read only as far as it reaches.
    unsigned char probe[1];
    // Going in as 0 it offers no room, so the one-byte probe does not have to hold the record.
    int32_t length = 0;
    m_pImpl->ReadVariableRecord(fileNo, probe, length);
    // The caller's function decides the type of the new record, since the walk itself knows only
    // CSettingRecord.
    CSettingRecord* match = make();
    match->MakeStoredData(bytes.GetBuffer(), length);
    out.AddAtTail(match);
    found = m_pImpl->NextInVariableSet(fileNo, keyNo, code);
  }
  // The set ends with 101 (also when nothing matched); any other code is a
  // read that failed.
  return code == 101 ? 0 : code;
}

short CConfigDatabase::RetrieveMatchingRecords(CTextIndexedRecordFile& file, CShapeLimits& record, CSmartDataRecordList& out) {
  return RetrieveMatchingSettings(file, record, out, [] { return new CShapeLimits(""); });
}

short CConfigDatabase::InsertRecord(CSettingRecord& record) {
  // True lets an insert create the folder. The reads and removals below pass false, so an absent
  // folder stays absent and its open error is returned.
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

short CConfigDatabase::InsertRecord(CNamedShapeRecord& record) {
  CShapeLibraryRecordFile file(m_sDirectory.c_str(), true);
  return InsertRecord(file, record);
}

short CConfigDatabase::RetrieveRecord(CNamedShapeRecord& record) {
  CShapeLibraryRecordFile file(m_sDirectory.c_str(), false);
  return RetrieveRecord(file, record);
}

short CConfigDatabase::RemoveRecord(CNamedShapeRecord& record) {
  CShapeLibraryRecordFile file(m_sDirectory.c_str(), false);
  return RemoveRecord(file, record);
}

short CConfigDatabase::RetrieveMatchingRecords(CNamedShapeRecord& record, CSmartDataRecordList& out) {
  CShapeLibraryRecordFile file(m_sDirectory.c_str(), false);
  return RetrieveMatchingSettings(file, record, out, [] { return new CNamedShapeRecord("", true); });
}

short CConfigDatabase::RetrieveAllNamedSettingKeys(CStringArray& out) {
  CApplicationConfigFile file(m_sDirectory.c_str(), false);
  if (short error = FileError(file)) return error;
  short keyNo = static_cast<short>(file.GetBaseFileNo() + 1);
  CIsamLockBracket lock;
  // One byte more than the key width, so a key that fills its field still ends in a zero when it
  // is appended as text.
  unsigned char key[CSettingRecord::kNameWidth + 1] = {};
  for (long pos = m_pImpl->FirstKey(key, keyNo); pos != 0; pos = m_pImpl->NextKey(key, keyNo)) {
    CString entry(1, '[');
    entry.append(reinterpret_cast<char*>(key));
    entry.push_back(']');
    // Entries are appended, so what the caller already had in the list stays in front.
    out.push_back(entry);
    // Cleared before the next key arrives, so a short key cannot keep the tail of a longer one
    // before it.
    std::memset(key, 0, sizeof key);
  }
  return 0;
}

// ---- owning databases --------------------------------------------------------

CApplicationConfigDatabase::CApplicationConfigDatabase(const char* directory)
    : CConfigDatabase(directory), m_pFile(std::make_unique<CApplicationConfigFile>(directory, true)) {}

CApplicationConfigDatabase::~CApplicationConfigDatabase() = default;

// Unlike the inherited one-argument operations, which open the file anew on each call, this and
// the three methods below work on the file kept in m_pFile.
short CApplicationConfigDatabase::InsertSetting(CSettingRecord& record) { return CConfigDatabase::InsertRecord(*m_pFile, record); }

short CApplicationConfigDatabase::RetrieveSetting(CSettingRecord& record) { return CConfigDatabase::RetrieveRecord(*m_pFile, record); }

short CApplicationConfigDatabase::DeleteSetting(CSettingRecord& record) { return CConfigDatabase::RemoveRecord(*m_pFile, record); }

short CApplicationConfigDatabase::RetrieveMatching(CShapeLimits& record, CSmartDataRecordList& out) {
  return CConfigDatabase::RetrieveMatchingRecords(*m_pFile, record, out);
}

CNamedAppfileConfigDatabase::CNamedAppfileConfigDatabase(const char* directory, const char* baseName)
    : CConfigDatabase(directory), m_pFile(std::make_unique<CApplicationConfigFile>(directory, baseName, true)) {}

// Members of the derived class go first, so the kept file is closed before the base class destroys
// its CDatabaseImpl.
CNamedAppfileConfigDatabase::~CNamedAppfileConfigDatabase() = default;

// The override hides the base class's other InsertRecord overloads, so the one taking a file has
// to be named with its class. Being virtual, this also sends callers that hold a plain
// CConfigDatabase reference to the kept file.
short CNamedAppfileConfigDatabase::InsertRecord(CSettingRecord& record) { return CConfigDatabase::InsertRecord(*m_pFile, record); }

short CNamedAppfileConfigDatabase::RetrieveRecord(CSettingRecord& record) { return CConfigDatabase::RetrieveRecord(*m_pFile, record); }

short CNamedAppfileConfigDatabase::RemoveRecord(CSettingRecord& record) { return CConfigDatabase::RemoveRecord(*m_pFile, record); }
