#include "workstation/services/DbConverter.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "kabrin/FileHelpers.h"
#include "kabrin/PathMap.h"
#include "kabrin/SmartByteBuffer.h"
#include "mfc/AsciiText.h"
#include "recorddb/ByteRecord.h"
#include "recorddb/ClientDatabase.h"
#include "recorddb/Customer.h"
#include "recorddb/Foot.h"
#include "recorddb/SmartByteRecordList.h"
#include "workstation/scramblers/FileBufferer.h"
#include "workstation/services/PathHelpers.h"
#include "workstation/services/WorkstationTexts.h"

namespace fs = std::filesystem;

namespace {

// Fewer bytes than the smallest scrambled file (a quarter length of 1).
constexpr unsigned kMinimumFileBytes = 4;

// The file name's extension in upper case, with its dot; empty for none.
CString UpperExtension(const CString& path) {
  const CString name = GetFileNameOfPath(path);
  const std::size_t dot = name.find_last_of('.');
  return dot == CString::npos ? CString() : mfc::MakeUpper(name.substr(dot));
}

// The bufferer that unscrambles a file of this extension; none for plain files.
std::unique_ptr<CFileBufferer> BuffererFor(const CString& upperExtension) {
  if (upperExtension == ".SFT") return std::make_unique<CFileBufferer>();
  if (upperExtension == ".MFT") return std::make_unique<CFileBuffererMFT>();
  return nullptr;
}

// The text with its first "%s" replaced by the value (no printf: a path
// may hold '%').
CString WithValue(const char* text, const char* value) {
  CString result = text;
  const std::size_t at = result.find("%s");
  if (at != CString::npos) result.replace(at, 2, value == nullptr ? "" : value);
  return result;
}

void MoveAll(CSmartByteRecordList& from, CSmartByteRecordList& to) {
  while (!from.IsEmpty()) to.AddTail(from.RemoveHead());
}

}  // namespace

CSmartByteRecordList* CDbConverter::ReadTransferFile(const char* path) {
  unsigned size = 0;
  CSmartByteBuffer buffer(ReadBuffer(path, size));
  if (buffer.IsNull() || size < kMinimumFileBytes) {
    error_ = kReadError;
    return nullptr;
  }
  if (std::unique_ptr<CFileBufferer> bufferer = BuffererFor(UpperExtension(path))) {
    bufferer->SetKeyFromLength(size);
    bufferer->Unscramble(buffer.GetBuffer());
  }
  auto records = std::make_unique<CSmartByteRecordList>(buffer.GetBuffer(), size);
  if (records->WasError()) {
    error_ = kReadError;
    return nullptr;
  }
  return records.release();
}

bool CDbConverter::AssignUniqueId(CCustomer& customer, CClientDatabase* database) {
  if (database == nullptr) return false;
  const CString id = customer.GetIDString();
  const CString unique = database->CreateUniqueID(id.c_str());
  if (unique.empty()) return false;
  if (unique != id) customer.SetIDString(unique);
  return true;
}

bool CDbConverter::InsertCustomer(CCustomer& customer, CClientDatabase* database) {
  if (database == nullptr) {
    error_ = kInsertionError;
  } else {
    InsertOne(customer, *database, Pass::kRecordByRecord);
  }
  return true;
}

CDbConverter::Outcome CDbConverter::InsertOne(CCustomer& customer, CClientDatabase& database, Pass pass) {
  if (database.InsertCustomer(customer) != 0) {
    // Nothing was written, so a transaction goes on without it.
    error_ = kInsertionError;
    return Outcome::kNotStored;
  }
  Outcome outcome = Outcome::kStored;
  CSmartByteRecordList& components = *customer.GetComponentList();
  for (POSITION pos = components.GetHeadPosition(); pos != nullptr;) {
    CByteRecord* record = components.GetNext(pos);
    if (record == nullptr || record->GetTypeId() != kFootType) continue;
    if (database.InsertFoot(*static_cast<CFoot*>(record)) != 0) {
      error_ = kInsertionError;
      if (pass == Pass::kInTransaction) return Outcome::kTransactionLost;
      outcome = Outcome::kStoredFootFailed;
    }
  }
  return outcome;
}

CDbConverter::PassResult CDbConverter::InsertAll(CSmartByteRecordList& records, CClientDatabase& database,
                                                 Pass pass) {
  PassResult result;
  for (POSITION pos = records.GetHeadPosition(); pos != nullptr;) {
    CByteRecord* record = records.GetNext(pos);
    if (record == nullptr || record->GetTypeId() != kCustomerType) continue;
    auto& customer = *static_cast<CCustomer*>(record);
    if (!AssignUniqueId(customer, &database)) {
      error_ = kInsertionError;
      result.failed = true;
      continue;
    }
    switch (InsertOne(customer, database, pass)) {
      case Outcome::kNotStored:
        result.failed = true;
        break;
      case Outcome::kStored:
        ++result.inserted;
        break;
      case Outcome::kStoredFootFailed:
        ++result.inserted;
        result.failed = true;
        break;
      case Outcome::kTransactionLost:
        result.failed = true;
        result.transactionLost = true;
        return result;
    }
  }
  return result;
}

