/*
 * Keeps copies of overlay files in one folder per identifier and a record for each copy in an
 * indexed file. An insert builds a path, copies the source there, writes the record and only then
 * removes the source, undoing the copy if a step fails. A delete searches by identifier prefix,
 * picks the record by its path and removes the record before the file. The record class fixes the
 * 314-byte layout that the schema in Create describes, and the search class builds keys of the
 * size that schema declares.
 */
#include "configdb/FootOverlayCatalogue.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "kabrin/FileHelpers.h"
#include "kabrin/PathMap.h"
#include "mfc/AsciiText.h"
#include "recorddb/ByteImage.h"

namespace fs = std::filesystem;

namespace {

constexpr unsigned short kExtent = 512;
constexpr size_t kIdWidth = 50;
constexpr size_t kPathWidth = 256;

// The extension of a file path with its dot, or "".
CString ExtensionOf(const CString& path) {
  const size_t dot = path.find_last_of('.');
  const size_t separator = path.find_last_of("\\/");
  // A dot before the last separator belongs to a folder name: "a.b\c" gives "", while "a.b\c.stl"
  // gives ".stl".
  if (dot == CString::npos || (separator != CString::npos && dot < separator)) return {};
  return path.substr(dot);
}

void RemoveFile(const CString& path) {
  // The error_code overload keeps a failed removal from throwing, and the outcome is dropped, so
  // callers cannot tell whether the file is gone.
  std::error_code error;
  fs::remove(kabrin::MapPath(path), error);
}

}  // namespace

// ---- record ----

CFootOverlayDataRecord::CFootOverlayDataRecord() = default;

CFootOverlayDataRecord::CFootOverlayDataRecord(const char* id, const char* path, long leftRight, long footNo) {
  byteimage::SetFieldText(m_data.ID, id);
  byteimage::SetFieldText(m_data.Path, path);
  // The side comes before the foot number in the parameters but after it in the structure and the
  // image; both are integers, so the compiler would not notice a swap.
  m_data.LeftRight = static_cast<int32_t>(leftRight);
  m_data.FootNo = static_cast<int32_t>(footNo);
}

CFootOverlayDataRecord::CFootOverlayDataRecord(db_FootOverlay& data) : CStructRecord(data) {}

CFootOverlayDataRecord::CFootOverlayDataRecord(unsigned char* image) { CFootOverlayDataRecord::MakeData(image); }

CFootOverlayDataRecord::~CFootOverlayDataRecord() = default;

CString CFootOverlayDataRecord::GetPath() const { return byteimage::FieldText(m_data.Path); }

void CFootOverlayDataRecord::ReadImage(const unsigned char* image, db_FootOverlay& data) const {
  // The reader moves forward with each call, so the order of calls is the layout: ID at 0, Path at
  // 50, FootNo at 306, LeftRight at 310. WriteImage must keep the same order.
  byteimage::Reader r(image, RECORD_SIZE);
  r.Chars(data.ID);
  r.Chars(data.Path);
  data.FootNo = r.I32();
  data.LeftRight = r.I32();
}

void CFootOverlayDataRecord::WriteImage(const db_FootOverlay& data, unsigned char* image) const {
  byteimage::Writer w(image, RECORD_SIZE);
  w.Chars(data.ID).Chars(data.Path).I32(data.FootNo).I32(data.LeftRight);
}

// ---- file ----

const char* const CFootOverlayRecordFile::FILENAME = "FootOverlay";

CFootOverlayRecordFile::CFootOverlayRecordFile(const char* folder, bool createFolder)
    : CBaseRecordFile(folder, FILENAME, createFolder) {
  SetCreated(Create());
}

CFootOverlayRecordFile::~CFootOverlayRecordFile() = default;

int CFootOverlayRecordFile::Create() {
  DATOBJ fields[4] = {{"ID", nullptr, isam::kTypeFixedText, kIdWidth},
                      {"Path", nullptr, isam::kTypeFixedText, kPathWidth},
                      {"FootNo", nullptr, isam::kTypeInt32, 0},
                      {"LeftRight", nullptr, isam::kTypeInt32, 0}};
  iseg id{0, kIdWidth, isam::kSegTextUpper};
  // The key is 54 bytes long, four more than the ID segment; GetKeyBuffer allocates the same size.
  iidx index{kIdWidth + 4, 0, 1, 0, 0, 1, &id, nullptr};
  const short code = CreateFileA(&index, 1, fields, 4, CFootOverlayDataRecord::RECORD_SIZE, kExtent, kExtent,
                                 STANDARD_DATA_EXTENSION, STANDARD_INDEX_EXTENSION, false);
  return code == 0 ? 1 : 0;
}

// ---- search ----

CFootOverlaySearch::CFootOverlaySearch(const char* id) : CBaseSearchType(1), m_id(id == nullptr ? "" : id) {}

CFootOverlaySearch::~CFootOverlaySearch() = default;

// The length is that of the text, not of the field, which makes the search a prefix match: "P1"
// also finds "P10". The cap at 50 keeps the copy in GetKeyBuffer within its array.
short CFootOverlaySearch::GetKeyLen() const { return static_cast<short>(std::min(m_id.size(), kIdWidth)); }

