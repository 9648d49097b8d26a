/*
 * Joins folder and base name into one path, fills a library file description from it, and opens
 * the data file with its indexes, creating the pair when the library reports it missing. One way
 * of opening goes through the description alone; the other goes by the data file's name and stores
 * the field schema in a new pair. Both leave the data file's number in m_fileNumber, which the
 * later queries and the close depend on. Two free functions work on closed or running pairs by
 * name: one copies them under a lock, the other exchanges data and index names by renaming.
 */
#include "recorddb/BaseRecordFile.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "kabrin/FileHelpers.h"
#include "kabrin/PathMap.h"
#include "mfc/ByteOrder.h"
#include "mfc/StringFormat.h"
#include "recorddb/IsamErrors.h"
#include "recorddb/IsamLockBracket.h"
#include "recorddb/Setup.h"

namespace {

constexpr unsigned short kPermissionMask = 2270;
constexpr size_t kMaxExtension = 256;
constexpr size_t kKeyBufferSize = 512;

// The target must hold kMaxExtension + 1 bytes. At most 256 are copied over a zeroed buffer, so
// the last byte stays zero: an extension of 300 characters is cut to 256. Null gives an empty
// extension.
void CopyExtension(char* target, const char* ext) {
  std::memset(target, 0, kMaxExtension + 1);
  if (ext != nullptr) std::strncpy(target, ext, kMaxExtension);
}

// Names of schema form 2: entries of a length byte, the name and a zero byte.
std::vector<std::string> SchemaNames(const unsigned char* bytes, size_t size) {
  std::vector<std::string> names;
  size_t at = 0;
  // The bytes 4, "Code", 0 give n = 4, the name from bytes 1 to 4, and the next entry at 0 + 4 + 2
  // = 6. An entry whose name would run past the end stops the walk, and the names read so far are
  // kept.
  while (at < size) {
    const size_t n = bytes[at];
    if (at + 1 + n > size) break;
    names.emplace_back(reinterpret_cast<const char*>(bytes + at + 1), n);
    at += n + 2;
  }
  return names;
}

}  // namespace

const char* const CBaseRecordFile::STANDARD_DATA_EXTENSION = ".dtd";
const char* const CBaseRecordFile::STANDARD_INDEX_EXTENSION = ".ixd";

CBaseRecordFileImpl::CBaseRecordFileImpl() { CSetup::Init(); }

// The two parts are joined without adding a separator, so the folder must end in one. Null counts
// as empty.
CBaseRecordFileImpl::CBaseRecordFileImpl(const char* folder, const char* baseName, short openMode)
    : m_path(std::string(folder == nullptr ? "" : folder) + (baseName == nullptr ? "" : baseName)),
      m_openMode(openMode) {
  CSetup::Init();
}

CBaseRecordFileImpl::~CBaseRecordFileImpl() = default;

// Sets up m_description for an opening. Its name points into this object's m_name and its indexes
// at the caller's array, so that array must live until the opening is done. A path longer than 199
// characters is cut in m_name; the callers compare m_path with the buffer before they go to the
// library.
void CBaseRecordFileImpl::Describe(iidx* indexes, short numIndexes, short recordLength, unsigned short dataExtent,
                                   unsigned short indexExtent, const char* dataExt, const char* indexExt,
                                   bool variable) {
  m_numIndexes = numIndexes;
  m_variable = variable;
  CopyExtension(m_dataExt, dataExt);
  CopyExtension(m_indexExt, indexExt);
  std::memset(m_name, 0, sizeof m_name);
  std::strncpy(m_name, m_path.c_str(), sizeof m_name - 1);
  m_description = ifil{};
  m_description.name = m_name;
  m_description.dataFileNumber = -1;
  m_description.recordLength = static_cast<uint16_t>(recordLength);
  m_description.dataExtent = dataExtent;
  m_description.dataFileMode = variable ? 133 : 129;
  m_description.numIndexes = numIndexes;
  m_description.indexExtent = indexExtent;
  m_description.indexFileMode = 1;
  m_description.indexes = numIndexes > 0 ? indexes : nullptr;
  // Both openers take a negative number as not open, so this must not start at 0, which would pass
  // for an open file.
  m_description.resultFileNumber = -1;
}