CDbConverter::PassResult CDbConverter::InsertFile(CSmartByteRecordList& records, CClientDatabase* database) {
  if (database == nullptr) return PassResult{};
  // The identifiers as read, for a second pass after a lost transaction.
  std::vector<std::pair<CCustomer*, CString>> readIds;
  for (POSITION pos = records.GetHeadPosition(); pos != nullptr;) {
    CByteRecord* record = records.GetNext(pos);
    if (record != nullptr && record->GetTypeId() == kCustomerType) {
      readIds.emplace_back(static_cast<CCustomer*>(record), record->GetIDString());
    }
  }
  const int errorBefore = error_;
  {
    CClientDatabase::CWriteTransaction transaction(*database);
    if (transaction.Status() == 0) {
      const PassResult result = InsertAll(records, *database, Pass::kInTransaction);
      if (!result.transactionLost && transaction.Commit() == 0) return result;
    }
  }
  // The transaction could not be made or was undone: nothing of the file is
  // stored. Insert record by record, so every record that can go in does.
  error_ = errorBefore;
  for (auto& [customer, id] : readIds) customer->SetIDString(id);
  return InsertAll(records, *database, Pass::kRecordByRecord);
}

int CDbConverter::InsertCustomers(CSmartByteRecordList& records, CClientDatabase* database) {
  if (database == nullptr) return 0;
  return InsertFile(records, database).inserted;
}

void CDbConverter::GetErrorStrings(CString& message, CString& caption, const char* path) const {
  using namespace workstation;
  switch (error_) {
    case kNoError:
      message.clear();
      caption.clear();
      return;
    case kInsertionError:
      message = kTextRecordInsertionError;
      caption = kTextDatabaseError;
      return;
    case kDatabaseError:
      message = kTextDatabaseError;
      caption = kTextSystemError;
      return;
    case kRenameError:
      message = WithValue(kTextErrorRenamingFile, path);
      caption = kTextSystemError;
      return;
    case kFileNotFound:
      message = WithValue(kTextErrorOpening, path);
      caption = kTextSystemError;
      return;
    case kUtilityMissing:
      message = kTextUtilityMissing;
      caption = kTextSystemError;
      return;
    case kCopyError:
      message = fileText_.empty() ? WithValue(kTextErrorCopyingFile, path)
                                  : WithValue(kTextFileMissingOrCorrupt, fileText_.c_str());
      caption = kTextSystemError;
      return;
    case kUtilityError:
    case kUtilityFailed:
      message = kTextConversionUtilityError;
      caption = kTextConvertOldDatabase;
      return;
    default:  // -104, -103 and any other code
      message = kTextNoRecordsConverted;
      caption = kTextConvertOldDatabase;
      return;
  }
}

int CDbConverter::MoveToArchive(const char* path, CString archiveFolder) {
  std::error_code error;
  const fs::path source = path == nullptr ? fs::path() : fs::path(kabrin::MapPath(path));
  if (source.empty() || !fs::is_regular_file(source, error)) return kFileNotFound;
  if (!CreateDirectoryPath(archiveFolder)) return kArchiveFolderError;
  EnsureBackslash(archiveFolder);
  const fs::path target = kabrin::MapPath(archiveFolder + GetFileNameOfPath(path));
  if (fs::equivalent(source, target, error)) return kNoError;  // already archived
  fs::remove(target, error);
  fs::rename(source, target, error);
  if (!error) return kNoError;
  if (error != std::errc::cross_device_link) return kRenameError;
  // Another file system: copy, then remove the original; undo on failure.
  error.clear();
  if (!fs::copy_file(source, target, fs::copy_options::overwrite_existing, error) || !fs::remove(source, error)) {
    fs::remove(target, error);
    return kRenameError;
  }
  return kNoError;
}

CStringArray CDbConverter::FindTransferFiles(const CString& folder, const char* extension) {
  CStringArray names;
  std::error_code error;
  const CString wanted = mfc::MakeUpper(extension);
  for (fs::directory_iterator it(kabrin::MapPath(folder), error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    const CString name = it->path().filename().string();
    if (UpperExtension(name) == wanted) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

void CDbConverter::Dispose(const CString& path, const char* archiveFolder) {
  if (archiveFolder != nullptr && archiveFolder[0] != '\0') {
    MoveToArchive(path.c_str(), archiveFolder);
  } else {
    std::error_code error;
    fs::remove(kabrin::MapPath(path), error);
  }
}

int CDbConverter::ReadFolder(const char* folder,
                             const std::function<void(const CString& path, CSmartByteRecordList& records)>& take) {
  if (folder == nullptr || folder[0] == '\0') return 0;
  CString base = folder;
  EnsureBackslash(base);
  int read = 0;
  for (const char* extension : {".abt", ".sft", ".mft"}) {
    for (const CString& name : FindTransferFiles(base, extension)) {
      const CString path = base + name;
      std::unique_ptr<CSmartByteRecordList> file(ReadTransferFile(path.c_str()));
      if (file == nullptr) continue;
      read += file->GetCount();
      take(path, *file);
    }
  }
  return read;
}

int CDbConverter::ImportFolder(const char* folder, CSmartByteRecordList& records, const char* archiveFolder) {
  CStringArray done;
  const int read = ReadFolder(folder, [&](const CString& path, CSmartByteRecordList& file) {
    MoveAll(file, records);
    done.push_back(path);
  });
  for (const CString& path : done) Dispose(path, archiveFolder);
  return read;
}

int CDbConverter::ImportFolderInto(const char* folder, CSmartByteRecordList& out, CClientDatabase* database,
                                   const char* archiveFolder) {
  if (database == nullptr) return 0;
  return ReadFolder(folder, [&](const CString& path, CSmartByteRecordList& file) {
    const PassResult result = InsertFile(file, database);
    out.CopyCustomers(file);
    if (!result.failed) Dispose(path, archiveFolder);
  });
}