std::unique_ptr<unsigned char[]> CFootOverlaySearch::GetKeyBuffer() {
  // make_unique zeroes the array, so the bytes behind the identifier are defined.
  auto key = std::make_unique<unsigned char[]>(kIdWidth + 4);
  std::memcpy(key.get(), m_id.data(), static_cast<size_t>(GetKeyLen()));
  return key;
}

// ---- database ----

CFootOverlayDatabase::CFootOverlayDatabase(const char* folder)
    : CBasicDatabase(nullptr, true), m_folder(folder == nullptr ? "" : folder) {
  // MakePath appends the identifier straight to m_folder, so the separator has to be in place.
  EnsureBackslash(m_folder);
  InstallRecordFile(new CFootOverlayRecordFile(m_folder.c_str(), true));
}

CFootOverlayDatabase::~CFootOverlayDatabase() = default;

CDataRecord* CFootOverlayDatabase::CreateRecord(unsigned char* buffer) { return new CFootOverlayDataRecord(buffer); }

bool CFootOverlayDatabase::IsAcceptableID(const char* id) {
  if (id == nullptr || id[0] == '\0') return false;
  const CString text = id;
  if (text.find("..") != CString::npos) return false;
  for (const char c : text) {
    // Plain char may be signed; without the cast, bytes from 0x80 up would be negative there and
    // be refused as control characters.
    const auto u = static_cast<unsigned char>(c);
    if (c == '\\' || c == '/' || c == ':' || u < 0x20 || u == 0x7F) return false;
  }
  return true;
}

CSmartDataRecordList* CFootOverlayDatabase::FindMatchingRecords(const char* id) {
  CFootOverlaySearch search(id);
  return RetrieveMatching(search);
}

CString CFootOverlayDatabase::MakePath(const char* id, const char* sideTag, const char* sourcePath) {
  // The checks come before any folder is created, so a refused identifier or a missing source
  // leaves nothing on disk. The null test on id also protects the concatenations below.
  if (!IsAcceptableID(id) || sourcePath == nullptr || !fs::is_regular_file(kabrin::MapPath(sourcePath))) return {};
  CString idFolder = m_folder + id + "\\";
  if (!CreateOwnerOnlyDirectoryPath(idFolder)) return {};
  // In the folder "C:\cat\", identifier "P1" with tag "_L_" gives the base "C:\cat\P1\P1_L_", to
  // which CreateUniquePath is given the source's extension.
  const CString base = idFolder + id + (sideTag == nullptr ? "" : sideTag);
  return CreateUniquePath(base.c_str(), ExtensionOf(sourcePath).c_str());
}

bool CFootOverlayDatabase::InsertCheckDuplicates(const char* id, const char* sourcePath, long leftRight, long footNo) {
  const CString path = MakePath(id, leftRight != 0 ? "_R_" : "_L_", sourcePath);
  // A path that the record cannot hold whole could never be found or deleted.
  if (path.empty() || path.size() > kPathWidth) return false;
  std::error_code error;
  fs::copy_file(kabrin::MapPath(sourcePath), kabrin::MapPath(path), fs::copy_options::overwrite_existing, error);
  if (error) {
    RemoveFile(path);
    return false;
  }
  CFootOverlayDataRecord record(id, path.c_str(), leftRight, footNo);
  if (!Insert(record)) {
    RemoveFile(path);
    return false;
  }
  // The source goes last, so a failure above leaves the caller's file untouched. True means that
  // the copy is registered, not that this removal succeeded.
  RemoveFile(sourcePath);
  return true;
}

bool CFootOverlayDatabase::LiesInCatalogue(const CString& path) const {
  std::error_code error;
  // Both paths are resolved first, so links and ".." parts cannot hide where the file really lies;
  // weakly_canonical also accepts a file that no longer exists.
  const fs::path folder = fs::weakly_canonical(kabrin::MapPath(m_folder), error);
  if (error) return false;
  const fs::path file = fs::weakly_canonical(kabrin::MapPath(path), error);
  if (error) return false;
  const fs::path relative = file.lexically_relative(folder);
  // Comparing components avoids the trap of a text prefix: for the folder "/cat", "/cat/P1/a"
  // gives "P1/a" and passes, "/cat2/a" gives "../cat2/a" and fails. The folder itself gives "."
  // and fails too.
  return !relative.empty() && *relative.begin() != ".." && *relative.begin() != ".";
}

bool CFootOverlayDatabase::Delete(const char* id, const char* path) {
  if (path == nullptr || m_file == nullptr) return false;
  CFootOverlaySearch search(id);
  std::unique_ptr<unsigned char[]> key(search.GetKeyBuffer());
  unsigned char buffer[CFootOverlayDataRecord::RECORD_SIZE];
  const short keyNumber = static_cast<short>(GetRecordFileNo() + search.GetKeyNo());
  // The prefix search may return several overlays, also of longer identifiers, so the walk goes on
  // until the stored path matches.
  for (bool found = FirstMatch(key.get(), buffer, search.GetKeyLen(), keyNumber); found;
       found = NextMatch(buffer, keyNumber)) {
    const CFootOverlayDataRecord record(buffer);
    const CString stored = record.GetPath();
    if (mfc::CompareNoCase(stored, path) != 0) continue;
    // The file goes only with its registration.
    if (!DeleteCurrentRecord()) return false;
    // A stored path outside the catalogue loses its record but keeps its file, and the call still
    // returns true.
    if (LiesInCatalogue(stored)) RemoveFile(stored);
    return true;
  }
  return false;
}
