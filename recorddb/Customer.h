#pragma once
// The customer record: names, address, contact, shoe and orthotic
// preferences, the operator and the identifier that ties the customer's feet
// to it. Its components are the customer's feet.

#include <cstdint>

#include "recorddb/ParentByteRecord.h"

// The plain customer structure passed across the libraries.
struct db_Client {
  char FirstName[31];
  char LastName[31];
  char Address[40];
  char City[30];
  char State[10];
  char ZipCode[11];
  char Phone[15];
  int16_t Sex;
  int16_t ShoeSize;
  int16_t Thickness;
  int16_t D1;
  int16_t D2;
  int16_t D3;
  int16_t D4;
  char Covering[20];
  char Density[20];
  char Style[20];
  char Operator[31];
  char ID[50];
};

class CCustomer : public CParentByteRecord {
 public:
  static constexpr unsigned long kStoredBytes = 323;
  static constexpr unsigned long kImageBytes = 325;
  static constexpr unsigned long kTransportBytes = 324;
  static constexpr unsigned long kIdBytes = 50;

  CCustomer();
  // The fields of other; its feet are not copied.
  CCustomer(CCustomer& other);
  // From a 323-byte stored form; the bool only selects this form.
  CCustomer(const unsigned char* stored, bool);
  // From a 325-byte image (the stored form after the type code).
  explicit CCustomer(const unsigned char* image);
  explicit CCustomer(const db_Client& fields);

  CString GetLastName() const;
  CString GetFirstName() const;
  CString GetAddress() const;
  CString GetPhone() const;
  CString GetCovering() const;
  CString GetDensity() const;
  CString GetStyle() const;
  CString GetOperatorEmail() const;
  short GetSex() const { return fields_.Sex; }
  short GetShoeSize() const { return fields_.ShoeSize; }
  short GetThickness() const { return fields_.Thickness; }
  void SetShoeSize(short size) { fields_.ShoeSize = size; }
  // A null text changes nothing; a longer text is cut to the field.
  void SetCovering(const char* text);
  void SetDensity(const char* text);
  void SetStyle(const char* text);
  void SetAddress(const char* text);

  // Zeroes every byte after the first zero byte of each text field.
  void FixStringDataFields();
  // The 323-byte stored form.
  unsigned char* CopyDataBuffer(unsigned long& size);
  // The stored form followed by one byte 13.
  unsigned char* CopyTransportBuffer(unsigned long& size);

  unsigned long GetSize() const override { return kImageBytes; }
  unsigned long ObtainPrivilegeKey(unsigned char* out) override;
  CString GetIDString() const override;
  // A new identifier is passed on to every foot.
  void SetIDString(const CString& id) override;
  unsigned long GetTotalSize() override;
  unsigned char* CopyBuffer(unsigned long& size) override;
  void GetData(void* out) override;
  void SetData(void* in) override;
  bool AcceptComponent(CByteRecord* component) override;
  bool InsertComponent(CByteRecord* component) override;
  CString InfoString() override;
  unsigned char* GetCompleteBuffer(unsigned long& size) override;
  bool SameAs(CByteRecord* other) override;

 protected:
  void CreateData(const unsigned char* stored) override;
  static void CopyData(const db_Client& from, db_Client& to);

 private:
  void WriteStored(unsigned char* out) const;

  db_Client fields_{};
};
