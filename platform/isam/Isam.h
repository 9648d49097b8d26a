#pragma once
// Our ISAM library: keyed record files kept in SQLite.
//
// A file pair is a data file (an SQLite database holding the records, every
// index of the pair and the stored layout) and an index file beside it that
// marks the pair; permanent indexes added later have a marker file of their
// own. Files are opened by description or by name and are then known by a
// 16-bit data file number; index k of that file is number + k.
//
// Every call returns the documented result and leaves its error in the state
// block of the calling thread (byte 120: last file-level call, byte 116: last
// low-level call). Every write is one atomic, durable transaction unless the
// caller groups several in a transaction bracket. Calls are serialised by one
// process-wide recursive lock, which LockControl lets a caller hold over
// several calls; while it is held, the reads of each file run in one
// snapshot and walks step on from where they stopped.

#include <cstdint>

namespace isam {

using FileNumber = int16_t;
using Code = int16_t;
using Position = int32_t;
using Length = int32_t;

// Result codes the callers test.
inline constexpr Code kOk = 0;
inline constexpr Code kDuplicateKey = 2;
inline constexpr Code kFileNotFound = 12;
inline constexpr Code kNoRecord = 101;
inline constexpr Code kBufferTooSmall = 153;

// Our own failure codes.
inline constexpr Code kBadNumber = 401;        // file or key number not open
inline constexpr Code kNoCurrentRecord = 402;  // nothing read yet, or no such position
inline constexpr Code kBadArgument = 403;      // null pointer, bad description or length
inline constexpr Code kFileExists = 404;       // create refused: the data file holds data
inline constexpr Code kFileLocked = 405;       // another handle holds the pair exclusively, or exclusive refused
inline constexpr Code kStorageError = 406;     // the file system or SQLite failed
inline constexpr Code kNotOurFile = 407;       // the data file is not in our format
inline constexpr Code kWrongRecordKind = 408;  // fixed-length call on a variable file or the reverse
inline constexpr Code kRecordTooShort = 409;   // a variable record shorter than its fixed part
inline constexpr Code kNoSchema = 410;         // a field segment but no stored field schema
inline constexpr Code kNoFileNumbers = 411;    // every file number is in use
inline constexpr Code kNotStarted = 412;       // the library was not started
inline constexpr Code kNoTransaction = 413;    // commit or abort outside a bracket
inline constexpr Code kNameTooLong = 414;      // path longer than the library takes
inline constexpr Code kFileFull = 415;         // record positions exhausted (32 bits)
inline constexpr Code kTransactionAborted = 416;  // an inner bracket was aborted: everything is undone

// Open modes (data file mode bits).
inline constexpr short kModeShared = 1;       // else exclusive
inline constexpr short kModeVariable = 4;     // variable-length records
inline constexpr short kModePermanent = 128;  // kept for the callers' values; no effect

// Segment modes.
inline constexpr short kSegRaw = 0;           // bytes at an offset
inline constexpr short kSegSignedInt = 8;     // little-endian signed integer at an offset, numeric order
inline constexpr short kSegField = 12;        // schema field as stored
inline constexpr short kSegFieldUpper = 13;   // schema field, upper-cased
inline constexpr short kSegText = 14;         // field text to the first zero, padded with blanks
inline constexpr short kSegTextUpper = 15;    // the same, upper-cased

// Field types of the schema.
inline constexpr uint16_t kTypeInt16 = 33;
inline constexpr uint16_t kTypeInt32 = 51;
inline constexpr uint16_t kTypeArray = 128;
inline constexpr uint16_t kTypeFixedText = 144;
inline constexpr uint16_t kTypeFixedValue = 4;  // 32-bit value

// Schema forms of GetSchema.
inline constexpr short kSchemaNames = 2;
inline constexpr short kSchemaMap = 3;

// One key segment: offset is a byte offset (modes 0, 8) or a field number.
struct iseg {
  short offset;
  short length;
  short mode;
};

// One index. A duplicates index appends the record's position (4 bytes,
// big-endian) to each key; keyLength counts them. With nullKeyFlag set, a
// key made only of emptyChar is not kept.
struct iidx {
  short keyLength;
  short keyType;
  short duplicates;
  short nullKeyFlag;
  short emptyChar;
  short numSegments;
  iseg* segments;
  const char* alternateFileName;  // permanent indexes: the index file's full name
};

// A file pair. name is the path without extension; resultFileNumber is set on open.
struct ifil {
  const char* name;
  FileNumber dataFileNumber;
  uint16_t recordLength;
  uint16_t dataExtent;
  short dataFileMode;
  short numIndexes;
  uint16_t indexExtent;
  short indexFileMode;
  iidx* indexes;
  const char* firstField;
  const char* lastField;
  FileNumber resultFileNumber;
};

// One field of a stored schema; numbers have length 0 (their type fixes it).
struct DATOBJ {
  const char* name;
  void* address;
  uint16_t type;
  uint32_t length;
};

// Session.
Code Start(short files, short buffers, short nodeSectors, short dataBuffers, short reserved1 = 0,
           short reserved2 = 0, short reserved3 = 0, short reserved4 = 0);
void Stop();
// 2 takes the process-wide lock, 0 gives it back. Until the outermost
// release, every file read keeps its read snapshot (a write to the file
// starts a new one): a listing reads one state of the file from its first
// record to its last, and each next step reads on from the open statement.
void LockControl(short mode);
// How long a call waits for a lock that another connection (another process,
// or a copy hold) keeps on a data file before it answers 405: 10 seconds
// unless set. Applies to the files open now and to those opened later.
void SetLockWait(int milliseconds);
void* CurrentInstance();
const unsigned char* StateBlock(void* instance);
inline constexpr int kFileErrorOffset = 120;
inline constexpr int kLowLevelErrorOffset = 116;
// The two errors of the calling thread's block (convenience for tests and tools).
short LastFileError();
short LastLowLevelError();

// Transaction bracket: every write between Begin and Commit becomes durable at
// Commit, or is undone by Abort. Brackets nest; the outermost decides. The
// bracket holds the process-wide lock on the calling thread. A bracket that
// writes to several files commits them as one: after a crash at any moment
// each file holds the bracket's part exactly when every other file does, and
// no reader of another process sees one part without the others. A
// permanent index cannot be added inside it to any but the first file it
// wrote (405).
Code BeginTransaction();
Code CommitTransaction();
Code AbortTransaction();

// Files.
Code CreateFiles(ifil* description, const char* dataExt, const char* indexExt, unsigned short permissionMask,
                 short reserved1, short reserved2);
Code OpenFiles(ifil* description, const char* dataExt, const char* indexExt, short reserved);
Code CloseFiles(ifil* description);
// requested is -1: the library chooses the number (any other value is treated so).
FileNumber OpenFileByName(FileNumber requested, const char* fullName, short mode);
Code CloseFile(FileNumber dataFile);
Code RebuildFiles(ifil* description, const char* dataExt, const char* indexExt, unsigned short permissionMask,
                  short reserved1, short reserved2);
Code AddPermanentIndex(ifil* description);
void AfterPermanentIndex(short value);
Code StoreSchema(FileNumber dataFile, const DATOBJ* fields, unsigned short count);
Length GetSchema(FileNumber dataFile, Length bufferLength, void* buffer, short form);
Length GetFileDescription(FileNumber dataFile, Length bufferLength, void* buffer);
inline constexpr int kDescriptionIndexCountOffset = 12;
Length GetIndexProperty(FileNumber keyNumber, short property);  // property 1: key length
int32_t CountRecords(FileNumber dataFile);
int32_t CountKeys(FileNumber keyNumber);

// While a hold lives, no process commits to the data file: a plain copy of
// the pair taken meanwhile is complete and consistent, also when the pair is
// open and written elsewhere. A bracket a crash left unsettled is settled
// and the write-ahead log folded into the data file first. Result() is kOk,
// or why no hold could be taken (the copy may still go ahead: then nothing
// is guarded).
class CopyHold {
 public:
  explicit CopyHold(const char* dataFileName);
  ~CopyHold();
  CopyHold(const CopyHold&) = delete;
  CopyHold& operator=(const CopyHold&) = delete;
  Code Result() const { return result_; }

