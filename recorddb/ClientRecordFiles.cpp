/*
 * Describes the customer, foot-date, component and old foot files to the ISAM library and opens
 * each as a data file paired with an index file. Each Create passes a field table and an index
 * description to CreateFileA and turns the library's zero for success into 1, which the
 * constructors hand to SetCreated; callers then ask IsCreated. The customer file also carries
 * permanent indexes outside its description, which its ordinary constructor adds when the count
 * falls short. Tables, segments and record layouts have to agree, since the segments refer to
 * fields by number or by byte offset.
 */
#include "recorddb/ClientRecordFiles.h"

#include <cstdint>
#include <cstring>

#include "mfc/ByteOrder.h"
#include "mfc/StringFormat.h"

namespace {

constexpr short kSharedMode = 129;
constexpr short kExclusiveMode = 128;
constexpr unsigned short kPermissionMask = 2270;
constexpr short kSpace = ' ';
constexpr int kIdWidth = 50;

using isam::DATOBJ;
using isam::iidx;
using isam::iseg;

// Keeps the caller's segments pointer, so that array must live as long as the index description is
// in use. Where duplicates is 1, keyLength is the segment total plus four, room for the record
// position that tells equal keys apart: the customer name index needs 31 + 31 + 4 = 66. A unique
// key has only its segments, as in 4 + 50 = 54.
iidx Index(short keyLength, short keyType, short duplicates, short nullKey, short empty, short count,
           iseg* segments) {
  iidx index{};
  index.keyLength = keyLength;
  index.keyType = keyType;
  index.duplicates = duplicates;
  index.nullKeyFlag = nullKey;
  index.emptyChar = empty;
  index.numSegments = count;
  index.segments = segments;
  index.alternateFileName = nullptr;
  return index;
}

// The description lists Operator before Covering, Density and Style; the
// record holds them after. Every field an index uses lies where both agree.
const DATOBJ kCustomerFields[CCustomerRecordFile::NUM_FIELDS] = {
    {"LastName", nullptr, isam::kTypeFixedText, 31}, {"FirstName", nullptr, isam::kTypeFixedText, 31},
    {"Address", nullptr, isam::kTypeFixedText, 40},  {"City", nullptr, isam::kTypeFixedText, 30},
    {"State", nullptr, isam::kTypeFixedText, 10},    {"ZipCode", nullptr, isam::kTypeFixedText, 11},
    {"Phone", nullptr, isam::kTypeFixedText, 15},    {"Sex", nullptr, isam::kTypeInt16, 0},
    {"ShoeSize", nullptr, isam::kTypeInt16, 0},      {"Thickness", nullptr, isam::kTypeInt16, 0},
    {"D1", nullptr, isam::kTypeInt16, 0},            {"D2", nullptr, isam::kTypeInt16, 0},
    {"D3", nullptr, isam::kTypeInt16, 0},            {"D4", nullptr, isam::kTypeInt16, 0},
    {"Operator", nullptr, isam::kTypeFixedText, 31}, {"Covering", nullptr, isam::kTypeFixedText, 20},
    {"Density", nullptr, isam::kTypeFixedText, 20},  {"Style", nullptr, isam::kTypeFixedText, 20},
    {"ID", nullptr, isam::kTypeFixedText, 50},
};

const DATOBJ kFootDateFields[4] = {
    {"ID", nullptr, isam::kTypeFixedText, 50},
    {"Date", nullptr, isam::kTypeFixedText, 16},
    {"InsertDate", nullptr, isam::kTypeFixedText, 16},
    {"FootNumber", nullptr, isam::kTypeInt32, 0},
};

// The last field runs two bytes past the 1262-byte fixed part; stored so.
const DATOBJ kComponentFields[6] = {
    {"Field 0", nullptr, isam::kTypeFixedText, 24}, {"Field 1", nullptr, isam::kTypeFixedText, 50},
    {"Field 2", nullptr, isam::kTypeInt32, 0},      {"Field 3", nullptr, isam::kTypeFixedText, 4},
    {"Field 4", nullptr, isam::kTypeFixedText, 4},  {"Field 5", nullptr, isam::kTypeArray, 1178},
};

// The first four entries are as wide as the first four of kComponentFields (24, 50, 4 and 4
// bytes), which is what lets both files use FootIndexes. A change of width or order among them
// moves the indexed bytes.
const DATOBJ kOldFootFields[17] = {
    {"ScanSite", nullptr, isam::kTypeFixedText, 24}, {"ID", nullptr, isam::kTypeFixedText, 50},
    {"Date", nullptr, isam::kTypeInt32, 0},          {"RemoteDate", nullptr, isam::kTypeFixedText, 4},
    {"FabInfo", nullptr, isam::kTypeFixedText, 4},   {"RawData", nullptr, isam::kTypeArray, 1152},
    {"Size", nullptr, isam::kTypeInt16, 0},          {"Foot", nullptr, isam::kTypeInt16, 0},
    {"Sex", nullptr, isam::kTypeInt16, 0},           {"OType", nullptr, isam::kTypeInt16, 0},
    {"Thickness", nullptr, isam::kTypeInt16, 0},     {"ToBeSent", nullptr, isam::kTypeInt16, 0},
    {"D2", nullptr, isam::kTypeInt16, 0},            {"D3", nullptr, isam::kTypeInt16, 0},
    {"D4", nullptr, isam::kTypeInt16, 0},            {"Value", nullptr, isam::kTypeFixedText, 4},
    {"ShapeBytes", nullptr, isam::kTypeFixedValue, 0},
};

// The two indexes of the customer description.
struct CustomerIndexes {
  // The indexes point at id and name in this same object, so use an instance where it was built; a
  // copy would still point into the original. Here 18 is the position of ID in kCustomerFields,
  // counted from 0.
  iseg id[1] = {{18, 50, isam::kSegTextUpper}};
  iseg name[2] = {{0, 31, isam::kSegTextUpper}, {1, 31, isam::kSegTextUpper}};
  iidx indexes[2] = {Index(50, 0, 0, 0, 0, 1, id), Index(66, 4, 1, 1, kSpace, 2, name)};
};

// Index 1 by ID (duplicates), index 2 by foot number then ID (unique): the
// component file and the old foot file share them.
struct FootIndexes {
  iseg id[1] = {{1, 50, isam::kSegTextUpper}};
  // With kSegRaw the first number is a byte offset, not a field number: 24 + 50 + 4 = 78, just
  // past the first three fields. The text segment beside it names field 1, the ID.
  iseg numberId[2] = {{78, 4, isam::kSegRaw}, {1, 50, isam::kSegTextUpper}};
  iidx indexes[2] = {Index(54, 0, 1, 0, 0, 1, id), Index(54, 0, 0, 0, 0, 2, numberId)};
};

}  // namespace

