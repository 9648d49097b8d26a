#pragma once
// Buffer reports: compact summaries of a customer and one foot, or of one
// status change of a foot, that travel as flat little-endian byte buffers
// opened by their 16-bit type code.
//
// 10032 client-foot report, 178 + n bytes:
//   0 type | 2 first 31 | 33 last 31 | 64 ID 50 | 114 covering 20 | 134 density 20
//   154 shoe size 2 | 156 foot 2 | 158 sex 2 | 160 date 4 | 164 insert date 4
//   168 fabrication information 4 | 172 foot number 4 | 176 comment length n 2 | 178 comment n
// 11104 extended client-foot report, 278 + n bytes: the same with 11104, then at
//   178 + n: thickness 2, remote date 4, scan site 24, sales order ID 50, style 20.
// 11102 foot status report, 126 bytes:
//   0 type | 2 ID 50 | 52 foot number 4 | 56 foot flag 4 | 60 date text 16 | 76 text 50

#include <cstddef>
#include <cstdint>
#include <memory>

#include "mfc/MfcTypes.h"

// What the workstation fills to build a client-foot report.
struct db_ClientFootInfo {
  char first[31];
  char last[31];
  char id[50];
  char covering[20];
  char density[20];
  int16_t shoeSize;
  int16_t foot;  // 0 is the left foot
  int16_t sex;
  int32_t date;  // seconds since 1970
  int32_t insertDate;
  int32_t fabInfo;
  int32_t footNumber;
  uint16_t commentLength;
  char* comment;  // new[] array of exactly commentLength bytes, no terminator; null for 0
};

// One status change of a foot.
struct db_FootStatus {
  char id[50];
  int32_t footNumber;
  int32_t footFlag;
  char dateText[16];  // seconds since 1970, decimal, right-aligned in blanks
  char text[50];
};

class CBufferReport {
 public:
  virtual ~CBufferReport() = default;

  // Decodes the report from buffer, which must hold the whole report.
  virtual bool Create(unsigned char* buffer) = 0;
  // A new array (delete[] by the caller) holding the encoded report.
  virtual unsigned char* GetBuffer() = 0;
  virtual bool GetData(void* out) = 0;
  virtual int GetDataSize() = 0;  // the encoded length less the type code
  virtual int GetBufferSize() = 0;
  virtual CString GetStringView();

  unsigned short GetTypeId() const { return type_; }
  bool WasCreated() const { return created_; }

 protected:
  CBufferReport() = default;
  explicit CBufferReport(unsigned short type) : type_(type) {}
  CBufferReport(const CBufferReport&) = default;
  CBufferReport& operator=(const CBufferReport&) = default;
  void SetCreated(bool created) { created_ = created; }

 private:
  bool created_ = false;
  unsigned short type_ = 0;
};

class CClientFootReport : public CBufferReport {
 public:
  static constexpr unsigned short TYPE = 10032;
  static constexpr int FIXED_SIZE = 178;  // the buffer without its comment

  CClientFootReport();
  explicit CClientFootReport(unsigned short type);
  explicit CClientFootReport(db_ClientFootInfo& info);
  CClientFootReport(const CClientFootReport& other);
  CClientFootReport& operator=(const CClientFootReport& other);
  ~CClientFootReport() override;

  bool Create(unsigned char* buffer) override;
  unsigned char* GetBuffer() override;
  // out is a db_ClientFootInfo; it receives a new comment array that the caller frees.
  bool GetData(void* out) override;
  int GetDataSize() override;
  int GetBufferSize() override;
  // Writes the ID text (at most 50 bytes) without a terminating zero.
  virtual void CopyID(char* out);

  CString GetFirst() const;
  CString GetLast() const;
  CString GetLastFirst() const;  // last name directly followed by the first name
  CString GetIDString() const;   // at most 49 characters
  CString GetCovering() const;
  CString GetDensity() const;
  CString GetFootComment() const;  // exactly the comment's bytes
  short GetSize() const { return info_.shoeSize; }
  short GetFoot() const { return info_.foot; }
  short GetSex() const { return info_.sex; }
  int32_t GetDate() const { return info_.date; }
  int32_t GetInsertDate() const { return info_.insertDate; }
  void SetInsertDate(int32_t date) { info_.insertDate = date; }
  int32_t GetFabInfo() const { return info_.fabInfo; }
  void SetFabInfo(int32_t fabInfo) { info_.fabInfo = fabInfo; }
  int32_t GetFootNumber() const { return info_.footNumber; }

 protected:
  CClientFootReport(unsigned short type, const db_ClientFootInfo& info);
  // Writes the fields and the comment from buffer[0]; the caller sized it.
  void EncodeBase(unsigned char* buffer) const;
  int CommentLength() const { return info_.commentLength; }

 private:
  void Clear();
  void CopyFrom(const db_ClientFootInfo& info, const char* comment);

  db_ClientFootInfo info_{};  // its comment pointer stays null; comment_ owns the bytes
  std::unique_ptr<char[]> comment_;
};

class CClientFootReportEx : public CClientFootReport {
 public:
  static constexpr unsigned short TYPE = 11104;
  static constexpr int EXTENSION_SIZE = 100;

  CClientFootReportEx();
  explicit CClientFootReportEx(db_ClientFootInfo& info);

  bool Create(unsigned char* buffer) override;
  unsigned char* GetBuffer() override;
  int GetDataSize() override;
  int GetBufferSize() override;

  void SetThickness(short thickness) { thickness_ = thickness; }
  int32_t GetRemoteDate() const { return remoteDate_; }
  void SetRemoteDate(int32_t date) { remoteDate_ = date; }
  CString GetScanSite() const;
  void SetScanSite(const char* site);  // null or empty stores an empty site
  CString GetSalesOrderId() const;
  void SetSalesOrderId(const char* id);
  CString GetStyle() const;
  void SetStyle(const char* style);
  short GetShoeSize() const { return GetSize(); }
  bool IsLeft() const { return GetFoot() == 0; }

 private:
  void ClearExtension();

  int16_t thickness_ = 0;
  int32_t remoteDate_ = 0;
  char scanSite_[24]{};
  char salesOrderId_[50]{};
  char style_[20]{};
};

class CFootStatusReport : public CBufferReport {
 public:
  static constexpr unsigned short TYPE = 11102;
  static constexpr int BUFFER_SIZE = 126;

  explicit CFootStatusReport(unsigned char* buffer);
  explicit CFootStatusReport(db_FootStatus& status);

  bool Create(unsigned char* buffer) override;
  unsigned char* GetBuffer() override;
  bool GetData(void* out) override;  // out is a db_FootStatus
  int GetDataSize() override { return BUFFER_SIZE - 2; }
  int GetBufferSize() override { return BUFFER_SIZE; }
  // "ID # number flag-name text time", without line feeds.
  CString GetStringView() override;

  CString GetIDString() const;
  CString GetDateString() const;  // the 16 characters of the date text
  int32_t GetDateVal() const;

 private:
  db_FootStatus status_{};
};
