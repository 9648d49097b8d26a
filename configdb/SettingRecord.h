#pragma once
// A named record of the settings files. Stored image:
//   0  50  name, at most 49 characters, zero-filled; the record's key
//  50   4  size of the variable part (signed 32-bit)
//  54  ... variable part, laid out by the subclass

#include <cstdint>

#include "recorddb/DataRecord.h"

class CSettingRecord : public CDataRecord {
 public:
  static constexpr int kNameWidth = 50;
  static constexpr int kMaxNameLength = kNameWidth - 1;
  static constexpr long kFixedSize = 54;

  // Reads the fixed part (name and size) of a stored image. The subclasses'
  // own image constructors read the variable part as well.
  explicit CSettingRecord(unsigned char* image);
  ~CSettingRecord() override = default;

  const char* GetSettingName() const { return m_name; }
  // Copies at most 49 characters of the name.
  void SetSettingName(const char* name);
  // The variable part's size as last written or read.
  long GetVariableSize() const { return m_size; }

  void GetData(void*) override {}
  void SetData(void*) override {}
  // Reads a stored image whose stored size is trusted.
  void MakeData(unsigned char* image) override;
  // Reads a stored image of length bytes: the variable part handed to the
  // subclass is never longer than what the image holds.
  void MakeStoredData(unsigned char* image, long length);
  long GetBufferSize() const override { return kFixedSize + GetVariableBufferSize(); }
  unsigned char* GetDataBuffer() override;

  // A new array (freed by the caller with delete[]) holding the variable part.
  virtual unsigned char* GetVariableBuffer() = 0;
  virtual long GetVariableBufferSize() const = 0;
  // Reads size bytes of variable part into the object.
  virtual void CreateVariableFields(unsigned char* part, long size) = 0;

 protected:
  CSettingRecord();
  explicit CSettingRecord(const char* name);
  CSettingRecord(const CSettingRecord&) = default;
  CSettingRecord& operator=(const CSettingRecord&) = default;

 private:
  void ReadVariablePart(unsigned char* image, long size);

  char m_name[kNameWidth + 1] = {};  // the last byte stays zero
  int32_t m_size = 0;
};