// Reads the first four bytes, so it suits only keys that begin with the foot number, such as those
// of component index 2.
long KeyFootNumber(const unsigned char* key) {
  return byteimage::GetI32(key);
}

// A text that fills its whole width has no terminating zero, so the length is bounded by width
// instead of running into the bytes that follow.
CString KeyText(const unsigned char* key, int offset, int width) {
  const char* text = reinterpret_cast<const char*>(key + offset);
  return CString(text, strnlen(text, static_cast<std::size_t>(width)));
}

// ---- customer file

const char* const CCustomerRecordFile::DATA_EXT = ".dtc";
const char* const CCustomerRecordFile::INDEX_EXT = ".ixc";

// A full set of indexes ends the work here; any other count, including that of a failed open, goes
// through the backup and build.
CCustomerRecordFile::CCustomerRecordFile(const char* folder, const char* fileSetName)
    : CBaseRecordFile(folder, fileSetName, true), permIndexes_(GetDBNameString().c_str()) {
  SetCreated(Create());
  if (GetTotalIndices() == TOTAL_INDEXES) return;
  AddPermanentIndexes();
}

// Create takes no mode, so m_openMode has to be set before it. This constructor never adds
// permanent indexes, whatever the count.
CCustomerRecordFile::CCustomerRecordFile(short openMode, const char* folder, const char* fileSetName)
    : CBaseRecordFile(folder, fileSetName, true), permIndexes_(GetDBNameString().c_str()) {
  m_openMode = openMode;
  SetCreated(Create());
}

