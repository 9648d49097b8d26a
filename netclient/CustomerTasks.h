#pragma once
// Customer searches of the data service; the reply payload is a list of
// byte records.
//
//   51 CClientByIDTask(id)             customers by identifier, server form
//   50 CClientByNameTask(name)         customers by name, server form
//   60 CClientByPhoneTask(phone)       customers by phone, server form
//   38 CCustomerByIdWithFeetTask(id)   one customer with its feet, record trees
//
// The payload sent is the text without a terminator. The server form is a
// customer image followed by one extra byte per customer; the record-tree
// form is each customer's image with its feet and their components. A reply
// whose records do not decode cleanly (cut short, unknown type) is refused.
// The result list and a copy of the reply payload stay in the task until
// taken.

#include <memory>

#include "netclient/SocketTask.h"
#include "recorddb/SmartByteRecordList.h"

class CClientByIDTask : public CSocketTask {
 public:
  static constexpr unsigned short kTaskCode = 51;

  explicit CClientByIDTask(const CString& id);
  ~CClientByIDTask() override;

  unsigned char* GetSearchBuffer(unsigned long& length) override;
  long DefaultReceiveSize() override { return 0x80000; }
  // Hands over the copy of the last reply payload; none when there is none.
  unsigned char* StealReceivedBuffer(unsigned long& length) override;
  CSmartByteRecordList* GetRecordList() override { return records_.get(); }
  CSmartByteRecordList* StealRecordList() override;
  bool CreateReceivedList(unsigned char* buffer, unsigned long length) override;

  CString GetSearchText() const { return text_; }

 protected:
  CClientByIDTask(const CString& text, unsigned short code, bool serverForm);

 private:
  CString text_;
  bool serverForm_;
  std::unique_ptr<CSmartByteRecordList> records_;
  std::unique_ptr<unsigned char[]> payload_;
  unsigned long payloadLength_ = 0;
};

class CClientByNameTask : public CClientByIDTask {
 public:
  static constexpr unsigned short kTaskCode = 50;
  explicit CClientByNameTask(const CString& name) : CClientByIDTask(name, kTaskCode, true) {}
};

class CClientByPhoneTask : public CClientByIDTask {
 public:
  static constexpr unsigned short kTaskCode = 60;
  explicit CClientByPhoneTask(const CString& phone) : CClientByIDTask(phone, kTaskCode, true) {}
};

class CCustomerByIdWithFeetTask : public CClientByIDTask {
 public:
  static constexpr unsigned short kTaskCode = 38;
  explicit CCustomerByIdWithFeetTask(const CString& id) : CClientByIDTask(id, kTaskCode, false) {}
};