 private:
  void* connection_ = nullptr;
  int fd_ = -1;
  Code result_ = kOk;
};

// Whether a handle of this or another process has the data file open.
bool FileInUse(const char* dataFileName);

// Writes. The current record is the one the last read or add positioned on.
Code AddRecord(FileNumber dataFile, const void* record);
Code AddVariableRecord(FileNumber dataFile, const void* record, Length length);
Code DeleteRecord(FileNumber dataFile);
Code DeleteVariableRecord(FileNumber dataFile);
Code RewriteRecord(FileNumber dataFile, const void* record);
Code RewriteVariableRecord(FileNumber dataFile, const void* record, Length length);
Code AfterRewrite(FileNumber dataFile, short mode);

// Key-only reads: they fill the key buffer (key length bytes) and answer the
// record's position, 0 for none; they move neither the current record nor a
// record walk.
Position FindKey(FileNumber keyNumber, const void* target);
Position FirstKey(FileNumber keyNumber, void* keyBuffer);
Position LastKey(FileNumber keyNumber, void* keyBuffer);
Position NextKey(FileNumber keyNumber, void* keyBuffer);
Position GreaterOrEqualKey(FileNumber keyNumber, const void* target, void* keyBuffer);
void* CurrentKeyText(FileNumber keyNumber, void* buffer, Length* length);

// Record reads. Fixed reads copy the record length (the fixed part of a
// variable file). Variable reads take the buffer size in *length, copy at most
// that much, set *length to the record's full length and answer 0; only
// ReadCurrentVariable refuses a short buffer with 153.
Code ReadEqual(FileNumber keyNumber, const void* target, void* record);
Code ReadEqualVariable(FileNumber keyNumber, const void* target, void* buffer, Length* length);
Code ReadGreaterOrEqual(FileNumber keyNumber, const void* target, void* record);
Code ReadGreaterOrEqualVariable(FileNumber keyNumber, const void* target, void* buffer, Length* length);
Code ReadLessOrEqual(FileNumber keyNumber, const void* target, void* record);
Code ReadLessOrEqualVariable(FileNumber keyNumber, const void* target, void* buffer, Length* length);
Code FirstRecord(FileNumber fileOrKey, void* record);
Code FirstVariableRecord(FileNumber fileOrKey, void* buffer, Length* length);
Code NextRecord(FileNumber fileOrKey, void* record);
Code NextVariableRecord(FileNumber fileOrKey, void* buffer, Length* length);
Code PreviousRecord(FileNumber fileOrKey, void* record);
Code FirstInSet(FileNumber keyNumber, const void* target, void* record, short significantLength);
Code FirstInVariableSet(FileNumber keyNumber, const void* target, void* buffer, short significantLength,
                        Length* length);
Code NextInSet(FileNumber keyNumber, void* record);
Code NextInVariableSet(FileNumber keyNumber, void* buffer, Length* length);
Code ReadRecordAt(FileNumber dataFile, Position position, void* record);
Length CurrentVariableLength(FileNumber dataFile);
Code ReadCurrentVariable(FileNumber dataFile, void* buffer, Length bufferLength);
Code ReReadRecord(FileNumber dataFile, void* record);

}  // namespace isam
