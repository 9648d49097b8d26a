/*
 * Forwards record and key calls to the isam library, holding a CIsamLockBracket during each
 * member's work except in the three transaction calls. The object keeps no data of its own: the
 * current record and the set being walked live in the library, so a rewrite, a delete, a re-read
 * or a next-in-set call depends on the call made before it. Library codes pass through, but a
 * variable record longer than the caller's buffer can turn a 0 into 153. The two set reads that
 * allocate share ReadSetRecord, which reads again at full length when 2048 bytes were too few.
 */
#include "recorddb/DatabaseImpl.h"

#include <memory>

#include "isam/Isam.h"
#include "recorddb/IsamLockBracket.h"
#include "recorddb/Setup.h"

namespace {

// Size of the first try in the allocating set reads. A record of exactly 2048 bytes fits; one of
// 2049 costs a second read and a second array.
constexpr int32_t kSetReadSize = 2048;

// A variable read that reports a longer record than the buffer took: 153.
short LengthTested(short code, int32_t noted, int32_t len) { return (code == 0 && len > noted) ? 153 : code; }

}  // namespace

// The outcome of Init is not reported from here; a caller that needs it reads CSetup::Error.
CDatabaseImpl::CDatabaseImpl() { CSetup::Init(); }

CDatabaseImpl::~CDatabaseImpl() = default;

// A key number the library refuses also counts as 0, so an empty index and a bad number are told
// apart only by the library's error state.
long CDatabaseImpl::CountKeys(short keyNumber) {
  CIsamLockBracket lock;
  return isam::CountKeys(keyNumber);
}

short CDatabaseImpl::AfterRewrite(short dataFile) {
  CIsamLockBracket lock;
  return isam::AfterRewrite(dataFile, 2);
}

// len goes to the library by address, so it can come back changed.
unsigned char* CDatabaseImpl::GetCurrentKeyText(short keyNumber, unsigned char* buffer, int32_t& len) {
  CIsamLockBracket lock;
  return static_cast<unsigned char*>(isam::CurrentKeyText(keyNumber, buffer, &len));
}

short CDatabaseImpl::ReReadRecord(short dataFile, unsigned char* record) {
  CIsamLockBracket lock;
  return isam::ReReadRecord(dataFile, record);
}

// On entry len is the room in buffer, on return the record's length, also when the read itself
// fails. With len 300 and a current record of 500 bytes the result is 153, len becomes 500 and
// buffer stays untouched; the same call repeated with that len then reads the record.
short CDatabaseImpl::ReadVariableRecord(short dataFile, unsigned char* buffer, int32_t& len) {
  CIsamLockBracket lock;
  const int32_t length = isam::CurrentVariableLength(dataFile);
  if (len < length) {
    len = length;
    return 153;
  }
  // Passes the caller's room, not the record's length; len is overwritten only afterwards.
  const short code = isam::ReadCurrentVariable(dataFile, buffer, len);
  len = length;
  return code;
}

// No key or position is passed: the record meant is the one the library holds as current for the
// data file, so the read that selects it has to come first.
short CDatabaseImpl::DeleteRecord(short dataFile) {
  CIsamLockBracket lock;
  return isam::DeleteRecord(dataFile);
}

short CDatabaseImpl::DeleteVariableRecord(short dataFile) {
  CIsamLockBracket lock;
  return isam::DeleteVariableRecord(dataFile);
}

long CDatabaseImpl::FirstKey(unsigned char* keyBuffer, short keyNumber) {
  CIsamLockBracket lock;
  return isam::FirstKey(keyNumber, keyBuffer);
}

long CDatabaseImpl::NextKey(unsigned char* keyBuffer, short keyNumber) {
  CIsamLockBracket lock;
  return isam::NextKey(keyNumber, keyBuffer);
}

long CDatabaseImpl::LastKey(unsigned char* keyBuffer, short keyNumber) {
  CIsamLockBracket lock;
  return isam::LastKey(keyNumber, keyBuffer);
}

// Returns the position of the key, 0 when there is none; unlike GreaterOrEqualKey it has no buffer
// for handing back a key found.
long CDatabaseImpl::FindKey(unsigned char* key, short keyNumber) {
  CIsamLockBracket lock;
  return isam::FindKey(keyNumber, key);
}