// An older file with two indexes, a file created just now, or one that did
// not open: back the pair up, reopen it exclusively and build every
// permanent index its description does not list.
void CCustomerRecordFile::AddPermanentIndexes() {
  // The backup and the exclusive reopening both need this object's own handles closed first.
  CloseFiles();
  CBaseRecordFileImpl* files[1] = {this};
  BackupRecordFiles(files, 1);

  const short keptMode = m_openMode;
  m_openMode = kExclusiveMode;
  SetCreated(Create());
  if (!IsCreated()) return;  // stays closed, exclusive and not created

  const short listed = GetTotalIndices();
  // Passes how many permanent indexes the file already lists, past the described ones: 5 listed
  // with 2 described gives 3. A shorter list counts as 0, not as a negative number.
  permIndexes_.BuildMissing(GetBaseFileNo(), listed > NUM_KEYS ? listed - NUM_KEYS : 0);
  // The exclusive mode serves only the build; the pair is reopened in the mode the object started
  // with, and that last open decides IsCreated.
  m_openMode = keptMode;
  CloseFiles();
  SetCreated(Create());
}

int CCustomerRecordFile::Create() {
  CustomerIndexes description;
  const short code = CreateFileA(description.indexes, NUM_KEYS, const_cast<DATOBJ*>(kCustomerFields), NUM_FIELDS,
                                 RECORD_LENGTH, dataExtent_, indexExtent_, DATA_EXT, INDEX_EXT, false);
  return code == 0 ? 1 : 0;
}

// Rebuilds the pair from a description made here, then opens it once more to store the field
// table. The object's own files are closed at the start and stay closed on every return, so the
// caller has to reopen them. The description covers the NUM_KEYS indexes of CustomerIndexes, not
// the permanent ones.
bool CCustomerRecordFile::RebuildAndRecover() {
  CloseFiles();
  char name[200] = {};
  const CString path = GetDBNameString();
  // Leaves room for the terminating zero: a path of 199 bytes fits, one of 200 is refused.
  if (path.size() >= sizeof name) return false;
  std::memcpy(name, path.data(), path.size());

  CustomerIndexes indexes;
  isam::ifil description{};
  description.name = name;
  description.dataFileNumber = -1;
  description.recordLength = RECORD_LENGTH;
  description.dataExtent = dataExtent_;
  description.indexExtent = indexExtent_;
  description.dataFileMode = kSharedMode;
  description.numIndexes = NUM_KEYS;
  description.indexFileMode = 0;
  description.indexes = indexes.indexes;
  description.resultFileNumber = -1;

  if (isam::RebuildFiles(&description, DATA_EXT, INDEX_EXT, kPermissionMask, 0, 0) != 0) return false;
  if (isam::OpenFiles(&description, DATA_EXT, INDEX_EXT, 0) != 0) return false;
  // The result is kept until after the close, so a failed store still releases the files opened
  // above.
  const short stored = isam::StoreSchema(description.resultFileNumber, kCustomerFields, NUM_FIELDS);
  isam::CloseFiles(&description);
  return stored == 0;
}

// Goes through the constructor that takes a mode, so opening exclusively neither backs up the
// files nor builds indexes.
CExclusiveCustomerRecordFile::CExclusiveCustomerRecordFile(const char* folder, const char* fileSetName)
    : CCustomerRecordFile(EXCLUSIVE_MODE, folder, fileSetName) {}

