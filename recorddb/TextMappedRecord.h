#pragma once
// The two general records of text-indexed files: a name mapped to a text
// (CTextMappedRecord) and a name mapped to counted bytes
// (CTextMappedByteRecord). Stored form: key (key-length bytes, zero filled),
// 32-bit size, body.

#include <cstdint>
#include <memory>

#include "mfc/MfcTypes.h"
#include "recorddb/DataRecord.h"

// The key part shared by both records.
class CTextKey {
 public:
  explicit CTextKey(int keyLength) : m_keyLength(keyLength) {}
  CTextKey(const CTextKey& other) : m_keyLength(other.m_keyLength) { CopyFrom(other); }
  CTextKey& operator=(const CTextKey&) = delete;

  int KeyLength() const { return m_keyLength; }
  bool HasKey() const { return m_key != nullptr; }
  const unsigned char* Bytes() const { return m_key.get(); }
  CString Text() const;
  // Null or empty: no key; else at most key length - 1 characters.
  void Set(const char* text);
  // The first key length - 1 bytes of a stored image, zero-ended.
  void Read(const unsigned char* image);
  // Key length and key bytes of another (self-copy changes nothing).
  void CopyFrom(const CTextKey& other);

 private:
  int m_keyLength;
  std::unique_ptr<unsigned char[]> m_key;
};

class CTextMappedRecord : public CDataRecord {
 public:
  explicit CTextMappedRecord(int keyLength);
  CTextMappedRecord(int keyLength, unsigned char* image);
  CTextMappedRecord(const CTextMappedRecord& source);
  CTextMappedRecord& operator=(const CTextMappedRecord&) = delete;
  ~CTextMappedRecord() override;

  CString GetKeyString() { return m_key.Text(); }
  CString GetDataString() { return m_text ? CString(m_text.get()) : CString(); }
  void SetKeyString(const char* key) { m_key.Set(key); }
  void SetDataString(const char* text);
  // Makes target a copy of source: key length, key and text.
  void Copy(CTextMappedRecord& source, CTextMappedRecord& target);

  void GetData(void* target) override;
  void SetData(void* source) override;
  void MakeData(unsigned char* image) override;
  long GetBufferSize() const override;
  unsigned char* GetDataBuffer() override;

 private:
  CTextKey m_key;
  std::unique_ptr<char[]> m_text;
};

class CTextMappedByteRecord : public CDataRecord {
 public:
  explicit CTextMappedByteRecord(int keyLength);
  CTextMappedByteRecord(int keyLength, unsigned char* image);
  CTextMappedByteRecord(const CTextMappedByteRecord& source);
  CTextMappedByteRecord& operator=(const CTextMappedByteRecord&) = delete;
  ~CTextMappedByteRecord() override;

  void SetKey(const char* key) { m_key.Set(key); }
  CString GetKeyString() { return m_key.Text(); }
  // Replaces the bytes by a copy of byteCount bytes and keeps both counts.
  void SetData(unsigned char* bytes, long byteCount, long itemCount);
  // A new copy of the bytes with both counts; null (outputs untouched) when
  // there are none.
  unsigned char* GetData(long& byteCount, long& itemCount);
  long GetRawSize() { return m_byteCount; }
  long GetNumData() { return m_itemCount; }
  void Copy(CTextMappedByteRecord& source, CTextMappedByteRecord& target);

  void GetData(void* target) override;
  void SetData(void* source) override;
  void MakeData(unsigned char* image) override;
  long GetBufferSize() const override;
  unsigned char* GetDataBuffer() override;

 private:
  std::unique_ptr<unsigned char[]> m_bytes;
  CTextKey m_key;
  int32_t m_byteCount = 0;
  int32_t m_itemCount = 0;
};
