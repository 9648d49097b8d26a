#pragma once
// Foot-report searches of the data service; the reply payload is buffer
// reports stored back to back, from which the task also makes one customer
// per distinct customer identifier.
//
//   35 / 86  CFootReportByTimeTask(time [, bool])               4-byte time
//   55 / 89  CFootReportByBracketedTimeTask(from, to [, bool])  4-byte from, 4-byte to
//   22 / 96  CFootReportByFabInfoTask(value [, bool])           4-byte value
//   39 / 85  CFootReportByIDTask(id [, bool])                   the text
//   37 / 40  CFootReportByNameTask(name, b) (b true: 37)        the text
//   87       CFootReportByNameTask(name, const char*)          the text
//   83       CFootStatusHistoryTask(text, value)               50 bytes of text padded
//                                                              with blanks, 4-byte value
//
// The bool arguments only choose the code. Numbers are little-endian 32-bit;
// texts go without a terminator. A payload the reports do not cover exactly
// (a report cut short or of an unknown kind) is refused.

#include <memory>

#include "netclient/SocketTask.h"
#include "recorddb/BufferReportList.h"
#include "recorddb/SmartByteRecordList.h"

class CFootReportTask : public CSocketTask {
 public:
  ~CFootReportTask() override;

  long DefaultReceiveSize() override { return 0x80000; }
  CSmartBufferReportList* GetReportList() override { return reports_.get(); }
  CSmartBufferReportList* StealReportList() override;
  CSmartByteRecordList* GetRecordList() override { return customers_.get(); }
  CSmartByteRecordList* StealRecordList() override;
  bool CreateReceivedList(unsigned char* buffer, unsigned long length) override;

  bool OwnsReportList() const { return ownsReportList_; }

  // One new customer per distinct identifier of the client-foot reports
  // (trailing blanks ignored), carrying names and identifier, with the
  // greatest insertion time text of its reports in the address field; none
  // for an empty list. The caller owns the list.
  static CSmartByteRecordList* CreateCustomerList(CSmartBufferReportList& reports);

 protected:
  explicit CFootReportTask(unsigned short code);

 private:
  std::unique_ptr<CSmartBufferReportList> reports_;
  std::unique_ptr<CSmartByteRecordList> customers_;
  bool ownsReportList_ = true;
};

class CFootReportByTimeTask : public CFootReportTask {
 public:
  explicit CFootReportByTimeTask(long time) : CFootReportTask(35), time_(time) {}
  CFootReportByTimeTask(long time, bool) : CFootReportTask(86), time_(time) {}
  unsigned char* GetSearchBuffer(unsigned long& length) override;

 private:
  long time_;
};

class CFootReportByBracketedTimeTask : public CFootReportTask {
 public:
  CFootReportByBracketedTimeTask(long from, long to) : CFootReportTask(55), from_(from), to_(to) {}
  CFootReportByBracketedTimeTask(long from, long to, bool) : CFootReportTask(89), from_(from), to_(to) {}
  unsigned char* GetSearchBuffer(unsigned long& length) override;

 private:
  long from_;
  long to_;
};

class CFootReportByFabInfoTask : public CFootReportTask {
 public:
  explicit CFootReportByFabInfoTask(long value) : CFootReportTask(22), value_(value) {}
  CFootReportByFabInfoTask(long value, bool) : CFootReportTask(96), value_(value) {}
  unsigned char* GetSearchBuffer(unsigned long& length) override;

 private:
  long value_;
};

class CFootReportByIDTask : public CFootReportTask {
 public:
  explicit CFootReportByIDTask(const CString& id) : CFootReportTask(39), id_(id) {}
  CFootReportByIDTask(const CString& id, bool) : CFootReportTask(85), id_(id) {}
  unsigned char* GetSearchBuffer(unsigned long& length) override;

 private:
  CString id_;
};

class CFootReportByNameTask : public CFootReportTask {
 public:
  CFootReportByNameTask(const CString& name, bool b) : CFootReportTask(b ? 37 : 40), name_(name) {}
  CFootReportByNameTask(const CString& name, const char*) : CFootReportTask(87), name_(name) {}
  unsigned char* GetSearchBuffer(unsigned long& length) override;

 private:
  CString name_;
};

class CFootStatusHistoryTask : public CFootReportTask {
 public:
  static constexpr unsigned long kTextBytes = 50;
  CFootStatusHistoryTask(const CString& text, long value) : CFootReportTask(83), text_(text), value_(value) {}
  unsigned char* GetSearchBuffer(unsigned long& length) override;

 private:
  CString text_;
  long value_;
};
