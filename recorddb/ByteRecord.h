#pragma once
// The typed byte record: an object that writes itself as a fixed
// little-endian image opening with its type code and can be built again from
// such an image. Customers, feet, their components and mill-queue entries
// are byte records; whole trees travel as one flat buffer.

#include <cstdint>

#include "mfc/MfcTypes.h"

class CSmartByteRecordList;

// The code that opens every record image.
enum ByteRecordTypeCode : uint16_t {
  kFootCommentType = 10000,
  kCustomerType = 10003,
  kFootType = 10004,
  kPointType = 10006,
  kBumpType = 10007,
  kPadType = 10008,
  kConstantType = 10009,
  kSulcusType = 10010,
  kPercentType = 10011,
  kUserWedgeType = 10012,
  kWedgeType = 10013,
  kRampType = 10014,
  kHeelLiftType = 10015,
  kBumpLinesType = 10016,
  kDataTransformsType = 10017,  // also the blocks of CDummy1
  kLeadingEdgeType = 10018,     // also the blocks of CDummy2
  kDummy3Type = 10019,
  kUserDefinedBoundaryType = 10050,
  kFootDateNumberType = 11100,
  kMillQueueType = 11104,
};

// The byte that ends a customer's record tree.
inline constexpr unsigned char kTreeTerminator = 13;

class CByteRecord {
 protected:
  // Fills the fields from a byte form (an image or a stored form, as the
  // class says).
  virtual void CreateData(const unsigned char* data) = 0;

 public:
  virtual ~CByteRecord() = default;

  uint16_t GetTypeId() const { return typeCode_; }
  int32_t GetStdValue() const { return stdValue_; }
  void SetStdValue(int32_t value) { stdValue_ = value; }

  // 0 for a null buffer, else its first two bytes as a little-endian code.
  static uint16_t DecodeType(const unsigned char* buffer);

  // Bytes of the record's own image.
  virtual unsigned long GetSize() const { return imageSize_; }
  virtual bool IsShape() const { return false; }
  virtual bool HasComponents() const { return false; }
  // Writes the record's key bytes to out and returns their count.
  virtual unsigned long ObtainPrivilegeKey(unsigned char* out);
  virtual CSmartByteRecordList* GetSecondaryList() { return nullptr; }
  // The identifier of the customer the record belongs to.
  virtual CString GetIDString() const { return CString(); }
  virtual void SetIDString(const CString& id);
  virtual short GetStandardAdjustmentIndex() const { return -1; }
  // Bytes of the record's complete buffer (0: it cannot be sized).
  virtual unsigned long GetTotalSize() = 0;
  // The record's image, made with array new; the caller frees it.
  virtual unsigned char* CopyBuffer(unsigned long& size) = 0;
  // Copy the record's plain structure out or in.
  virtual void GetData(void* out) = 0;
  virtual void SetData(void* in) = 0;
  virtual bool AcceptComponent(CByteRecord* component) = 0;
  // Takes ownership of the component only when it answers true.
  virtual bool InsertComponent(CByteRecord* component) = 0;
  virtual CString InfoString() = 0;
  virtual CSmartByteRecordList* GetComponentList() = 0;
  // The record's tree as one buffer (array new; the caller frees it).
  virtual unsigned char* GetCompleteBuffer(unsigned long& size) = 0;
  virtual bool SameAs(CByteRecord* other) = 0;

 protected:
  CByteRecord(uint16_t typeCode, uint32_t imageSize) : typeCode_(typeCode), imageSize_(imageSize) {}
  CByteRecord(const CByteRecord&) = default;
  CByteRecord& operator=(const CByteRecord&) = default;

  // True when the buffer is not null and opens with the record's own code.
  bool MayImportBuffer(const unsigned char* buffer) const;

 private:
  uint16_t typeCode_;
  int32_t stdValue_ = -1;
  uint32_t imageSize_;
};

// A record without components: its tree is its image.
class CLeafByteRecord : public CByteRecord {
 public:
  unsigned long GetTotalSize() override { return GetSize(); }
  bool AcceptComponent(CByteRecord*) override { return false; }
  bool InsertComponent(CByteRecord*) override { return false; }
  CSmartByteRecordList* GetComponentList() override { return nullptr; }
  unsigned char* GetCompleteBuffer(unsigned long& size) override { return CopyBuffer(size); }

 protected:
  using CByteRecord::CByteRecord;
  // For records whose CopyBuffer gives a stored form without the type code:
  // the type code followed by that stored form.
  unsigned char* TypeCodeAndStoredForm(unsigned long& size);
};

// An array of image bytes made with array new, released to the caller.
unsigned char* NewImageArray(unsigned long size);
