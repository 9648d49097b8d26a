#pragma once
// The database handle every database owns: a stateless object whose members
// each make one ISAM call inside the library's lock bracket. Key numbers are
// absolute (data file number + k); positions are 32-bit, 0 for none.

#include <cstdint>

#include "isam/Isam.h"

class CDatabaseImpl {
 public:
  CDatabaseImpl();  // starts the library on first use
  ~CDatabaseImpl();
  CDatabaseImpl(const CDatabaseImpl&) = delete;
  CDatabaseImpl& operator=(const CDatabaseImpl&) = delete;

  long CountKeys(short keyNumber);
  short AfterRewrite(short dataFile);
  unsigned char* GetCurrentKeyText(short keyNumber, unsigned char* buffer, int32_t& len);
  short ReReadRecord(short dataFile, unsigned char* record);
  // 153 without reading when *len* is smaller than the current record; *len*
  // then holds the record's length.
  short ReadVariableRecord(short dataFile, unsigned char* buffer, int32_t& len);
  short DeleteRecord(short dataFile);
  short DeleteVariableRecord(short dataFile);
  long FirstKey(unsigned char* keyBuffer, short keyNumber);
  long NextKey(unsigned char* keyBuffer, short keyNumber);
  long LastKey(unsigned char* keyBuffer, short keyNumber);
  long FindKey(unsigned char* key, short keyNumber);
  long GreaterOrEqualKey(unsigned char* key, unsigned char* keyBuffer, short keyNumber);
  short FirstRecord(unsigned char* record, short fileNumber);
  short FirstVariableRecord(unsigned char* buffer, short fileNumber, int32_t& len);
  short PreviousRecord(unsigned char* record, short fileOrKeyNumber);
  short NextRecord(unsigned char* record, short fileOrKeyNumber);
  short NextVariableRecord(unsigned char* buffer, short fileOrKeyNumber, int32_t& len);
  short AddRecord(unsigned char* record, short dataFile);
  short AddVariableRecord(unsigned char* record, short dataFile, int32_t length);
  short ReadEqualRecord(unsigned char* key, unsigned char* record, short keyNumber);
  short ReadEqualVariableRecord(unsigned char* key, unsigned char* buffer, int32_t& len, short keyNumber);
  short FirstInSet(unsigned char* key, unsigned char* record, short significantLength, short keyNumber);
  short NextInSet(unsigned char* record, short keyNumber);
  short ReadLessOrEqualRecord(short keyNumber, unsigned char* key, unsigned char* record);
  short ReadGreaterOrEqualRecord(short keyNumber, unsigned char* key, unsigned char* record);
  short ReadLessOrEqualVariableRecord(short keyNumber, unsigned char* key, unsigned char* buffer, int32_t& len);
  short ReadGreaterOrEqualVariableRecord(short keyNumber, unsigned char* key, unsigned char* buffer, int32_t& len);
  // A new array holding the record (the caller frees it with array delete),
  // or null with the library's code in code.
  unsigned char* FirstInVariableSet(unsigned char* key, short significantLength, short keyNumber, short dataFile,
                                    short& code);
  unsigned char* NextInVariableSet(short dataFile, short keyNumber, short& code);
  short FirstInVariableSetToBuffer(unsigned char* key, unsigned char* buffer, short significantLength, int32_t& len,
                                   short keyNumber);
  short RewriteRecord(unsigned char* record, short dataFile);
  short RewriteVariableRecord(unsigned char* record, int32_t length, short dataFile);
  short ReadRecordAt(long position, unsigned char* record, short dataFile);

  // Groups the writes of this thread (on any files) until the matching
  // commit or abort; they become durable together per file at the commit.
  short BeginTransaction();
  short CommitTransaction();
  short AbortTransaction();
};

// Scoped transaction bracket: aborts unless Commit was called.
class CTransactionBracket {
 public:
  explicit CTransactionBracket(CDatabaseImpl& handle) : handle_(handle), code_(handle.BeginTransaction()) {}
  ~CTransactionBracket() {
    if (code_ == 0 && !ended_) handle_.AbortTransaction();
  }
  CTransactionBracket(const CTransactionBracket&) = delete;
  CTransactionBracket& operator=(const CTransactionBracket&) = delete;

  // 0 when every write of the bracket is stored; else nothing of it is.
  short Commit() {
    if (code_ != 0) return code_;
    if (ended_) return isam::kNoTransaction;
    ended_ = true;
    return handle_.CommitTransaction();
  }

 private:
  CDatabaseImpl& handle_;
  short code_;
  bool ended_ = false;
};
