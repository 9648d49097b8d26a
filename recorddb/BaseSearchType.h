#pragma once
// The base of every search: it names an index of the file (relative key
// number k, 1 for the first index) and supplies the key bytes and the kind of
// match wanted.

#include <memory>

class CBaseSearchType {
 public:
  virtual ~CBaseSearchType() = 0;
  // Number of key bytes to match; 0 asks for every record.
  virtual short GetKeyLen() const = 0;
  // A new array holding the key (at least GetKeyLen() bytes), owned by the
  // caller; null when the search has no key. Every search hands its key out
  // so, so no caller can free a search's own bytes or free a key twice.
  virtual std::unique_ptr<unsigned char[]> GetKeyBuffer() = 0;
  // Retrieve from the first key at or after the search key onwards.
  virtual bool UseGreaterOrEqual() const { return false; }
  // Retrieve from the last key at or before the search key backwards.
  virtual bool UseLessOrEqual() const { return false; }
  // Size of the buffer that receives one record.
  virtual unsigned long GetDataBufferSize() const { return 0; }
  // The index may hold the key more than once (variable-length files only).
  virtual bool DuplicatesAllowed() const { return false; }

  short GetKeyNo() const { return m_keyNo; }

  CBaseSearchType(const CBaseSearchType&) = default;
  CBaseSearchType& operator=(const CBaseSearchType&) = default;

 protected:
  explicit CBaseSearchType(short keyNo) : m_keyNo(keyNo) {}
  void SetKeyNo(short keyNo) { m_keyNo = keyNo; }

 private:
  short m_keyNo;
};

inline CBaseSearchType::~CBaseSearchType() = default;
