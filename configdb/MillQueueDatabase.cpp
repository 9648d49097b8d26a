/*
 * Keeps the mill's waiting entries in an indexed file and finds them by identifier, foot number,
 * name or date. A search object supplies the key bytes and the number of the index; the database
 * passes it to its base class, which works with general data records. Entries therefore travel
 * inside a CMillQueueBridge, and results are released from it before they reach the caller. The
 * log database uses the same record layout under another file name.
 */
#include "configdb/MillQueueDatabase.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "configdb/CatalogueKeys.h"
#include "mfc/StringFormat.h"
#include "recorddb/ByteImage.h"
#include "recorddb/Customer.h"
#include "recorddb/SmartByteRecordList.h"
#include "recorddb/TreeUtilities.h"

namespace {

constexpr unsigned short kExtent = 512;
constexpr int kIdWidth = 50;
constexpr int kNameWidth = 31;
// Byte position of FootNumber in the stored record: 2 * 256 + 2 * 31 + 4 * 16 + 50 = 688. It has
// to follow any change to the width of an earlier field.
constexpr int kFootNumberOffset = 688;

// Field numbers of the stored layout.
enum MillQueueField : short { kLastName = 2, kFirstName = 3, kDueDate = 4, kCarveDate = 6, kId = 8 };

}  // namespace

// ---- file ----

const char* const CMillQueueFile::FILENAME = "MILLQUEUE";

CMillQueueFile::CMillQueueFile(const char* folder, const char* baseName, short logFlag)
    : CBaseRecordFile(folder, baseName, false), m_logFlag(logFlag) {
  SetCreated(Create());
}

CMillQueueFile::~CMillQueueFile() = default;

int CMillQueueFile::Create() {
  DATOBJ fields[13] = {{"Clinician", nullptr, isam::kTypeFixedText, 256},
                       {"Technician", nullptr, isam::kTypeFixedText, 256},
                       {"LastName", nullptr, isam::kTypeFixedText, kNameWidth},
                       {"FirstName", nullptr, isam::kTypeFixedText, kNameWidth},
                       {"DueDate", nullptr, isam::kTypeFixedText, 16},
                       {"TransferDate", nullptr, isam::kTypeFixedText, 16},
                       {"CarveDate", nullptr, isam::kTypeFixedText, 16},
                       {"ScanDate", nullptr, isam::kTypeFixedText, 16},
                       {"ID", nullptr, isam::kTypeFixedText, kIdWidth},
                       {"FootNumber", nullptr, isam::kTypeInt32, 0},
                       {"Size", nullptr, isam::kTypeInt16, 0},
                       {"Covering", nullptr, isam::kTypeFixedText, 20},
                       {"Density", nullptr, isam::kTypeFixedText, 20}};
  // Text and field segments name a field by its place in the table above, counted from 0, so
  // LastName is 2 and ID is 8. The raw segment for the foot number takes a byte offset instead.
  iseg id{kId, kIdWidth, isam::kSegTextUpper};
  iseg idFoot[2] = {{kId, kIdWidth, isam::kSegTextUpper}, {kFootNumberOffset, 4, isam::kSegRaw}};
  iseg due{kDueDate, 16, isam::kSegField};
  iseg name[2] = {{kLastName, kNameWidth, isam::kSegTextUpper}, {kFirstName, kNameWidth, isam::kSegTextUpper}};
  iseg carve{kCarveDate, 16, isam::kSegField};
  const short log = m_logFlag != 0 ? 1 : 0;
  // The order sets the key numbers 1 to 5 that FormatKey and the searches use: ID, ID with foot
  // number, due date, name, carve date. For a log the second index gets its flag set and grows
  // from 54 to 58 bytes, so flag and length change together.
  iidx indexes[5] = {{kIdWidth + 4, 0, 1, 0, 0, 1, &id, nullptr},
                     {static_cast<short>(kIdWidth + 4 + 4 * log), 0, log, 0, 0, 2, idFoot, nullptr},
                     {20, 0, 1, 0, 0, 1, &due, nullptr},
                     {2 * kNameWidth + 4, 0, 1, 1, ' ', 2, name, nullptr},
                     {20, 0, 1, 0, 0, 1, &carve, nullptr}};
  const short code = CreateFileA(indexes, 5, fields, 13, CMillQueue::kStoredBytes, kExtent, kExtent,
                                 STANDARD_DATA_EXTENSION, STANDARD_INDEX_EXTENSION, false);
  // The library answers 0 for success, this method 1.
  return code == 0 ? 1 : 0;
}

// Makes a key readable by cutting it at the same widths the indexes use; a null key or an unknown
// number gives an empty text.
CString CMillQueueFile::FormatKey(unsigned char* key, short keyNumber) {
  if (key == nullptr) return {};
  const auto bytes = [key](size_t from, size_t n) { return CString(reinterpret_cast<const char*>(key) + from, n); };
  switch (keyNumber) {
    case 1:
      return bytes(0, kIdWidth);
    case 2:
      return mfc::FormatString("[%s][%ld]", bytes(0, kIdWidth).c_str(),
                               static_cast<long>(byteimage::GetI32(key + kIdWidth)));
    case 3:
    case 5:
      return mfc::FormatString("[%s]", bytes(0, 16).c_str());
    case 4:
      return bytes(0, 2 * kNameWidth);
    default:
      return {};
  }
}

