#pragma once
// Import of legacy transfer files into the local client database.
//
// TransferFile.h reads a file's bytes: its form comes from the file name's
// extension alone, so a folder named "x.sft" changes nothing.
//
// A file's name is a name, never a path: of a path given, only the folder is
// mapped (kabrin::MapPath) and the name is joined to it as it stands; a name
// listed from a folder is joined to the folder the same way, whatever it
// holds. In a path of the system's form that holds a '/' (neither a drive
// nor a "\\server" path) a '\' is part of the name. A path the operator
// picked is a local path (kabrin::PathForm::kLocal): nothing of it is
// mapped, its folder is used as it stands and its name is the text after
// the last '/' ("orders\lab.sft" is one name). A name that would leave its
// folder is not touched (-110): "." or "..", and in the system's form a name
// that holds a '\'.
//
// The folders of a folder import and the archive folder are settings, read
// in the form they were stored in (kabrin::StoredLocalPath): a folder picked
// on this machine begins with '/' and stands as it is, any other is mapped.
//
// A file still arriving (kabrin/ArrivingFiles.h: its size or modification
// time changed over a wait of kabrin::kSettleWait, 300 ms, or another
// process holds it open for writing) is not read: -111, and it stays where
// it is, neither inserted nor archived nor deleted. A folder import waits
// once for all its files.
//
// A transfer file is read only when it is a regular file of at most
// kTransferFileLimit bytes (TransferFile.h), opened without waiting
// (kabrin/RegularFile.h); a FIFO, a device, a folder or a larger file is
// -103 like any file that cannot be read.
//
// Every imported customer gets an identifier not yet used in the database
// (made from its own); customers already there are never touched. One
// file's records are written in one write transaction of the database.
//
// Error codes (GetError; GetErrorStrings gives the message and caption):
//   -111  the file is still arriving: the file is left alone
//   -110  the file's name leaves its folder: the file is left alone
//   -109  the file ends inside a record (damaged): nothing of it is read
//   -108  a customer or a foot could not be inserted
//   -106  the file could not be renamed into the archive   (MoveToArchive only)
//   -105  the file to archive does not exist                (MoveToArchive only)
//   -104  the archive folder could not be made              (MoveToArchive only)
//   -103  the file could not be read or decoded, or holds fewer than 4 bytes
//   -107, -102, -101, -100, -10  no road of this system sets them; only their
//         messages exist

#include <filesystem>
#include <functional>

#include "kabrin/PathMap.h"
#include "mfc/MfcTypes.h"

class CClientDatabase;
class CCustomer;
class CSmartByteRecordList;

class CDbConverter {
 public:
  static constexpr int kNoError = 0;
  static constexpr int kStillArriving = -111;
  static constexpr int kNameLeavesFolder = -110;
  static constexpr int kEndsInsideRecord = -109;
  static constexpr int kInsertionError = -108;
  static constexpr int kDatabaseError = -107;
  static constexpr int kRenameError = -106;
  static constexpr int kFileNotFound = -105;
  static constexpr int kArchiveFolderError = -104;
  static constexpr int kReadError = -103;
  static constexpr int kUtilityMissing = -102;
  static constexpr int kCopyError = -101;
  static constexpr int kUtilityError = -100;
  static constexpr int kUtilityFailed = -10;

  CDbConverter() = default;
  virtual ~CDbConverter() = default;
  CDbConverter(const CDbConverter&) = delete;
  CDbConverter& operator=(const CDbConverter&) = delete;

  // The file's records (new; the caller owns the list), or none with -103,
  // -109, -110 or -111. The path is of the form given: the system's (mapped) or
  // a local one, as a file dialog answers it.
  CSmartByteRecordList* ReadTransferFile(const char* path, kabrin::PathForm form = kabrin::PathForm::kSystem);
  // Gives every customer of the list a new identifier and inserts it with
  // its feet; answers the number of customers inserted. Records that are
  // not customers are skipped. A customer that gets no identifier or cannot
  // be inserted, and a foot that cannot be inserted, set -108; the others
  // are still inserted.
  int InsertCustomers(CSmartByteRecordList& records, CClientDatabase* database);
  // Sets an identifier not yet in the database, made from the customer's
  // own; false when none can be made.
  bool AssignUniqueId(CCustomer& customer, CClientDatabase* database);
  // Inserts the customer, then its feet; a failure sets -108 (a customer
  // that cannot be inserted is skipped with its feet). Always true.
  bool InsertCustomer(CCustomer& customer, CClientDatabase* database);