short CBaseRecordFileImpl::CreateFileA(iidx* const indexes, short numIndexes, short recordLength,
                                       unsigned short dataExtent, unsigned short indexExtent, const char* dataExt,
                                       const char* indexExt, bool variable) {
  Describe(indexes, numIndexes, recordLength, dataExtent, indexExtent, dataExt, indexExt, variable);
  // The closing zero needs a byte too: of the 200 bytes, 199 can be path. Without this check the
  // library would be given the cut name and might open another file.
  if (m_path.size() >= sizeof m_name) return m_openCode = isam::kNameTooLong;
  const short code = OpenIFIL(&m_description, m_name, m_dataExt, m_indexExt, m_openMode);
  m_description.indexes = nullptr;  // the caller's array is not kept
  return m_openCode = code;
}

short CBaseRecordFileImpl::CreateFileA(iidx* const indexes, short numIndexes, DATOBJ* const fields, short numFields,
                                       short recordLength, unsigned short dataExtent, unsigned short indexExtent,
                                       const char* dataExt, const char* indexExt, bool variable) {
  Describe(indexes, numIndexes, recordLength, dataExtent, indexExtent, dataExt, indexExt, variable);
  if (m_path.size() >= sizeof m_name) return m_openCode = isam::kNameTooLong;
  const short code = OpenIFIL(&m_description, fields, m_name, m_dataExt, m_indexExt, m_openMode,
                              static_cast<unsigned short>(numFields));
  m_description.indexes = nullptr;
  return m_openCode = code;
}

// Opens through the description, creating the pair only when the library says the file was not
// found; any other failure goes back as it is, so an existing file that will not open is not
// replaced. The path and mode arguments are not used, and m_wasNew is not set here.
short CBaseRecordFileImpl::OpenIFIL(ifil* description, char*, char* dataExt, char* indexExt, short) {
  short code = isam::OpenFiles(description, dataExt, indexExt, 0);
  if (code != 0) {
    if (IsamFileError() != isam::kFileNotFound) return code;
    code = isam::CreateFiles(description, dataExt, indexExt, kPermissionMask, 0, 0);
    if (code == 0) {
      // The new files are closed and opened again by the same call that serves existing ones.
      // Whether that worked is read from the file number below, not from the code.
      code = isam::CloseFiles(description);
      if (code == 0) isam::OpenFiles(description, dataExt, indexExt, 0);
    }
    if (description->resultFileNumber < 0) return IsamFileError();
  }
  description->dataFileNumber = description->resultFileNumber;
  m_fileNumber = description->resultFileNumber;
  return m_fileNumber >= 0 ? 0 : code;
}

// Opens the data file by its full name and, when it is missing, creates the pair from the
// description, stores the schema, closes it and opens it again in the wanted mode. The file number
// ends up in the description and in m_fileNumber, or -1 in the latter on failure.
short CBaseRecordFileImpl::OpenIFIL(ifil* description, DATOBJ* fields, char* path, char* dataExt, char* indexExt,
                                   short mode, unsigned short numFields) {
  char fullName[255] = {};
  const std::string name = std::string(path) + dataExt;
  // Path and extension share 255 bytes with the closing zero: a path of 199 characters leaves room
  // for an extension of 55.
  if (name.size() >= sizeof fullName) return isam::kNameTooLong;
  std::memcpy(fullName, name.data(), name.size());
  short number = isam::OpenFileByName(-1, fullName, mode);
  short result = 0;
  if (number < 0) {
    if (IsamFileError() != isam::kFileNotFound) return IsamFileError();
    // Set before the creation is tried, so it also stands when the creation then fails.
    m_wasNew = 1;
    result = isam::CreateFiles(description, dataExt, indexExt, kPermissionMask, 0, 0);
    // The schema goes in while the pair is still open from its creation. Each step runs only if
    // the one before answered 0, so a pair without its schema is not reopened as good.
    if (result == 0) result = isam::StoreSchema(description->resultFileNumber, fields, numFields);
    if (result == 0) result = isam::CloseFile(description->resultFileNumber);
    if (result == 0) {
      number = isam::OpenFileByName(-1, fullName, mode);
      description->resultFileNumber = number;
    } else if (description->resultFileNumber >= 0) {
      isam::CloseFile(description->resultFileNumber);  // a half-made pair is not left open
      description->resultFileNumber = -1;
    }
    if (number < 0) result = IsamFileError();
  }
  description->dataFileNumber = number;
  description->resultFileNumber = number;
  m_fileNumber = number >= 0 ? number : -1;
  return number >= 0 ? 0 : result;
}

long CBaseRecordFileImpl::GetKeyLength(short k) {
  return isam::GetIndexProperty(static_cast<short>(m_fileNumber + k), 1);
}