// ---- searches ----

CMillQueueSearchByID::CMillQueueSearchByID(const char* id)
    // The index holds 50 ID characters: longer texts are cut to them.
    : CMillQueueSearchByID(1, catalogue::Cut(id, kIdWidth), kIdWidth + 4,
                           static_cast<short>(catalogue::Cut(id, kIdWidth).size())) {}

// The array size is the length of the buffer handed out, the key length the number of bytes that
// count in it: "AB12" gives 4 in a buffer of 54.
CMillQueueSearchByID::CMillQueueSearchByID(short keyNo, const CString& key, int arraySize, short keyLength)
    : CBaseSearchType(keyNo), m_text(key), m_arraySize(arraySize), m_keyLength(keyLength) {}

CMillQueueSearchByID::~CMillQueueSearchByID() = default;

std::unique_ptr<unsigned char[]> CMillQueueSearchByID::GetKeyBuffer() {
  // make_unique fills the array with zeros, so the bytes behind the text are defined. Each call
  // gives a new buffer that belongs to the caller.
  auto key = std::make_unique<unsigned char[]>(static_cast<size_t>(m_arraySize));
  std::memcpy(key.get(), m_text.data(), std::min(m_text.size(), static_cast<size_t>(m_arraySize)));
  return key;
}

namespace {

// The ID blank-padded to 50, then the foot number's four bytes.
CString IdFootKey(const char* id, long footNumber) {
  unsigned char key[kIdWidth + 4];
  // The padding keeps the foot number at byte 50 whatever the length of the ID; "AB12" is followed
  // by 46 blanks.
  catalogue::PutBlankPadded(key, kIdWidth, catalogue::Cut(id, kIdWidth));
  byteimage::PutI32(key + kIdWidth, static_cast<int32_t>(footNumber));
  // The length is given explicitly because the number contains zero bytes, as foot number 1 does,
  // and the text would otherwise end there.
  return CString(reinterpret_cast<const char*>(key), sizeof key);
}

}  // namespace

// All 54 bytes count here, so ID and foot number must both match in full. The buffer of 58 also
// covers the longer index of a log.
CMillQueueSearchByIDFootNumber::CMillQueueSearchByIDFootNumber(const char* id, long footNumber)
    : CMillQueueSearchByID(2, IdFootKey(id, footNumber), kIdWidth + 8, kIdWidth + 4), m_footNumber(footNumber) {}

// The key is cut to the 62 name characters the index compares.
CMillQueueSearchByName::CMillQueueSearchByName(const char* first, const char* last)
    : CMillQueueSearchByID(4, catalogue::NameKey(first, last, 2 * kNameWidth), 67,
                           static_cast<short>(catalogue::NameKey(first, last, 2 * kNameWidth).size())) {}

CMillQueueSearchByTimeStamp::CMillQueueSearchByTimeStamp(long time, short key) : CBaseSearchType(key), m_time(time) {}

CMillQueueSearchByTimeStamp::~CMillQueueSearchByTimeStamp() = default;

std::unique_ptr<unsigned char[]> CMillQueueSearchByTimeStamp::GetKeyBuffer() {
  // 16 date characters and 4 more bytes, the length of both date indexes.
  auto key = std::make_unique<unsigned char[]>(20);
  CTreeUtilities().PrepFootDateSearch(key.get(), m_time);
  return key;
}

CMillQueueSearchByGreaterTimeStamp::CMillQueueSearchByGreaterTimeStamp(long time)
    : CMillQueueSearchByTimeStamp(time, 3) {}

CMillQueueSearchByGreaterTimeStamp::CMillQueueSearchByGreaterTimeStamp(long time, short key)
    : CMillQueueSearchByTimeStamp(time, key) {}

// The same search over the carve dates: key 5 in place of key 3 for due dates.
CMillQueueSearchByGreaterCarveStamp::CMillQueueSearchByGreaterCarveStamp(long time)
    : CMillQueueSearchByGreaterTimeStamp(time, 5) {}

// ---- databases ----

CMillQueueDatabase::CMillQueueDatabase(const char* folder) : CBasicDatabase(nullptr, true) {
  InstallRecordFile(new CMillQueueFile(folder, CMillQueueFile::FILENAME, 0));
}

CMillQueueDatabase::CMillQueueDatabase(const char* folder, const char* name, short logFlag)
    : CBasicDatabase(nullptr, true) {
  CString base = name == nullptr ? "" : name;
  // No name, an empty one and the queue's own name all lead to "MILLQUEUELOG", which keeps log
  // entries out of the queue's file.
  if (base.empty() || base == CMillQueueFile::FILENAME) base = CString(CMillQueueFile::FILENAME) + "LOG";
  InstallRecordFile(new CMillQueueFile(folder, base.c_str(), logFlag));
}

