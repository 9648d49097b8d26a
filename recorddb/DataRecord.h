#pragma once
// The base of every record kept through a keyed database: it renders itself
// as the bytes stored in the file and rebuilds itself from them.

class CDataRecord {
 public:
  virtual ~CDataRecord() = 0;
  // Which index a configuration file is searched by; -1: not by key.
  virtual long GetIndex() { return -1; }
  // Copies this record's content into target, a record of the same kind.
  virtual void GetData(void* target) = 0;
  // Replaces this record's content by a copy of source's.
  virtual void SetData(void* source) = 0;
  // Rebuilds the record from its stored bytes.
  virtual void MakeData(unsigned char* image) = 0;
  // Number of bytes of the stored form.
  virtual long GetBufferSize() const = 0;
  // A new array holding the stored form (the caller frees it with array
  // delete); null when the record cannot be stored.
  virtual unsigned char* GetDataBuffer() = 0;

 protected:
  CDataRecord() = default;
  CDataRecord(const CDataRecord&) = default;
  CDataRecord& operator=(const CDataRecord&) = default;
};

inline CDataRecord::~CDataRecord() = default;
