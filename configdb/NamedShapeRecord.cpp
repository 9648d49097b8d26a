/*
 * Keeps a byte-record tree under a name and converts it to and from the variable part of a setting
 * record. Two flags decide who deletes the tree: one set at construction for records handed in,
 * one set when a read made the record.
 */
#include "configdb/NamedShapeRecord.h"

#include "recorddb/ByteRecord.h"
#include "recorddb/SmartByteRecordList.h"

CNamedShapeRecord::CNamedShapeRecord(const char* name, CByteRecord* record, bool owns)
    : CSettingRecord(name), m_pRecord(record), m_bOwns(owns) {}

CNamedShapeRecord::CNamedShapeRecord(const char* name, bool owns) : CSettingRecord(name), m_bOwns(owns) {}

CNamedShapeRecord::CNamedShapeRecord(unsigned char* image, bool owns) : CSettingRecord(image), m_bOwns(owns) {
  // Decoding starts here because, while the base class is being constructed, a virtual call cannot
  // reach this class's CreateVariableFields.
  CNamedShapeRecord::MakeData(image);
}

CNamedShapeRecord::~CNamedShapeRecord() {
  if (m_bOwns || m_bOwnsRead) delete m_pRecord;
}

void CNamedShapeRecord::InsertRecord(CByteRecord* record) {
  // Without this check, inserting the record already held would delete it and keep a dangling
  // pointer.
  if (record == m_pRecord) return;
  if (m_bOwns || m_bOwnsRead) delete m_pRecord;
  m_pRecord = record;
  m_bOwnsRead = false;
}

long CNamedShapeRecord::GetVariableBufferSize() const {
  return m_pRecord == nullptr ? 0 : static_cast<long>(m_pRecord->GetTotalSize());
}

unsigned char* CNamedShapeRecord::GetVariableBuffer() {
  if (m_pRecord == nullptr) return nullptr;
  unsigned long size = 0;
  return m_pRecord->GetCompleteBuffer(size);
}

void CNamedShapeRecord::CreateVariableFields(unsigned char* part, long size) {
  InsertRecord(nullptr);
  CSmartByteRecordList list(part, static_cast<unsigned long>(size));
  if (list.IsEmpty()) return;
  // The new record is this object's to delete whatever the owns flag says
  // about records handed in; the list deletes the rest.
  m_pRecord = list.RemoveHead();
  m_bOwnsRead = true;
}
