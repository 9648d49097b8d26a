#pragma once
// Lets a keyed database hold a byte record: the bridge is the database's
// record and hands the byte record's stored form in and out. A bridge either
// owns its byte record (records the database made) or only points to one
// that the caller keeps.

#include "recorddb/DataRecord.h"

template <class Record, long StoredSize>
class CBridgeDataTemplate : public CDataRecord {
 public:
  CBridgeDataTemplate(Record* record, bool owns) : m_record(record), m_owns(owns) {}
  CBridgeDataTemplate(const CBridgeDataTemplate&) = delete;
  CBridgeDataTemplate& operator=(const CBridgeDataTemplate&) = delete;
  ~CBridgeDataTemplate() override {
    if (m_owns) delete m_record;
  }

  Record* GetRecord() const { return m_record; }
  // Hands the record over: the bridge no longer owns it.
  Record* Release() {
    m_owns = false;
    return m_record;
  }

  void GetData(void* out) override {
    if (m_record != nullptr) m_record->GetData(out);
  }
  void SetData(void* in) override {
    if (m_record != nullptr) m_record->SetData(in);
  }
  // A new record from the stored bytes; the one pointed to before is deleted
  // only when the bridge owned it.
  void MakeData(unsigned char* stored) override {
    if (m_owns) delete m_record;
    m_record = new Record(stored, true);
    m_owns = true;
  }
  long GetBufferSize() const override { return StoredSize; }
  unsigned char* GetDataBuffer() override {
    if (m_record == nullptr) return nullptr;
    unsigned long size = 0;
    return m_record->CopyBuffer(size);
  }

 private:
  Record* m_record;
  bool m_owns;
};
