#pragma once
// The reader of legacy transfer files: a file's bytes as a record list. No
// file system here; the converter reads the bytes and reports the faults.
//
// A transfer file is one record-tree buffer: customers (10003), each
// followed by its feet (10004) with their components, the last customer's
// tree closed by one byte 13. The file name's extension, compared in upper
// case, says how the bytes lie on disk:
//   ".SFT"  scrambled with CFileBufferer keyed by the file's length
//   ".MFT"  scrambled with CFileBuffererMFT keyed by the file's length
//   other   plain (".abt")
//
// A file is good when its records decode and nothing follows the last of
// them but the byte 13 that closes a tree. The record decoder stops once
// fewer than three bytes remain, so the one or two bytes of a record cut
// short would be left over unseen: they open with a record's type code,
// whose low byte is never 13, and make the file one that ends inside a
// record. Files that end after a record, or with a 13 and at most one byte
// more, read as good files.

#include <cstdint>
#include <memory>

#include "mfc/MfcTypes.h"
#include "recorddb/SmartByteRecordList.h"
#include "workstation/scramblers/FileBufferer.h"

// The largest transfer file the converter reads: 256 MB. A foot's stored
// form is at most 1,262 + 65,535 bytes and a customer's 323, so the limit
// holds some 4,000 feet of the largest form, and about 95,000 customers
// with two feet of the size a lab writes (the sample file: four customers
// with eight feet in 11 KB). The whole file and its records are held in
// memory (docs/architecture.md, "Workstation services").
inline constexpr std::uint64_t kTransferFileLimit = std::uint64_t{256} << 20;

enum class TransferFileForm { kPlain, kSft, kMft };

enum class TransferFileFault {
  kNone,
  kUnreadable,        // fewer than 4 bytes, or records that do not decode
  kEndsInsideRecord,  // the last record is cut short
};

struct TransferFileContents {
  std::unique_ptr<CSmartByteRecordList> records;  // only with kNone
  TransferFileFault fault = TransferFileFault::kNone;
};

// The form of a file of this name (a name, not a path).
TransferFileForm TransferFileFormOf(const CString& fileName);

// Unscrambles the bytes in place (files of 4 bytes or more) and decodes
// them; size is the file's length.
TransferFileContents DecodeTransferFile(unsigned char* bytes, unsigned long size, TransferFileForm form);

// The scrambler of a form keyed for a file of that length; none for plain
// files.
std::unique_ptr<CFileBufferer> TransferFileBufferer(TransferFileForm form, unsigned long size);