// The number is forgotten whatever the library answered, so a second call passes -1 and answers 0.
int CBaseRecordFileImpl::CloseFiles() {
  const short code = isam::CloseFile(m_fileNumber);
  m_fileNumber = -1;
  m_description.dataFileNumber = -1;
  m_description.resultFileNumber = -1;
  return code == 0 ? 1 : 0;
}

short CBaseRecordFileImpl::GetTotalIndices() {
  // The first call, with no buffer, asks only for the size; the second reads the description. The
  // index count is a 16-bit value, so at least two bytes past its offset must have arrived.
  const isam::Length size = isam::GetFileDescription(m_fileNumber, 0, nullptr);
  if (isam::StateBlock(isam::CurrentInstance()) == nullptr || IsamFileError() != 0 || size <= 0) return -1;
  std::vector<unsigned char> bytes(static_cast<size_t>(size));
  if (isam::GetFileDescription(m_fileNumber, size, bytes.data()) < isam::kDescriptionIndexCountOffset + 2) return -1;
  return byteimage::GetI16(bytes.data() + isam::kDescriptionIndexCountOffset);
}

long CBaseRecordFileImpl::GetDODASize(short mode) { return isam::GetSchema(m_fileNumber, 0, nullptr, mode); }

// The size must be positive; both callers check it first. The text is cut to the bytes the library
// delivered, and a failing read leaves it empty.
std::string CBaseRecordFileImpl::ReadSchema(short mode, long size) {
  std::string bytes(static_cast<size_t>(size), '\0');
  const isam::Length n = isam::GetSchema(m_fileNumber, static_cast<isam::Length>(size), bytes.data(), mode);
  bytes.resize(static_cast<size_t>(n > 0 ? n : 0));
  return bytes;
}

// Gives one field name per line, each ended by a newline. The error code is cleared first, so
// afterwards it speaks of this call alone.
std::string CBaseRecordFileImpl::GetDODAString() {
  m_errorCode = 0;
  const long size = GetDODASize(isam::kSchemaNames);
  const std::string bytes = size < 1 ? std::string() : ReadSchema(isam::kSchemaNames, size);
  if (bytes.empty()) {
    m_errorCode = IsamLowLevelError();
    return {};
  }
  std::string text;
  for (const std::string& name : SchemaNames(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())) {
    text += name + "\n";
  }
  return text;
}

std::string CBaseRecordFileImpl::GetDODAMap() {
  m_errorCode = 0;
  const long size = GetDODASize(isam::kSchemaMap);
  const std::string bytes = size < 1 ? std::string() : ReadSchema(isam::kSchemaMap, size);
  // The fixed head takes 16 bytes: the offset of the names is read at 4 and the number of fields
  // at 12, so anything shorter cannot be read.
  if (bytes.size() < 16) {
    m_errorCode = IsamLowLevelError();
    return {};
  }
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const uint32_t namesAt = byteimage::GetU32(p + 4);
  const uint32_t count = byteimage::GetU32(p + 12);
  if (namesAt > bytes.size()) return {};
  std::string text;
  const auto names = SchemaNames(p + namesAt, bytes.size() - namesAt);
  for (size_t i = 0; i < names.size(); ++i) {
    text += names[i];
    // Field entries of 4 bytes follow the head, each starting with a 16-bit length. The third
    // field, i = 2, has its entry at 16 + 4 * 2 = 24. An entry must end before the names begin; a
    // name without one is listed without a length.
    const size_t entry = 16 + 4 * i;
    if (i < count && entry + 4 <= namesAt) {
      text += mfc::FormatString(" %u bytes", static_cast<unsigned>(byteimage::GetU16(p + entry)));
    }
    text += "\n";
  }
  return text;
}

std::string CBaseRecordFileImpl::GetBaseName() {
  // Both separators count, so "c:\lab\data\Zerud" gives "Zerud" on every platform; a path without
  // one is the base name itself.
  const size_t slash = m_path.find_last_of("\\/");
  return slash == std::string::npos ? m_path : m_path.substr(slash + 1);
}

CBaseRecordFile::CBaseRecordFile() = default;

CBaseRecordFile::CBaseRecordFile(const char* folder, const char* baseName, bool createFolder)
    : CBaseRecordFileImpl(folder, baseName, 129) {
  // Record files hold customers, feet and settings: their folders are the
  // owner's alone.
  if (createFolder && folder != nullptr) CreateOwnerOnlyDirectoryPath(folder);
}

CBaseRecordFile::~CBaseRecordFile() { CloseFiles(); }