long CDatabaseImpl::GreaterOrEqualKey(unsigned char* key, unsigned char* keyBuffer, short keyNumber) {
  CIsamLockBracket lock;
  return isam::GreaterOrEqualKey(keyNumber, key, keyBuffer);
}

short CDatabaseImpl::FirstRecord(unsigned char* record, short fileNumber) {
  CIsamLockBracket lock;
  return isam::FirstRecord(fileNumber, record);
}

// Code and length come straight from the library; LengthTested is not applied here, nor in
// NextVariableRecord.
short CDatabaseImpl::FirstVariableRecord(unsigned char* buffer, short fileNumber, int32_t& len) {
  CIsamLockBracket lock;
  return isam::FirstVariableRecord(fileNumber, buffer, &len);
}

short CDatabaseImpl::PreviousRecord(unsigned char* record, short fileOrKeyNumber) {
  CIsamLockBracket lock;
  return isam::PreviousRecord(fileOrKeyNumber, record);
}

short CDatabaseImpl::NextRecord(unsigned char* record, short fileOrKeyNumber) {
  CIsamLockBracket lock;
  return isam::NextRecord(fileOrKeyNumber, record);
}

short CDatabaseImpl::NextVariableRecord(unsigned char* buffer, short fileOrKeyNumber, int32_t& len) {
  CIsamLockBracket lock;
  return isam::NextVariableRecord(fileOrKeyNumber, buffer, &len);
}

short CDatabaseImpl::AddRecord(unsigned char* record, short dataFile) {
  CIsamLockBracket lock;
  return isam::AddRecord(dataFile, record);
}

// Takes the data file before the length, while RewriteVariableRecord takes the length first. Both
// are integers, so swapped arguments still compile.
short CDatabaseImpl::AddVariableRecord(unsigned char* record, short dataFile, int32_t length) {
  CIsamLockBracket lock;
  return isam::AddVariableRecord(dataFile, record, length);
}

short CDatabaseImpl::ReadEqualRecord(unsigned char* key, unsigned char* record, short keyNumber) {
  CIsamLockBracket lock;
  return isam::ReadEqual(keyNumber, key, record);
}

short CDatabaseImpl::ReadEqualVariableRecord(unsigned char* key, unsigned char* buffer, int32_t& len, short keyNumber) {
  CIsamLockBracket lock;
  // The room has to be saved before the call, which overwrites len with the record's length. Room
  // 499 and a record of 500 give 153 with len 500; room 500 gives 0. A non-zero library code is
  // kept and never replaced by 153.
  const int32_t noted = len;
  const short code = isam::ReadEqualVariable(keyNumber, key, buffer, &len);
  return LengthTested(code, noted, len);
}

// Only the first significantLength bytes of key have to match, so 4 with the key "name" selects
// each record whose key starts with those four letters.
short CDatabaseImpl::FirstInSet(unsigned char* key, unsigned char* record, short significantLength, short keyNumber) {
  CIsamLockBracket lock;
  return isam::FirstInSet(keyNumber, key, record, significantLength);
}

// Takes neither key nor length: it goes on with the set that FirstInSet opened on the same key
// number.
short CDatabaseImpl::NextInSet(unsigned char* record, short keyNumber) {
  CIsamLockBracket lock;
  return isam::NextInSet(keyNumber, record);
}

short CDatabaseImpl::ReadLessOrEqualRecord(short keyNumber, unsigned char* key, unsigned char* record) {
  CIsamLockBracket lock;
  return isam::ReadLessOrEqual(keyNumber, key, record);
}

short CDatabaseImpl::ReadGreaterOrEqualRecord(short keyNumber, unsigned char* key, unsigned char* record) {
  CIsamLockBracket lock;
  return isam::ReadGreaterOrEqual(keyNumber, key, record);
}

short CDatabaseImpl::ReadLessOrEqualVariableRecord(short keyNumber, unsigned char* key, unsigned char* buffer,
                                                   int32_t& len) {
  CIsamLockBracket lock;
  const int32_t noted = len;
  const short code = isam::ReadLessOrEqualVariable(keyNumber, key, buffer, &len);
  return LengthTested(code, noted, len);
}

