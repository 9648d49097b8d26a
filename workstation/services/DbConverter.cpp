#include "workstation/services/DbConverter.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "kabrin/ArrivingFiles.h"
#include "kabrin/FileHelpers.h"
#include "kabrin/PathMap.h"
#include "kabrin/SmartByteBuffer.h"
#include "mfc/AsciiText.h"
#include "recorddb/ByteRecord.h"
#include "recorddb/ClientDatabase.h"
#include "recorddb/Customer.h"
#include "recorddb/Foot.h"
#include "recorddb/SmartByteRecordList.h"
#include "workstation/services/TransferFile.h"
#include "workstation/services/WorkstationTexts.h"

namespace fs = std::filesystem;

namespace {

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

// A name the import would not keep inside its folder: "." and ".." name
// folders, and in a path of the system's form a '\' or '/' makes it a path.
// In a local path only '/' separates, so a '\' is part of the name.
bool LeavesItsFolder(const CString& name, kabrin::PathForm form) {
  if (name == "." || name == "..") return true;
  return form == kabrin::PathForm::kSystem && name.find_first_of("\\/") != CString::npos;
}

// Where the file name of a path begins. In the system's own form (a drive
// "X:", a "\\server" path, or a path without any '/') both '\' and '/' end
// a folder; in a local path, as the file dialogs answer, only '/' does and a
// '\' is part of the name.
std::size_t NameStart(const CString& path) {
  const char letter = mfc::ToLowerAscii(path.empty() ? '\0' : path[0]);
  const bool drive = path.size() >= 2 && path[1] == ':' && letter >= 'a' && letter <= 'z';
  const bool systemForm = drive || path.rfind("\\\\", 0) == 0 || path.find('/') == CString::npos;
  const std::size_t separator = systemForm ? path.find_last_of("\\/") : path.rfind('/');
  if (separator != CString::npos) return separator + 1;
  return drive ? 2 : 0;
}

// The local file a path names: its folder mapped (a path of the system's
// form) or as it stands (a local path), its file name joined as it stands,
// so that the name is never read as a path. None for a name that leaves its
// folder.
std::optional<fs::path> LocalFileOf(const CString& path, kabrin::PathForm form) {
  const std::size_t start = form == kabrin::PathForm::kSystem ? NameStart(path) : kabrin::LocalFolderOf(path).size();
  const CString name = path.substr(start);
  if (LeavesItsFolder(name, form)) return std::nullopt;
  return fs::path(kabrin::LocalPath(path.substr(0, start), form)) / name;
}

}  // namespace

CSmartByteRecordList* CDbConverter::ReadTransferFile(const char* path, kabrin::PathForm form) {
  const CString given = path == nullptr ? CString() : CString(path);
  const std::optional<fs::path> file = LocalFileOf(given, form);
  if (!file.has_value()) {
    Refuse(kNameLeavesFolder, given);
    return nullptr;
  }
  if (kabrin::StillArriving({file->string()}).front()) {
    Refuse(kStillArriving, given);
    return nullptr;
  }
  return ReadLocalFile(*file, given);
}

CSmartByteRecordList* CDbConverter::ReadLocalFile(const fs::path& file, const CString& shownPath) {
  unsigned size = 0;
  CSmartByteBuffer buffer(ReadLocalBuffer(file.string(), size, kTransferFileLimit));
  TransferFileContents contents =
      DecodeTransferFile(buffer.GetBuffer(), size, TransferFileFormOf(file.filename().string()));
  switch (contents.fault) {
    case TransferFileFault::kNone:
      break;
    case TransferFileFault::kUnreadable:
      error_ = kReadError;
      break;
    case TransferFileFault::kEndsInsideRecord:
      Refuse(kEndsInsideRecord, shownPath);
      break;
  }
  return contents.records.release();
}

