#pragma once
// The foot record: a scanned foot's 16 x 36 pin heights with its side, size,
// scan date, numbers and the identifier of its customer. Its components are
// its modifications and other shaping data and its mill-queue entries; a
// second list holds its comments.

#include <cstdint>

#include "recorddb/ParentByteRecord.h"

class CConstant;

struct db_FootRecord {
  unsigned char ScanSite[24];  // name in bytes 0-19, remote foot number (i32) in 20-23
  uint16_t RawData[16][36];    // 16 rows of 36 pin heights
  int16_t FootSize;
  int16_t WhichFoot;  // 0 left, otherwise right
  int16_t Sex;        // 0 male, otherwise female
  int32_t Date;       // seconds since 1970
  int32_t LocalFootNumber;
  int16_t OType;
  int16_t Thickness;
  int16_t ToBeSent;
  int16_t D2;
  int16_t D3;
  int16_t D4;
  char ID[50];
};

class CFoot : public CParentByteRecord {
 public:
  static constexpr unsigned long kImageBytes = 1254;
  static constexpr unsigned long kStoredBytes = 1260;
  static constexpr unsigned long kShortStoredBytes = 1252;
  // Stored form plus the 16-bit count of the component bytes that follow.
  static constexpr unsigned long kCompleteHeaderBytes = 1262;
  static constexpr unsigned long kMaxComponentBytes = 65535;
  static constexpr unsigned long kKeyBytes = 54;
  static constexpr int kRows = 16;
  static constexpr int kColumns = 36;

  // From a complete stored form of length bytes, with its components and
  // comments. The decoding never reads past length; what does not fit ends
  // it with the component list's error flag set.
  CFoot(const unsigned char* stored, unsigned long length, bool);
  // The same without decoding the component bytes.
  CFoot(const unsigned char* stored, unsigned long length, bool, int);
  // From a 1254-byte image opening with the foot's type code; otherwise the
  // fields stay zero.
  explicit CFoot(const unsigned char* image);
  explicit CFoot(const db_FootRecord& fields);
  // A deep copy: fields, components, comments, fabrication value and
  // standard value.
  CFoot(CFoot& other);
  // The comments go first, then the components.
  ~CFoot() override;

  CString GetScanSiteName() const;
  int32_t GetRemoteFootNumber() const;
  // -1 clears the number (and byte 19); any other number also ends the name
  // at 19 characters.
  void SetRemoteFootNumber(int32_t number);
  int32_t GetDate() const { return fields_.Date; }
  void SetDate(int32_t date) { fields_.Date = date; }
  int32_t GetLocalFootNumber() const { return fields_.LocalFootNumber; }
  void SetLocalFootNumber(int32_t number) { fields_.LocalFootNumber = number; }
  // Writes the number into the local foot number's place of a stored form.
  static void InsertLocalFootNumber(unsigned char* stored, int32_t number);
  int32_t GetFabInfo() const { return fabInfo_; }
  // Also keeps the low 16 bits in ToBeSent.
  void SetFabInfo(int32_t value);
  short GetFootSize() const { return fields_.FootSize; }
  void SetFootSize(short size) { fields_.FootSize = size; }
  short GetWhichFoot() const { return fields_.WhichFoot; }
  void SetWhichFoot(short side) { fields_.WhichFoot = side; }
  short GetSex() const { return fields_.Sex; }
  // Writes the value into Sex and into OType.
  void SetSex(short sex);
  short GetOType() const { return fields_.OType; }
  void SetOType(short type) { fields_.OType = type; }
  short GetThickness() const { return fields_.Thickness; }
  void SetThickness(short thickness) { fields_.Thickness = thickness; }

  // Stores the text as comments of at most 80 characters each.
  void InsertComments(const char* text);
  // The comments' texts joined in order.
  CString GetCommentString();
  // Makes sure the foot has its standard thickness constant: 0 it had one,
  // 1 it was replaced, 2 one was added, 3 none can be made for the foot.
  short EnsureThickness(short minimum, short maximum);

  // 1 when the scan fields and every pin height are equal, else 0.
  int operator==(const CFoot& other) const;

  // With true the stored form (1260 bytes), with false the short one (1252).
  unsigned char* CopyDataBuffer(unsigned long& size, bool full);
  // The stored form, the 16-bit count N and the component and comment
  // bytes; none when a list cannot be encoded or N would not fit 16 bits.
  unsigned char* CopyCompleteDataBuffer(unsigned long& size);
  static void CopyData(const db_FootRecord& from, db_FootRecord& to);

  unsigned long GetSize() const override { return kImageBytes; }
  unsigned long ObtainPrivilegeKey(unsigned char* out) override;
  CSmartByteRecordList* GetSecondaryList() override { return &comments_; }
  CString GetIDString() const override;
  void SetIDString(const CString& id) override;
  unsigned long GetTotalSize() override;
  unsigned char* CopyBuffer(unsigned long& size) override;
  void GetData(void* out) override;
  void SetData(void* in) override;
  bool AcceptComponent(CByteRecord* component) override;
  // Comments go to the secondary list, everything else to the components.
  bool InsertComponent(CByteRecord* component) override;
  CString InfoString() override;
  unsigned char* GetCompleteBuffer(unsigned long& size) override;
  bool SameAs(CByteRecord* other) override;

 protected:
  void CreateData(const unsigned char* image) override;
  void CreateDataWithComponents(const unsigned char* stored, unsigned long length, bool skipComponents);

 private:
  CFoot();
  void WriteStored(unsigned char* out) const;

  db_FootRecord fields_{};
  int32_t fabInfo_ = -1;
  CSmartByteRecordList comments_;
};

// Builds the standard thickness constant of a foot.
class CThicknessFactory {
 public:
  // A new constant with the four corners of the foot's rectangle, or null
  // when the size is outside the table of the sex; the caller owns it.
  CConstant* Create(short sex, short footSize, short thickness);
};