// A key must hold a zero byte or be at least 512 bytes long, because the search for its end goes
// that far.
CString CBaseRecordFile::FormatKey(unsigned char* key, short) {
  if (key == nullptr) return {};
  return CString(reinterpret_cast<const char*>(key), strnlen(reinterpret_cast<const char*>(key), kKeyBufferSize));
}

long CBaseRecordFile::GetNumberOfRecords() {
  const int32_t count = isam::CountRecords(m_fileNumber);
  // A count of 0 can mean an empty file or a failed call; only the library's state and error code
  // tell them apart.
  if (count == 0 && (isam::StateBlock(isam::CurrentInstance()) == nullptr || IsamLowLevelError() != 0)) return -1;
  return count;
}

// Appends to the list without clearing it. Trouble is reported as a line of text in place of the
// names, so a caller must not take every line for a field.
void CBaseRecordFile::GetDODAStrings(CStringArray& out) {
  if (m_fileNumber < 0) {
    out.push_back("data file was never opened.");
    return;
  }
  const long size = GetDODASize(isam::kSchemaNames);
  if (size == 0) {
    out.push_back("error retrieving schema");
    return;
  }
  std::vector<unsigned char> bytes(static_cast<size_t>(size) + 1);
  const isam::Length n =
      isam::GetSchema(m_fileNumber, static_cast<isam::Length>(bytes.size()), bytes.data(), isam::kSchemaNames);
  if (n <= 0) {
    out.push_back("schema not available");
    return;
  }
  for (std::string& name : SchemaNames(bytes.data(), static_cast<size_t>(n))) out.push_back(std::move(name));
}

// Null entries are skipped, and false comes back when no names remain.
bool BackupRecordFiles(CBaseRecordFileImpl** files, int count) {
  CStringArray names;
  for (int i = 0; i < count; ++i) {
    CBaseRecordFileImpl* file = files[i];
    if (file == nullptr) continue;
    names.push_back(file->GetDBNameString() + file->GetDataFileExt());
    if (!file->GetIndexFileExt().empty()) names.push_back(file->GetDBNameString() + file->GetIndexFileExt());
  }
  if (names.empty()) return false;
  // Every write that returned is complete in its data file, and no write of
  // this or another process lands in the middle of the copy.
  // A pair that cannot be held (another program is writing it) is not
  // copied: the copy could be torn. A file that is no data file of ours (a
  // retired pair whose names were exchanged) has no writer to keep out.
  CIsamLockBracket lock;
  // The holds are kept together until the copy is done, so that all pairs are copied from one
  // moment. On an early return they are released before the lock, being declared after it.
  std::vector<std::unique_ptr<isam::CopyHold>> holds;
  for (int i = 0; i < count; ++i) {
    if (files[i] != nullptr) {
      const std::string data = files[i]->GetDBNameString() + files[i]->GetDataFileExt();
      holds.push_back(std::make_unique<isam::CopyHold>(data.c_str()));
      const isam::Code held = holds.back()->Result();
      if (held != isam::kOk && held != isam::kNotOurFile) return false;
    }
  }
  const bool copied = CopyFilesToTimestampedFolder(names);
  holds.clear();
  return copied;
}

// Three renames through a temporary name: data to temporary, index to data, temporary to index.
bool SwapDataAndIndexFileNames(CBaseRecordFileImpl* file) {
  if (file == nullptr || file->GetIndexFileExt().empty()) return false;
  const std::string path = file->GetDBNameString();
  const std::string data = kabrin::MapPath(path + file->GetDataFileExt());
  const std::string index = kabrin::MapPath(path + file->GetIndexFileExt());
  const std::string temporary = kabrin::MapPath(path + ".tmp");
  CIsamLockBracket lock;
  // A pair that a handle still uses would go on writing under the old names.
  if (isam::FileInUse((path + file->GetDataFileExt()).c_str())) return false;
  // What rename does when the target exists depends on the platform, so a leftover temporary file
  // is removed first.
  std::remove(temporary.c_str());
  bool done = false;
  if (std::rename(data.c_str(), temporary.c_str()) == 0) {
    if (std::rename(index.c_str(), data.c_str()) == 0) {
      if (std::rename(temporary.c_str(), index.c_str()) == 0) {
        done = true;
      } else {
        // The undoing runs backwards: the index file leaves the data name before the data file can
        // take it again.
        std::rename(data.c_str(), index.c_str());
        std::rename(temporary.c_str(), data.c_str());
      }
    } else {
      std::rename(temporary.c_str(), data.c_str());
    }
  }
  return done;
}
