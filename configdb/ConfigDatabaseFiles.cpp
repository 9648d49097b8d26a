/*
 * Reads and writes the mill, digitizer and site configuration, whose records have a fixed image
 * and an integer key instead of a name. The two templates do the common work for a given file type
 * and treat the first record as the configuration, so storing again replaces it. Mill records can
 * also be listed or deleted as a set, chosen by key or all together.
 */
#include <cstring>

#include "configdb/ConfigDatabase.h"
#include "configdb/ConfigFiles.h"
#include "configdb/DigiConfRecord.h"
#include "configdb/MillConfRecord.h"
#include "configdb/SiteInfoRecord.h"
#include "kabrin/SmartByteBuffer.h"
#include "mfc/ByteOrder.h"
#include "recorddb/DatabaseImpl.h"
#include "recorddb/IsamLockBracket.h"
#include "recorddb/SmartDataRecordList.h"

// The single-record configuration files: each operation opens the file it
// needs and closes it before it returns.

namespace {

constexpr const char* kVersionLine = "VekConf32.1.desktop\n";

void IndexKey(long index, unsigned char (&key)[4]) {
  byteimage::PutI32(key, static_cast<int32_t>(index));
}

// An error recorded by the file goes ahead of its open error; the answer is 0 only when both are
// 0.
short FileError(const CConfigRecordFile& file) {
  if (file.GetErrorCode() != 0) return file.GetErrorCode();
  return file.GetOpenError();
}

}  // namespace

CString CConfigDatabase::GetInformation() {
  CMillConfigFile file(m_sDirectory.c_str(), false);
  // A file that cannot be opened still yields the version line, just without a schema after it.
  if (FileError(file) != 0) return kVersionLine;
  return kVersionLine + file.GetDODAMap();
}

short CConfigDatabase::RetrieveIndexedRecord(short fileNo, unsigned char* buffer, long index) {
  unsigned char key[4];
  IndexKey(index, key);
  return m_pImpl->ReadEqualRecord(key, buffer, static_cast<short>(fileNo + 1));
}

short CConfigDatabase::RetrieveRecord(short fileNo, unsigned char* buffer, CDataRecord& record) {
  long index = record.GetIndex();
  // A negative index asks for no particular record and takes the first one; from 0 upwards the
  // record must match the key exactly.
  short code = index < 0 ? m_pImpl->FirstRecord(buffer, fileNo) : RetrieveIndexedRecord(fileNo, buffer, index);
  if (code == 0) record.MakeData(buffer);
  return code;
}

short CConfigDatabase::InsertRecord(short fileNo, unsigned char* buffer, CDataRecord& record, bool rewriteFirst) {
  CSmartByteBuffer image(record.GetDataBuffer());
  // This read tells whether the file is empty and also makes the first record current, which is
  // the one the rewrite replaces. What it puts in the buffer is not used.
  short first = m_pImpl->FirstRecord(buffer, fileNo);
  if (first == 0 && rewriteFirst) return m_pImpl->RewriteRecord(image.GetBuffer(), fileNo);
  return m_pImpl->AddRecord(image.GetBuffer(), fileNo);
}

// File must be constructible from a folder and a create flag, and must convert to
// CConfigRecordFile for the error check.
template <class File>
short CConfigDatabase::ReadFirstRecord(CDataRecord& record) {
  File file(m_sDirectory.c_str(), false);
  if (short error = FileError(file)) return error;
  CSmartByteBuffer buffer(static_cast<unsigned long>(record.GetBufferSize()));
  return RetrieveRecord(file.GetBaseFileNo(), buffer.GetBuffer(), record);
}

// Rewrites the file's first record, or adds the record to an empty file.
template <class File>
short CConfigDatabase::WriteFirstRecord(CDataRecord& record) {
  File file(m_sDirectory.c_str(), true);
  if (short error = FileError(file)) return error;
  CSmartByteBuffer buffer(static_cast<unsigned long>(record.GetBufferSize()));
  return InsertRecord(file.GetBaseFileNo(), buffer.GetBuffer(), record, true);
}

short CConfigDatabase::RetrieveRecord(CMillConfRecord& record) { return ReadFirstRecord<CMillConfigFile>(record); }

short CConfigDatabase::InsertRecord(CMillConfRecord& record) { return WriteFirstRecord<CMillConfigFile>(record); }

// Walks the records matching the key, deleting each one or appending it to the list. The code that
// ends the walk is not returned: a listing answers the code of the first read, a removal that of
// its last delete, and an empty set the code of the failed first read.
short CConfigDatabase::MillConfigurationSet(CMillConfRecord& record, long key, bool remove, CSmartDataRecordList* out) {
  CMillConfigFile file(m_sDirectory.c_str(), false);
  if (short error = FileError(file)) return error;
  short fileNo = file.GetBaseFileNo();
  short keyNo = static_cast<short>(fileNo + 1);
  unsigned char keyBytes[4] = {};
  // A key length of 0 compares nothing, so a negative key selects every record; key 8 compares all
  // 4 bytes.
  short keyLength = 0;
  if (key >= 0) {
    IndexKey(key, keyBytes);
    keyLength = 4;
  }
  CSmartByteBuffer buffer(static_cast<unsigned long>(record.GetBufferSize()));
  CIsamLockBracket lock;  // one read snapshot for the whole set
  short code = m_pImpl->FirstInSet(keyBytes, buffer.GetBuffer(), keyLength, keyNo);
  short result = code;
  while (code == 0) {
    if (remove) {
      result = m_pImpl->DeleteRecord(fileNo);
    } else {
      out->AddAtTail(new CMillConfRecord(buffer.GetBuffer()));
    }
    code = m_pImpl->NextInSet(buffer.GetBuffer(), keyNo);
  }
  return result;
}

short CConfigDatabase::DeleteMillConfiguration(CMillConfRecord& record) {
  // The list may be null because the removing branch never touches it. A mill type of -1 deletes
  // all records.
  return MillConfigurationSet(record, record.GetMillType(), true, nullptr);
}

short CConfigDatabase::RetrieveMatchingRecords(CMillConfRecord& record, CSmartDataRecordList& out) {
  return MillConfigurationSet(record, record.GetIndex(), false, &out);
}

short CConfigDatabase::RetrieveMillRecords(CSmartDataRecordList& out) {
  CMillConfigFile file(m_sDirectory.c_str(), false);
  if (short error = FileError(file)) return error;
  short fileNo = file.GetBaseFileNo();
  CSmartByteBuffer buffer(static_cast<unsigned long>(CMillConfRecord::kImageSize));
  CIsamLockBracket lock;  // one read snapshot for the whole file
  short first = m_pImpl->FirstRecord(buffer.GetBuffer(), fileNo);
  for (short code = first; code == 0; code = m_pImpl->NextRecord(buffer.GetBuffer(), fileNo)) {
    out.AddAtTail(new CMillConfRecord(buffer.GetBuffer()));
  }
  // The code of the first read is the answer: 0 once a record was listed, non-zero for an empty
  // file. The code that merely ended the loop is dropped.
  return first;
}

short CConfigDatabase::RetrieveRecord(CDigiConfRecord& record) { return ReadFirstRecord<CDigitizerConfigFile>(record); }

short CConfigDatabase::InsertRecord(CDigiConfRecord& record) { return WriteFirstRecord<CDigitizerConfigFile>(record); }

short CConfigDatabase::RetrieveRecord(CSiteInfoRecord& record) { return ReadFirstRecord<CSiteInfoFile>(record); }

short CConfigDatabase::InsertRecord(CSiteInfoRecord& record) { return WriteFirstRecord<CSiteInfoFile>(record); }

