#pragma once
// An entry of the mill queue: a foot waiting to be milled, with its customer,
// clinician, technician, four dates and the shoe size, covering and density.
// It is a byte record so that it can ride in a foot's component list.

#include <cstdint>

#include "recorddb/ByteRecord.h"

struct db_MillQueue {
  char Clinician[256];
  char Technician[256];
  char LastName[31];
  char FirstName[31];
  char ID[50];
  int32_t FootNumber;
  char DueDate[16];  // dates: seconds since 1970 as decimal text
  char TransferDate[16];
  char CarveDate[16];
  char ScanDate[16];
  int16_t Size;
  char Covering[20];
  char Density[20];
};

class CMillQueue : public CLeafByteRecord {
 public:
  static constexpr unsigned long kStoredBytes = 734;
  static constexpr unsigned long kImageBytes = 736;

  // From an image opening with the 2-byte type code.
  explicit CMillQueue(const unsigned char* image);
  // From the 734 stored bytes; the flag has no effect.
  CMillQueue(const unsigned char* stored, bool);
  explicit CMillQueue(const db_MillQueue& entry);
  CMillQueue(const CMillQueue&) = default;
  CMillQueue& operator=(const CMillQueue&) = default;

  void SetDueDate(int32_t time);
  void SetTransferDate(int32_t time);
  void SetCarveDate(int32_t time);
  void SetScanDate(int32_t time);
  // Prepares the entry for the log of milled feet.
  void PrepForLog(const CString& technician, const CString& covering, const CString& density, short size,
                  int32_t carveDate);

  void SetIDString(const CString& id) override;
  // The 734 stored bytes; the complete buffer adds the type code.
  unsigned char* CopyBuffer(unsigned long& size) override;
  unsigned char* GetCompleteBuffer(unsigned long& size) override { return TypeCodeAndStoredForm(size); }
  void GetData(void* out) override;
  void SetData(void* in) override;
  CString InfoString() override;
  // Every field equal, texts compared up to their terminator.
  bool SameAs(CByteRecord* other) override;

 protected:
  void CreateData(const unsigned char* stored) override;
  static void CopyData(const db_MillQueue& from, db_MillQueue& to);

 private:
  db_MillQueue entry_{};
};