// ---- foot-date file

CFootDateRecordFile::CFootDateRecordFile(const char* folder) : CBaseRecordFile(folder, "DateRec", true) {
  SetCreated(Create());
}

int CFootDateRecordFile::Create() {
  iseg scanDate[1] = {{1, 16, isam::kSegField}};
  iseg insertDate[1] = {{2, 16, isam::kSegField}};
  // FootNumber starts at byte 50 + 16 + 16 = 82, after the ID and the two dates. The date indexes
  // allow duplicates, hence 16 + 4 = 20, while number and ID together must be unique.
  iseg numberId[2] = {{82, 4, isam::kSegRaw}, {0, 50, isam::kSegText}};
  iidx indexes[3] = {Index(20, 0, 1, 0, 0, 1, scanDate), Index(20, 0, 1, 0, 0, 1, insertDate),
                     Index(54, 0, 0, 0, 0, 2, numberId)};
  const short code = CreateFileA(indexes, NUM_KEYS, const_cast<DATOBJ*>(kFootDateFields), 4, RECORD_LENGTH, 512,
                                 512, STANDARD_DATA_EXTENSION, STANDARD_INDEX_EXTENSION, true);
  return code == 0 ? 1 : 0;
}

// ---- component file

const char* const CComponentRecordFile::FILENAME = "component";
const char* const CComponentRecordFile::DATA_EXTENSION = ".dmd";
const char* const CComponentRecordFile::INDEX_EXTENSION = ".imx";

CComponentRecordFile::CComponentRecordFile(const char* folder) : CBaseRecordFile(folder, FILENAME, true) {
  SetCreated(Create());
}

// Runs neither Create nor SetCreated, so the pair is not opened until the user of this constructor
// does so.
CComponentRecordFile::CComponentRecordFile(const char* folder, const char* baseName, bool createFolder)
    : CBaseRecordFile(folder, baseName, createFolder) {}

int CComponentRecordFile::Create() {
  FootIndexes description;
  const short code = CreateFileA(description.indexes, NUM_KEYS, const_cast<DATOBJ*>(kComponentFields), 6,
                                 RECORD_LENGTH, 1024, 512, DATA_EXTENSION, INDEX_EXTENSION, true);
  return code == 0 ? 1 : 0;
}

// Key numbers count from 1 in the order of FootIndexes. Key 2 holds the number in bytes 0 to 3 and
// the ID from byte 4, so foot 7 of "A12" reads "(7)(A12)". A null key or another number gives an
// empty string.
CString CComponentRecordFile::FormatKey(unsigned char* key, short keyNumber) {
  if (key == nullptr) return CString();
  switch (keyNumber) {
    case 1:
      return KeyText(key, 0, 54);
    case 2:
      return mfc::FormatString("(%ld)(%s)", KeyFootNumber(key), KeyText(key, 4, kIdWidth).c_str());
    default:
      return CString();
  }
}

// ---- old foot file

const char* const CFootRecordFile::DATA_EXT = ".dtf";
const char* const CFootRecordFile::INDEX_EXT = ".ixf";

// The base name comes from the caller and may equal the customer file's, since .dtf and .ixf keep
// the two pairs apart in one folder.
CFootRecordFile::CFootRecordFile(const char* folder, const char* fileSetName)
    : CBaseRecordFile(folder, fileSetName, true) {
  SetCreated(Create());
}

int CFootRecordFile::Create() {
  FootIndexes description;
  const short code = CreateFileA(description.indexes, NUM_KEYS, const_cast<DATOBJ*>(kOldFootFields), 17,
                                 RECORD_LENGTH, dataExtent_, indexExtent_, DATA_EXT, INDEX_EXT, true);
  return code == 0 ? 1 : 0;
}
