#pragma once
// Record writes to the data service. The payload is the caller's record
// bytes as given; the task takes the array over (made with array new).
//
//   34  CAddNewRecordTask       100 CAddNewRecordTaskSF    101 CUpdateRecordTaskSF
//   64  CAddRecordOverwriteTask  33 CUpdateRecordTask       54 CUpdateCustomerTask
//   52  CAddNewFootTask: the reply's header text is the result text and its
//       payload the identifiers of the stored feet, 32-bit each.
//
// An accepted reply's payload is the result text; a refusal gives "Server
// was unable to perform task" (the foot task "no results from Server").
// Code 64 of the overwrite task is also ReplyOK, so every reply with that
// code is accepted.

#include <memory>
#include <vector>

#include "netclient/SocketTask.h"

class CAddNewRecordTask : public CSocketTask {
 public:
  CAddNewRecordTask(unsigned char* data, unsigned long length) : CAddNewRecordTask(34, data, length) {}

  unsigned char* GetSearchBuffer(unsigned long& length) override;
  long DefaultReceiveSize() override { return 4096; }
  bool CreateReceivedList(unsigned char* buffer, unsigned long length) override;

 protected:
  CAddNewRecordTask(unsigned short code, unsigned char* data, unsigned long length);

 private:
  std::unique_ptr<unsigned char[]> data_;
  unsigned long length_;
};

class CAddNewRecordTaskSF : public CAddNewRecordTask {
 public:
  CAddNewRecordTaskSF(unsigned char* data, unsigned long length) : CAddNewRecordTask(100, data, length) {}
};

class CUpdateRecordTaskSF : public CAddNewRecordTask {
 public:
  CUpdateRecordTaskSF(unsigned char* data, unsigned long length) : CAddNewRecordTask(101, data, length) {}
};

class CAddRecordOverwriteTask : public CAddNewRecordTask {
 public:
  CAddRecordOverwriteTask(unsigned char* data, unsigned long length) : CAddNewRecordTask(64, data, length) {}
};

class CUpdateRecordTask : public CAddNewRecordTask {
 public:
  CUpdateRecordTask(unsigned char* data, unsigned long length) : CAddNewRecordTask(33, data, length) {}
};

class CUpdateCustomerTask : public CAddNewRecordTask {
 public:
  CUpdateCustomerTask(unsigned char* data, unsigned long length) : CAddNewRecordTask(54, data, length) {}
};

// The identifiers a foot store answers with.
using CIdList = std::vector<long>;

class CAddNewFootTask : public CAddNewRecordTask {
 public:
  CAddNewFootTask(unsigned char* data, unsigned long length) : CAddNewRecordTask(52, data, length) {}

  bool CreateReceivedList(unsigned char* buffer, unsigned long length) override;
  // The CIdList of the last accepted reply.
  void* GetDataPtr() override { return &ids_; }
  const CIdList& GetIds() const { return ids_; }

 private:
  CIdList ids_;
};