short CDatabaseImpl::ReadGreaterOrEqualVariableRecord(short keyNumber, unsigned char* key, unsigned char* buffer,
                                                      int32_t& len) {
  CIsamLockBracket lock;
  const int32_t noted = len;
  const short code = isam::ReadGreaterOrEqualVariable(keyNumber, key, buffer, &len);
  return LengthTested(code, noted, len);
}

namespace {

// Steps 2 to 4 of the set reads: a 2048-byte first try, a second read at the
// full length only for a longer record.
unsigned char* ReadSetRecord(short code, std::unique_ptr<unsigned char[]> buffer, int32_t len, short dataFile,
                             short& result) {
  // A failed first read skips the second one, and its code reaches the caller unchanged.
  result = code;
  if (code == 0 && len > kSetReadSize) {
    // The assignment frees the 2048-byte array, and the reread fills one of exactly len bytes. It
    // reads the current record, so the caller's lock bracket must still be open from the set read
    // that selected it.
    buffer = std::make_unique<unsigned char[]>(static_cast<size_t>(len));
    result = isam::ReadCurrentVariable(dataFile, buffer.get(), len);
  }
  // On success the caller owns the array. A shorter record still comes in a 2048-byte array, and
  // its length is not handed back. On failure the unique_ptr frees the array.
  return result == 0 ? buffer.release() : nullptr;
}

}  // namespace

unsigned char* CDatabaseImpl::FirstInVariableSet(unsigned char* key, short significantLength, short keyNumber,
                                                 short dataFile, short& code) {
  CIsamLockBracket lock;
  auto buffer = std::make_unique<unsigned char[]>(kSetReadSize);
  int32_t len = kSetReadSize;
  const short first = isam::FirstInVariableSet(keyNumber, key, buffer.get(), significantLength, &len);
  return ReadSetRecord(first, std::move(buffer), len, dataFile, code);
}

// The data file comes before the key number, the reverse of FirstInVariableSet; both are short, so
// a swap compiles. The data file serves only the reread of a long record.
unsigned char* CDatabaseImpl::NextInVariableSet(short dataFile, short keyNumber, short& code) {
  CIsamLockBracket lock;
  auto buffer = std::make_unique<unsigned char[]>(kSetReadSize);
  int32_t len = kSetReadSize;
  const short next = isam::NextInVariableSet(keyNumber, buffer.get(), &len);
  return ReadSetRecord(next, std::move(buffer), len, dataFile, code);
}

// Reads into the caller's buffer and never allocates: a record that is too long ends in 153 with
// its length in len, instead of a second read.
short CDatabaseImpl::FirstInVariableSetToBuffer(unsigned char* key, unsigned char* buffer, short significantLength,
                                                int32_t& len, short keyNumber) {
  CIsamLockBracket lock;
  const int32_t noted = len;
  const short code = isam::FirstInVariableSet(keyNumber, key, buffer, significantLength, &len);
  return LengthTested(code, noted, len);
}

// Like the deletes, names no key: the data file's current record is the one replaced.
short CDatabaseImpl::RewriteRecord(unsigned char* record, short dataFile) {
  CIsamLockBracket lock;
  return isam::RewriteRecord(dataFile, record);
}

short CDatabaseImpl::RewriteVariableRecord(unsigned char* record, int32_t length, short dataFile) {
  CIsamLockBracket lock;
  return isam::RewriteVariableRecord(dataFile, record, length);
}

short CDatabaseImpl::ReadRecordAt(long position, unsigned char* record, short dataFile) {
  CIsamLockBracket lock;
  return isam::ReadRecordAt(dataFile, static_cast<isam::Position>(position), record);
}

// These three take no lock bracket of their own. CTransactionBracket pairs them, calling abort
// when its scope ends without a commit.
short CDatabaseImpl::BeginTransaction() { return isam::BeginTransaction(); }
short CDatabaseImpl::CommitTransaction() { return isam::CommitTransaction(); }
short CDatabaseImpl::AbortTransaction() { return isam::AbortTransaction(); }
