#pragma once
// An entry of the shape library: a byte-record tree kept under a name.
// Variable part: the record's complete buffer, or nothing without a record.

#include "configdb/SettingRecord.h"

class CByteRecord;

class CNamedShapeRecord : public CSettingRecord {
 public:
  CNamedShapeRecord(const char* name, CByteRecord* record, bool owns);
  CNamedShapeRecord(const char* name, bool owns);
  CNamedShapeRecord(unsigned char* image, bool owns);
  ~CNamedShapeRecord() override;
  CNamedShapeRecord(const CNamedShapeRecord&) = delete;
  CNamedShapeRecord& operator=(const CNamedShapeRecord&) = delete;

  CByteRecord* GetRecord() const { return m_pRecord; }
  // Replaces the held record; the previous one is deleted when owned.
  void InsertRecord(CByteRecord* record);
  // Copies at most 49 characters of the name.
  void SetName(const char* name) { SetSettingName(name); }

  unsigned char* GetVariableBuffer() override;
  long GetVariableBufferSize() const override;
  // Holds the first record of the tree the part decodes to (none when it
  // decodes to nothing); further records of the part are deleted. A record
  // made by a read is deleted with this object even when it was built not
  // to own records, so a read never leaks.
  void CreateVariableFields(unsigned char* part, long size) override;

 private:
  CByteRecord* m_pRecord = nullptr;
  bool m_bOwns;
  bool m_bOwnsRead = false;  // the held record was made by a read
};