CMillQueueDatabase::~CMillQueueDatabase() = default;

// The entry is made here for the bridge, which owns it until Release is called.
CDataRecord* CMillQueueDatabase::CreateRecord(unsigned char* data) {
  return new CMillQueueBridge(new CMillQueue(data, true), true);
}

// Release takes the entry out of the bridge before the bridge is deleted, so the caller receives
// it and must delete it. No match gives null.
CMillQueue* CMillQueueDatabase::Find(CBaseSearchType& search) {
  std::unique_ptr<CDataRecord> found(Retrieve(search));
  return found ? static_cast<CMillQueueBridge&>(*found).Release() : nullptr;
}

// Takes over the list of bridges and deletes it on return. The entries are released first and
// belong to the new list. A null or empty input gives null, so callers need no separate test for
// an empty result.
CSmartByteRecordList* CMillQueueDatabase::Convert(CSmartDataRecordList* bridges) {
  std::unique_ptr<CSmartDataRecordList> owned(bridges);
  if (!owned || owned->IsEmpty()) return nullptr;
  auto* entries = new CSmartByteRecordList();
  for (POSITION at = owned->GetHeadPosition(); at != nullptr;) {
    entries->AddTail(static_cast<CMillQueueBridge*>(owned->GetNext(at))->Release());
  }
  return entries;
}

CSmartByteRecordList* CMillQueueDatabase::FindMatching(CBaseSearchType& search) {
  return Convert(RetrieveMatching(search));
}

CSmartByteRecordList* CMillQueueDatabase::RetrieveQueue() {
  if (m_file == nullptr) return nullptr;
  return Convert(RetrieveAll(CMillQueue::kStoredBytes));
}

bool CMillQueueDatabase::Update(CBaseSearchType& search, CMillQueue& q) {
  // The bridge does not own the entry, which belongs to the caller and must survive the end of
  // this method.
  CMillQueueBridge bridge(&q, false);
  return CBasicDatabase::Update(search, bridge);
}

// Stores the mill queue entry of each foot and skips feet without one. A failure does not stop the
// loop: codes 0, 5, 7 return 5, and the first record stays stored. A result other than 0 therefore
// does not mean that nothing was added.
int CMillQueueDatabase::InsertCustomer(CCustomer& customer) {
  CSmartByteRecordList* feet = customer.GetComponentList();
  if (feet == nullptr) return 0;
  int firstFailure = 0;
  for (POSITION at = feet->GetHeadPosition(); at != nullptr;) {
    CSmartByteRecordList* components = feet->GetNext(at)->GetComponentList();
    if (components == nullptr) continue;
    auto* entry = static_cast<CMillQueue*>(components->FindComponentType(kMillQueueType));
    if (entry == nullptr) continue;
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> stored(entry->CopyBuffer(size));
    const short code = m_handle->AddRecord(stored.get(), GetRecordFileNo());
    if (code != 0 && firstFailure == 0) firstFailure = code;
  }
  return firstFailure;
}

bool CMillQueueDatabase::DeleteMatch(db_MillQueue& q) {
  if (m_file == nullptr) return false;
  // Compared in the stored form, where dates are right-aligned in blanks.
  CMillQueue given(q);
  unsigned long size = 0;
  std::unique_ptr<unsigned char[]> givenStored(given.CopyBuffer(size));
  // Writing the entry out and reading it back gives it the same padding as a record from the file;
  // the plain values could differ in blanks alone.
  CMillQueue wanted(givenStored.get(), true);

  CMillQueueSearchByIDFootNumber search(byteimage::FieldText(q.ID).c_str(), q.FootNumber);
  std::unique_ptr<unsigned char[]> key(search.GetKeyBuffer());
  // Indexes are numbered after their data file: file number 10 and key 2 give 12.
  const short keyNumber = static_cast<short>(GetRecordFileNo() + search.GetKeyNo());
  unsigned char buffer[CMillQueue::kStoredBytes];
  for (bool found = FirstMatch(key.get(), buffer, search.GetKeyLen(), keyNumber); found;
       found = NextMatch(buffer, keyNumber)) {
    CMillQueue stored(buffer, true);
    // The key fixes just ID and foot number, so the whole entry is compared. The delete acts on
    // the record the search stands on, so no other read may come between the match and this call.
    // One match is removed, even if equal ones follow.
    if (stored.SameAs(&wanted)) return DeleteCurrentRecord();
  }
  return false;
}

// The empty name selects the log's default file name, and the flag 1 its form of the second index.
CMillQueueLogDatabase::CMillQueueLogDatabase(const char* folder) : CMillQueueDatabase(folder, "", 1) {}

CMillQueueLogDatabase::~CMillQueueLogDatabase() = default;

bool CMillQueueLogDatabase::Insert(CMillQueue& q) {
  CMillQueueBridge bridge(&q, false);
  return CBasicDatabase::Insert(bridge);
}
