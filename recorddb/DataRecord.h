#pragma once
// Base of every record kept through the keyed record layer: it renders itself
// as the bytes stored in the file and rebuilds itself from them.

class CDataRecord {
 public:
  virtual ~CDataRecord() = 0;
  // Which index a configuration file is searched by; -1: not searched by key.
  virtual long GetIndex() { return -1; }
  virtual void GetData(void* target) = 0;
  virtual void SetData(void* source) = 0;
  virtual void MakeData(unsigned char* image) = 0;
  virtual long GetBufferSize() const = 0;
  // A new array holding the stored form, freed by the caller with delete[].
  virtual unsigned char* GetDataBuffer() = 0;
};

inline CDataRecord::~CDataRecord() = default;