  int GetError() const { return error_; }
  // The message and caption of the error; path fills the "%s" of -106 and
  // -105 (and of -101 when there is no file text); -109, -110 and -111 name
  // the file refused, as it was given or as folder and name. Both empty for 0.
  void GetErrorStrings(CString& message, CString& caption, const char* path) const;

  // Moves the file into the folder (made when missing), replacing a file of
  // the same name there: 0, or -105 (no such file), -104 (no folder), -106
  // (not moved), -110 (a name that leaves its folder). A file already in
  // that folder stays where it is (0). The converter's error is left as it
  // was. The path is of the form given, the archive folder a stored setting
  // (kabrin::StoredLocalPath).
  int MoveToArchive(const char* path, CString archiveFolder, kabrin::PathForm form = kabrin::PathForm::kSystem);

  // Reads every transfer file of the folder (".abt", then ".sft", then
  // ".mft"; each kind in name order, extensions in any case) and appends
  // their records. A file that cannot be read or decoded sets -103 (-109:
  // it ends inside a record), one still arriving -111; either is skipped
  // and stays where it is. Then every file read is moved into the
  // archive folder, or deleted when that is empty. Answers the number of
  // records appended.
  int ImportFolder(const char* folder, CSmartByteRecordList& records, const char* archiveFolder);
  // The same, inserting each file's records into the database (one
  // transaction per file) and appending copies of its customers (without
  // feet) to out. A file is archived or deleted only after all its records
  // were inserted; a file with an insertion failure (-108) stays where it
  // is. Answers the number of records read.
  int ImportFolderInto(const char* folder, CSmartByteRecordList& out, CClientDatabase* database,
                       const char* archiveFolder);

 protected:
  void SetError(int error) { error_ = error; }
  void SetFileText(const CString& text) { fileText_ = text; }

 private:
  enum class Pass { kRecordByRecord, kInTransaction };
  enum class Outcome { kNotStored, kStored, kStoredFootFailed, kTransactionLost };
  struct PassResult {
    int inserted = 0;
    bool failed = false;           // a customer or a foot was not inserted
    bool transactionLost = false;  // a transaction pass stopped: nothing of it stays
  };
  // Inserts the list's customers. A transaction pass stops at the first
  // failed foot: the foot's own undo has doomed the caller's transaction.
  PassResult InsertAll(CSmartByteRecordList& records, CClientDatabase& database, Pass pass);
  Outcome InsertOne(CCustomer& customer, CClientDatabase& database, Pass pass);
  // InsertCustomers with the failure flag ImportFolderInto needs.
  PassResult InsertFile(CSmartByteRecordList& records, CClientDatabase* database);
  // Reads the local file (never mapped); shownPath names it in a message.
  CSmartByteRecordList* ReadLocalFile(const std::filesystem::path& file, const CString& shownPath);
  // Sets the error and remembers the file it refuses.
  void Refuse(int error, const CString& path);
  // MoveToArchive for a local file.
  static int Archive(const std::filesystem::path& source, const CString& archiveFolder);
  // The transfer files of one extension in the local folder, in name order.
  static CStringArray FindTransferFiles(const std::filesystem::path& folder, const char* extension);
  // Reads every transfer file of the folder in import order and hands each
  // one that decodes, as the local file listed, to take; answers the records
  // read.
  int ReadFolder(const char* folder,
                 const std::function<void(const std::filesystem::path& file, CSmartByteRecordList& records)>& take);
  // Archives the local file, or deletes it when the archive folder is empty.
  static void Dispose(const std::filesystem::path& file, const char* archiveFolder);

  int error_ = kNoError;
  CString fileText_;
  CString refusedFile_;  // the file of -109, -110 and -111
};
