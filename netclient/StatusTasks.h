#pragma once
// Foot deletion, fabrication status, the status-flag set and the ping of
// the data service.
//
//   53  CDeleteFootTask(data, length)   the given bytes (array taken over)
//   80  CSetFabStatusTask(id, first, second)         58 bytes: first, the id
//       zero-filled to 50, second
//   58  CSetFabStatusTask(id, first, second, text)   108 bytes: as 80, then the
//       text zero-filled to 50 (zeros for a null text)
//   57  CRetrieveStatusFlagSetTask()    no payload; keeps the reply's bytes after
//       the header
//   240 CPingTask()                     no payload
//
// Numbers are little-endian 32-bit; texts longer than their field are cut.
// Each keeps its own result text (GetInfoString).

#include <memory>

#include "netclient/SocketTask.h"

class CDeleteFootTask : public CSocketTask {
 public:
  CDeleteFootTask(unsigned char* data, unsigned long length);

  unsigned char* GetSearchBuffer(unsigned long& length) override;
  long DefaultReceiveSize() override { return 512; }
  // Refused: "no results from Server"; accepted without payload: "Server
  // response was interrupted" and false; else the payload text.
  bool CreateReceivedList(unsigned char* buffer, unsigned long length) override;
  CString GetInfoString() override { return ownText_; }

 private:
  CString ownText_;
  std::unique_ptr<unsigned char[]> data_;
  unsigned long length_;
};

class CSetFabStatusTask : public CSocketTask {
 public:
  static constexpr unsigned long kFieldBytes = 50;

  CSetFabStatusTask(const CString& id, long first, long second);
  CSetFabStatusTask(const CString& id, long first, long second, const char* text);

  unsigned char* GetSearchBuffer(unsigned long& length) override;
  long DefaultReceiveSize() override { return 512; }
  // As CDeleteFootTask.
  bool CreateReceivedList(unsigned char* buffer, unsigned long length) override;
  CString GetInfoString() override { return ownText_; }

 private:
  CString id_;
  CString text_;
  CString ownText_;
  long first_;
  long second_;
};

class CRetrieveStatusFlagSetTask : public CSocketTask {
 public:
  CRetrieveStatusFlagSetTask() : CSocketTask(57, true) {}

  long DefaultReceiveSize() override { return 512; }
  // Lends the kept bytes (none when nothing is kept).
  unsigned char* GetReceivedBuffer(unsigned long& length) override;
  // Hands the kept bytes over (delete[] by the caller); none when nothing is kept.
  unsigned char* StealReceivedBuffer(unsigned long& length) override;
  // Refused: "no results from Server", false. A reply of the header alone:
  // false, nothing kept, text unchanged. Else the bytes after the header are
  // kept: "Server download successful", true.
  bool CreateReceivedList(unsigned char* buffer, unsigned long length) override;
  CString GetInfoString() override { return ownText_; }

 private:
  std::unique_ptr<unsigned char[]> kept_;
  unsigned long keptLength_ = 0;
  CString ownText_;
};

class CPingTask : public CSocketTask {
 public:
  static constexpr unsigned short kTaskCode = 240;

  CPingTask() : CPingTask(kTaskCode) {}

  long DefaultReceiveSize() override { return 512; }
  // Refused: "Server not responding", false; else ProcessReceiveData.
  bool CreateReceivedList(unsigned char* buffer, unsigned long length) override;
  CString GetInfoString() override { return ownText_; }
  // The payload becomes the text ("Server response was interrupted" when
  // empty); true.
  virtual bool ProcessReceiveData(unsigned long length, unsigned char* data, const char* headerText);

 protected:
  explicit CPingTask(unsigned short code) : CSocketTask(code, true) {}
  void SetOwnText(const CString& text) { ownText_ = text; }

 private:
  CString ownText_;
};
