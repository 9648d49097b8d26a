#pragma once
// The searches of the client database: small key objects that name an index
// of a client file and hold the key bytes for it. Like every search, they
// hand out a copy of their key (GetKeyBuffer), owned by the caller.

#include <cstring>
#include <memory>

#include "mfc/MfcTypes.h"
#include "recorddb/BaseSearchType.h"

class CClientDatabase;
class CSmartByteRecordList;

class CSearchType : public CBaseSearchType {
 public:
  ~CSearchType() override = default;

  bool UseGreaterOrEqual() const override { return false; }
  bool UseLessOrEqual() const override { return false; }
  unsigned long GetDataBufferSize() const override { return 0; }
  bool DuplicatesAllowed() const override { return false; }

  // Fills out with the customers this search finds; the code of the
  // retrieval, 0 also when nothing matched.
  virtual short PerformSearch(CClientDatabase& db, CSmartByteRecordList& out);

 protected:
  explicit CSearchType(short keyNo) : CBaseSearchType(keyNo) {}
  CSearchType(const CSearchType&) = default;
  CSearchType& operator=(const CSearchType&) = default;
};

// A search whose key area is N bytes of its own.
template <int N>
class CKeyAreaSearch : public CSearchType {
 public:
  std::unique_ptr<unsigned char[]> GetKeyBuffer() override {
    auto copy = std::make_unique<unsigned char[]>(N);
    std::memcpy(copy.get(), key_, N);
    return copy;
  }

 protected:
  CKeyAreaSearch(short keyNo, unsigned char fill) : CSearchType(keyNo) { std::memset(key_, fill, N); }

  unsigned char key_[N];
};

// The one customer with this ID (customer key 1): the ID cut to 50 and padded
// with blanks to 50.
class CCustomerByIdSearch : public CKeyAreaSearch<55> {
 public:
  explicit CCustomerByIdSearch(const char* id);
  short GetKeyLen() const override { return 50; }
};

// Every customer whose ID begins with the text (customer key 1).
class CAllCustomerByIdSearch : public CKeyAreaSearch<55> {
 public:
  explicit CAllCustomerByIdSearch(const char* idPrefix);
  short GetKeyLen() const override { return length_; }

 private:
  short length_;
};

// Every customer whose phone begins with the text (customer key 3).
class CAllCustomerByPhoneSearch : public CKeyAreaSearch<20> {
 public:
  explicit CAllCustomerByPhoneSearch(const char* phone);
  short GetKeyLen() const override { return length_; }

 private:
  short length_;
};

// Customers by last name (a prefix when first is empty), or by the whole
// last name and the beginning of the first name (customer key 2).
class CAllCustomerByNameSearch : public CKeyAreaSearch<67> {
 public:
  CAllCustomerByNameSearch(const char* last, const char* first);
  short GetKeyLen() const override { return length_; }

 private:
  short length_;
};

// Every foot of a customer (component key 1).
class CAllFeetByIdSearch : public CKeyAreaSearch<58> {
 public:
  explicit CAllFeetByIdSearch(const char* id);
  short GetKeyLen() const override { return 50; }
};

// One foot: its number (4 bytes as stored, little-endian) then the ID padded
// to 50 (component key 2; foot-date key 3 has the same layout).
class CUniqueFootByNumIdSearch : public CKeyAreaSearch<58> {
 public:
  CUniqueFootByNumIdSearch(const char* id, long footNumber);
  short GetKeyLen() const override { return 54; }

  // The ID of the key without its trailing blanks.
  CString GetIDString() const;
  long GetFootNumber() const;
};

// Customers with feet inserted at or after a time (foot-date key 2), or one
// foot-date record by foot number and ID (key 3).
class CFootDateSearch : public CKeyAreaSearch<58> {
 public:
  CFootDateSearch(long time, bool withFeet);
  CFootDateSearch(const unsigned char* key, short length);
  short GetKeyLen() const override { return keyLength_; }
  bool WithFeet() const { return withFeet_; }

  short PerformSearch(CClientDatabase& db, CSmartByteRecordList& out) override;

 protected:
  // Turns foot-date records into customers, in the order of their first
  // record: with feet, each customer carries the feet found; without, its
  // Address holds its latest insertion time found.
  void BuildCustomerRecordList(CClientDatabase& db, CSmartByteRecordList& footDates, CSmartByteRecordList& out);

 private:
  short keyLength_;
  bool withFeet_;
};

// Customers with feet inserted from start to end, both included.
class CFootDateSpanSearch : public CFootDateSearch {
 public:
  CFootDateSpanSearch(long start, long end);
  long GetEnd() const { return end_; }

  short PerformSearch(CClientDatabase& db, CSmartByteRecordList& out) override;

 private:
  long end_;
};
