#pragma once
// The foot-date record the client database keeps beside each stored foot:
// the customer identifier, the scan time, the time the foot was stored and
// the foot's local number. Never part of a record tree.

#include <cstdint>

#include "recorddb/ByteRecord.h"

class CFoot;

struct db_FootDate {
  char ID[50];
  char Date[16];        // scan time, decimal text
  char InsertDate[16];  // time stored, decimal text
  int32_t FootNumber;
};

class CFootDateNumber : public CLeafByteRecord {
 public:
  static constexpr unsigned long kStoredBytes = 86;
  static constexpr unsigned long kImageBytes = 88;

  CFootDateNumber(int32_t footDate, int32_t insertDate, const char* id, int32_t footNumber);
  // The foot's date, number and identifier, stored now.
  explicit CFootDateNumber(CFoot& foot);
  // From an 86-byte stored form.
  explicit CFootDateNumber(const unsigned char* stored);
  explicit CFootDateNumber(const db_FootDate& fields);

  void SetInsertDate(int32_t time);
  int32_t GetFootDateVal() const;
  int32_t GetInsertDateVal() const;
  // The texts as kept, leading blanks included.
  CString GetFootDatestring() const;
  CString GetInsertDatestring() const;
  int32_t GetFootNumber() const { return fields_.FootNumber; }
  void SetFootNumber(int32_t number) { fields_.FootNumber = number; }

  CString GetIDString() const override;
  void SetIDString(const CString& id) override;
  // The 86-byte stored form; the complete buffer adds the type code.
  unsigned char* CopyBuffer(unsigned long& size) override;
  unsigned char* GetCompleteBuffer(unsigned long& size) override { return TypeCodeAndStoredForm(size); }
  void GetData(void* out) override;
  void SetData(void* in) override;
  CString InfoString() override;
  bool SameAs(CByteRecord*) override { return false; }

 protected:
  void CreateData(const unsigned char* stored) override;

 private:
  db_FootDate fields_{};
};
