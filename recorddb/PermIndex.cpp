/*
 * Adds phone, zip code and city indexes to an already open customer data file. BuildMissing walks
 * the fixed order from the first unlisted index, clears away a leftover file, and has the object
 * made for the letter fill in a key description through BuildFieldIndex. That description goes to
 * AddPermanentIndex, which makes the library calls and passes the library's code back up; a
 * nonzero code ends the walk.
 */
#include "recorddb/PermIndex.h"

#include <cstring>
#include <filesystem>
#include <memory>

#include "kabrin/FileHelpers.h"
#include "kabrin/PathMap.h"

namespace {

constexpr std::size_t kNameBufferSize = 512;
constexpr short kSpace = ' ';

// One upper-cased field of the customer record, duplicates allowed, keys of
// blanks only left out.
short BuildFieldIndex(short field, short fieldLength, short dataFileNumber, const CString& path) {
  isam::iseg segment{field, fieldLength, isam::kSegFieldUpper};
  isam::iidx index{};
  // The key is four bytes longer than the field it is built from: 15 gives 19, 30 gives 34.
  index.keyLength = static_cast<short>(fieldLength + 4);
  index.keyType = 0;
  index.duplicates = 1;
  index.nullKeyFlag = 1;
  index.emptyChar = kSpace;
  index.numSegments = 1;
  // The description points at this local segment, which works because the index is added before
  // the function returns.
  index.segments = &segment;
  return CPermIndex::AddPermanentIndex(index, dataFileNumber, path);
}

std::unique_ptr<CPermIndex> MakeIndex(char letter) {
  switch (letter) {
    case CPermIndexSet::PHONE:
      return std::make_unique<CPermPhoneIndex>();
    case CPermIndexSet::ZIP:
      return std::make_unique<CPermZipIndex>();
    default:
      return std::make_unique<CPermCityIndex>();
  }
}

}  // namespace

short CPermIndex::AddPermanentIndex(isam::iidx& index, short dataFileNumber, CString path) {
  // The longest path that fits has 511 characters; the zero-filled buffer then still ends with a
  // terminator, which the copy below does not write.
  if (path.size() >= kNameBufferSize) return isam::kNameTooLong;
  char name[kNameBufferSize] = {};
  std::memcpy(name, path.data(), path.size());
  index.alternateFileName = name;

  isam::ifil description{};
  description.name = nullptr;
  description.dataFileNumber = dataFileNumber;
  description.numIndexes = 1;
  description.indexes = &index;
  description.firstField = nullptr;
  description.lastField = nullptr;
  description.resultFileNumber = -1;
  const short code = isam::AddPermanentIndex(&description);
  if (code == 0) isam::AfterPermanentIndex(-1);
  // The name buffer dies with this call, so the caller's description must not keep pointing at it.
  index.alternateFileName = nullptr;
  return code;
}

short CPermPhoneIndex::Build(short dataFileNumber, CString path) { return BuildFieldIndex(6, 15, dataFileNumber, path); }

short CPermZipIndex::Build(short dataFileNumber, CString path) { return BuildFieldIndex(5, 11, dataFileNumber, path); }

short CPermCityIndex::Build(short dataFileNumber, CString path) { return BuildFieldIndex(3, 30, dataFileNumber, path); }

CPermIndexSet::CPermIndexSet(const char* customerPath) : path_(customerPath == nullptr ? "" : customerPath) {}

CString CPermIndexSet::GetIndexPath(char letter) const { return path_ + ".ax" + letter; }

bool CPermIndexSet::IndexExists(char letter) const { return FileExists(GetIndexPath(letter).c_str()); }

short CPermIndexSet::BuildMissing(short dataFileNumber, int listed) {
  short built = 0;
  // A negative count starts at the phone index, 1 starts at the zip code, and 3 or more builds
  // nothing.
  for (int i = listed < 0 ? 0 : listed; i < 3; ++i) {
    const char letter = ORDER[i];
    const CString path = GetIndexPath(letter);
    if (IndexExists(letter)) {
      // Left by an earlier build that the data file does not list: stale.
      std::error_code ignored;
      // The error-code form does not throw on a file system error; whatever the outcome, the build
      // below is still tried.
      std::filesystem::remove(kabrin::MapPath(path), ignored);
    }
    // Numbers follow the order of addition: after a failure, a later index
    // would take the failed one's number, so the rest waits for the next open.
    if (MakeIndex(letter)->Build(dataFileNumber, path) != 0) break;
    ++built;
  }
  return built;
}