void CDbConverter::Refuse(int error, const CString& path) {
  error_ = error;
  refusedFile_ = path;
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
    case kEndsInsideRecord:
      message = WithValue(kTextFileEndsInsideRecord, refusedFile_.c_str());
      caption = kTextConvertOldDatabase;
      return;
    case kNameLeavesFolder:
      message = WithValue(kTextNameLeavesFolder, refusedFile_.c_str());
      caption = kTextConvertOldDatabase;
      return;
    case kStillArriving:
      message = WithValue(kTextFileStillArriving, refusedFile_.c_str());
      caption = kTextConvertOldDatabase;
      return;
    default:  // -104, -103 and any other code
      message = kTextNoRecordsConverted;
      caption = kTextConvertOldDatabase;
      return;
  }
}

int CDbConverter::MoveToArchive(const char* path, CString archiveFolder, kabrin::PathForm form) {
  const std::optional<fs::path> source = LocalFileOf(path == nullptr ? CString() : CString(path), form);
  if (!source.has_value()) return kNameLeavesFolder;
  return Archive(*source, archiveFolder);
}

int CDbConverter::Archive(const fs::path& source, const CString& archiveFolder) {
  std::error_code error;
  if (source.empty() || !fs::is_regular_file(source, error)) return kFileNotFound;
  // The setting in the form it was stored in: a folder picked here stands as
  // it is, the system's form is mapped.
  const fs::path folder = kabrin::StoredLocalPath(archiveFolder);
  if (folder.empty()) return kArchiveFolderError;
  fs::create_directories(folder, error);
  if (!fs::is_directory(folder, error)) return kArchiveFolderError;
  const fs::path target = folder / source.filename();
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

CStringArray CDbConverter::FindTransferFiles(const fs::path& folder, const char* extension) {
  CStringArray names;
  std::error_code error;
  const CString wanted = mfc::MakeUpper(extension);
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    const CString name = it->path().filename().string();
    const std::size_t dot = name.find_last_of('.');
    if (dot != CString::npos && mfc::MakeUpper(name.substr(dot)) == wanted) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

void CDbConverter::Dispose(const fs::path& file, const char* archiveFolder) {
  if (archiveFolder != nullptr && archiveFolder[0] != '\0') {
    Archive(file, archiveFolder);
  } else {
    std::error_code error;
    fs::remove(file, error);
  }
}

int CDbConverter::ReadFolder(const char* folder,
                             const std::function<void(const fs::path& file, CSmartByteRecordList& records)>& take) {
  if (folder == nullptr || folder[0] == '\0') return 0;
  CString base = folder;
  EnsureBackslash(base);
  // The setting in the form it was stored in (a folder picked here stands as
  // it is). Listed names are names: joined to the folder as they stand.
  const fs::path local = kabrin::StoredLocalPath(base);
  std::vector<CString> names;
  std::vector<std::string> files;
  for (const char* extension : {".abt", ".sft", ".mft"}) {
    for (const CString& name : FindTransferFiles(local, extension)) {
      names.push_back(name);
      files.push_back((local / name).string());
    }
  }
  // One wait for the whole folder.
  const std::vector<bool> arriving = kabrin::StillArriving(files);
  int read = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (arriving[i]) {
      Refuse(kStillArriving, base + names[i]);
      continue;
    }
    std::unique_ptr<CSmartByteRecordList> records(ReadLocalFile(files[i], base + names[i]));
    if (records == nullptr) continue;
    read += records->GetCount();
    take(files[i], *records);
  }
  return read;
}

int CDbConverter::ImportFolder(const char* folder, CSmartByteRecordList& records, const char* archiveFolder) {
  std::vector<fs::path> done;
  const int read = ReadFolder(folder, [&](const fs::path& file, CSmartByteRecordList& decoded) {
    MoveAll(decoded, records);
    done.push_back(file);
  });
  for (const fs::path& file : done) Dispose(file, archiveFolder);
  return read;
}

int CDbConverter::ImportFolderInto(const char* folder, CSmartByteRecordList& out, CClientDatabase* database,
                                   const char* archiveFolder) {
  if (database == nullptr) return 0;
  return ReadFolder(folder, [&](const fs::path& file, CSmartByteRecordList& records) {
    const PassResult result = InsertFile(records, database);
    out.CopyCustomers(records);
    if (!result.failed) Dispose(file, archiveFolder);
  });
}
