/*
 * Carries out the record operations of a keyed database on one record file through one database
 * handle. A search is first turned into a zero-padded key and a key number, and the work then
 * splits by whether the file holds fixed or variable records. Single-record operations position
 * the handle on a record, and update and delete then act on that current record. Retrievals of
 * many records make a first read, then step through the file, a key or a matching set, handing
 * each image to CreateRecord. The handle's position is shared state, so reads and the steps after
 * them must stay in order.
 */
#include "recorddb/BasicDatabase.h"

#include <algorithm>
#include <cstring>

#include "recorddb/IsamLockBracket.h"

namespace {

// TakeKey, FRSKEY and LSTKEY fill this many bytes whatever the real key length, so a buffer given
// to the last two must be at least this large.
constexpr size_t kKeyBufferSize = 512;

}  // namespace

// With ownsFile false the caller keeps the file and must keep it alive for as long as it is
// installed here. A null file is allowed; the database then refuses inserts, searches and
// retrievals.
CBasicDatabase::CBasicDatabase(CBaseRecordFile* file, bool ownsFile)
    : m_handle(std::make_unique<CDatabaseImpl>()), m_file(file), m_ownsFile(ownsFile) {}

CBasicDatabase::~CBasicDatabase() {
  // The body runs before the members are destroyed, so an owned file goes while m_handle still
  // exists.
  if (m_ownsFile) delete m_file;
}

bool CBasicDatabase::Created() { return m_file != nullptr && m_file->IsCreated() != 0; }

bool CBasicDatabase::IsNew() { return m_file != nullptr && m_file->WasNew() != 0; }

// The ownership flag is not changed here: a database that owned its first file also owns the
// replacement, and one that borrowed also borrows it.
void CBasicDatabase::InstallRecordFile(CBaseRecordFile* file) {
  // Without the comparison, installing the file already in place would delete it and keep a
  // dangling pointer.
  if (m_ownsFile && m_file != file) delete m_file;
  m_file = file;
}

// With no file the number is -1. Key numbers elsewhere are this number plus the search's key
// number: file 10 and key 2 give 12.
short CBasicDatabase::GetRecordFileNo() const { return m_file == nullptr ? -1 : m_file->GetBaseFileNo(); }

bool CBasicDatabase::HoldsRecord(unsigned long bufferSize) const {
  return m_file != nullptr && bufferSize >= m_file->GetRecordLength();
}

// Returns false for a search without a key, which callers treat either as a failed lookup or as a
// request for all records.
bool CBasicDatabase::TakeKey(CBaseSearchType& search, CSmartByteBuffer& key) {
  const std::unique_ptr<unsigned char[]> given = search.GetKeyBuffer();
  const short length = search.GetKeyLen();
  if (given == nullptr || length <= 0) return false;
  key = CSmartByteBuffer(kKeyBufferSize);
  std::memset(key.GetBuffer(), 0, kKeyBufferSize);
  // The copy is cut at the buffer size. A key "Ann" of length 3 fills bytes 0 to 2 and leaves the
  // other 509 zero.
  std::memcpy(key.GetBuffer(), given.get(), std::min<size_t>(static_cast<size_t>(length), kKeyBufferSize));
  return true;
}

// A record may refuse storage by returning a null image; nothing is then sent to the handle.
// Variable records pass their own size, while fixed ones pass none and so must be long enough
// beforehand.
bool CBasicDatabase::Insert(CDataRecord& record) {
  if (m_file == nullptr) return false;
  CSmartByteBuffer image(record.GetDataBuffer());
  if (image.IsNull()) return false;
  const long size = record.GetBufferSize();
  short code;
  if (m_file->IsVariableRecord()) {
    code = m_handle->AddVariableRecord(image.GetBuffer(), GetRecordFileNo(), static_cast<int32_t>(size));
  } else {
    // Clamping comes before the cast because a negative size would turn into a huge unsigned
    // number and pass the length test.
    if (!HoldsRecord(static_cast<unsigned long>(std::max(size, 0L)))) return false;  // the library reads a whole record
    code = m_handle->AddRecord(image.GetBuffer(), GetRecordFileNo());
  }
  return code == 0;
}

bool CBasicDatabase::Update(CBaseSearchType& search, CDataRecord& record) {
  CSmartByteBuffer data;
  // This read is made for its side effect: it makes the found record current, and the rewrite
  // calls below take no key. It also returns false when m_file is null, so m_file can be used
  // afterwards.
  if (!FindRecordBuffer(data, search)) return false;
  // The stored bytes just read are no longer needed; the buffer now holds the new image.
  data = record.GetDataBuffer();
  if (data.IsNull()) return false;
  const long size = record.GetBufferSize();
  if (m_file->IsVariableRecord()) {
    return m_handle->RewriteVariableRecord(data.GetBuffer(), static_cast<int32_t>(size), GetRecordFileNo()) == 0;
  }
  if (!HoldsRecord(static_cast<unsigned long>(std::max(size, 0L)))) return false;
  return m_handle->RewriteRecord(data.GetBuffer(), GetRecordFileNo()) == 0;
}

bool CBasicDatabase::Delete(CBaseSearchType& search) {
  CSmartByteBuffer data;
  // The order matters: the search must succeed first, since the delete acts on whatever record is
  // current.
  return FindRecordBuffer(data, search) && DeleteCurrentRecord();
}

CDataRecord* CBasicDatabase::Retrieve(CBaseSearchType& search) {
  CSmartByteBuffer data;
  if (!FindRecordBuffer(data, search)) return nullptr;
  // The record is built from a local buffer that ends with this call, so CreateRecord must copy
  // the bytes it keeps.
  return CreateRecord(data.GetBuffer());
}

// Takes no key, so a successful read must have positioned the handle on the intended record before
// the call.
bool CBasicDatabase::DeleteCurrentRecord() {
  if (m_file == nullptr) return false;
  const short file = GetRecordFileNo();
  return (m_file->IsVariableRecord() ? m_handle->DeleteVariableRecord(file) : m_handle->DeleteRecord(file)) == 0;
}

// Leaves the found record current as well as copying it to data; Update and Delete depend on that.
// Variable files take their own path because their buffer may have to grow.
bool CBasicDatabase::FindRecordBuffer(CSmartByteBuffer& data, CBaseSearchType& search) {
  if (m_file == nullptr) return false;
  CSmartByteBuffer key;
  if (!TakeKey(search, key)) return false;
  if (m_file->IsVariableRecord()) return FindVariableRecordBuffer(key, data, search);
  const unsigned long size = search.GetDataBufferSize();
  if (!HoldsRecord(size)) return false;  // a smaller buffer cannot take the record
  data.Resize(size);
  return m_handle->ReadEqualRecord(key.GetBuffer(), data.GetBuffer(),
                                   static_cast<short>(search.GetKeyNo() + GetRecordFileNo())) == 0;
}

bool CBasicDatabase::FindVariableRecordBuffer(CSmartByteBuffer& key, CSmartByteBuffer& data,
                                              CBaseSearchType& search) {
  // A search may report a data size of 0; at least one byte is kept so that the first read has a
  // buffer, and the retry enlarges it.
  const unsigned long size = std::max(search.GetDataBufferSize(), 1UL);
  data.Resize(size);
  int32_t len = static_cast<int32_t>(size);
  const short keyNumber = static_cast<short>(search.GetKeyNo() + GetRecordFileNo());
  short code;
  // With duplicates allowed the key names a set, matched over GetKeyLen() bytes, and its first
  // record is taken. Otherwise an equal read looks for the one key.
  if (search.DuplicatesAllowed()) {
    code = m_handle->FirstInVariableSetToBuffer(key.GetBuffer(), data.GetBuffer(), search.GetKeyLen(), len, keyNumber);
    // The set is not started again: its first record is already current, so it is read again by
    // file number into a larger buffer.
    if (code == 153) code = ReadCurrentWhole(data);
  } else {
    code = m_handle->ReadEqualVariableRecord(key.GetBuffer(), data.GetBuffer(), len, keyNumber);
    // On code 153 len holds the size to grow to. The same equal read is then repeated with len set
    // to the buffer's new capacity.
    if (code == 153) {
      data.Resize(static_cast<unsigned long>(len));
      len = static_cast<int32_t>(data.GetSize());
      code = m_handle->ReadEqualVariableRecord(key.GetBuffer(), data.GetBuffer(), len, keyNumber);
    }
  }
  return code == 0;
}

// Reads by file number, not key number, and tries at most twice: once with the present size and,
// on code 153, once with the size reported in len. The last code goes back to the caller.
short CBasicDatabase::ReadCurrentWhole(CSmartByteBuffer& data) {
  int32_t len = static_cast<int32_t>(data.GetSize());
  short code = m_handle->ReadVariableRecord(GetRecordFileNo(), data.GetBuffer(), len);
  if (code == 153) {
    data.Resize(static_cast<unsigned long>(len));
    len = static_cast<int32_t>(data.GetSize());
    code = m_handle->ReadVariableRecord(GetRecordFileNo(), data.GetBuffer(), len);
  }
  return code;
}

// Here k is relative to the file and the file number is added inside. RetrieveKeys and MatchKey
// test m_file before they call.
bool CBasicDatabase::FRSKEY(unsigned char* const keyBuffer, short k) {
  std::memset(keyBuffer, 0, kKeyBufferSize);
  return m_handle->FirstKey(keyBuffer, static_cast<short>(k + GetRecordFileNo())) != 0;
}

bool CBasicDatabase::LSTKEY(unsigned char* const keyBuffer, short k) {
  std::memset(keyBuffer, 0, kKeyBufferSize);
  return m_handle->LastKey(keyBuffer, static_cast<short>(k + GetRecordFileNo())) != 0;
}

long CBasicDatabase::EqualKey(unsigned char* const key, short k) {
  return m_handle->FindKey(key, static_cast<short>(k + GetRecordFileNo()));
}

// Unlike FRSKEY, this takes a keyNumber that already includes the file number; adding it again
// would address another index. The set it starts is the one NextMatch continues.
bool CBasicDatabase::FirstMatch(unsigned char* key, unsigned char* buffer, short significantLength, short keyNumber) {
  return m_handle->FirstInSet(key, buffer, significantLength, keyNumber) == 0;
}

bool CBasicDatabase::NextMatch(unsigned char* buffer, short keyNumber) {
  return m_handle->NextInSet(buffer, keyNumber) == 0;
}

// Returns an array that the caller must release with delete[], or null when there is no match.
unsigned char* CBasicDatabase::FirstVariableMatch(unsigned char* key, short significantLength, short keyNumber,
                                                  short fileNumber, short& code) {
  return m_handle->FirstInVariableSet(key, significantLength, keyNumber, fileNumber, code);
}

unsigned char* CBasicDatabase::NextVariableMatch(short fileNumber, short keyNumber, short& code) {
  return m_handle->NextInVariableSet(fileNumber, keyNumber, code);
}

bool CBasicDatabase::NXTREC(unsigned char* buffer, short number) { return m_handle->NextRecord(buffer, number) == 0; }

bool CBasicDatabase::FirstGreaterEqual(short keyNumber, unsigned char* key, unsigned char* buffer) {
  return m_handle->ReadGreaterOrEqualRecord(keyNumber, key, buffer) == 0;
}

bool CBasicDatabase::FirstLesserEqual(short keyNumber, unsigned char* key, unsigned char* buffer) {
  return m_handle->ReadLessOrEqualRecord(keyNumber, key, buffer) == 0;
}

// Can look in both directions from the key. With keys A and B and a search for AA, the greater
// pass reads B; if less is asked too, the second pass reads A over it, and data and the result are
// those of the second pass.
bool CBasicDatabase::FirstVariableGreaterLesserOrEqual(CSmartByteBuffer& data, CBaseSearchType& search) {
  CSmartByteBuffer key;
  if (m_file == nullptr || !TakeKey(search, key)) return false;
  const bool greater = search.UseGreaterOrEqual(), less = search.UseLessOrEqual();
  if (!greater && !less) return false;
  const short keyNumber = static_cast<short>(search.GetKeyNo() + GetRecordFileNo());
  const unsigned long size = std::max(search.GetDataBufferSize(), 1UL);
  short code = 0;
  for (int pass = 0; pass < 2; ++pass) {
    const bool lessPass = pass == 1;
    // Pass 0 is the greater-or-equal read and pass 1 the less-or-equal read; a direction not asked
    // for is skipped.
    if ((lessPass && !less) || (!lessPass && !greater)) continue;
    // The lambda asks data for its buffer at each call, so the repeated read uses the memory
    // obtained by Resize.
    auto read = [&](int32_t& len) {
      return lessPass ? m_handle->ReadLessOrEqualVariableRecord(keyNumber, key.GetBuffer(), data.GetBuffer(), len)
                      : m_handle->ReadGreaterOrEqualVariableRecord(keyNumber, key.GetBuffer(), data.GetBuffer(), len);
    };
    // Back to the starting size, since the pass before may have grown the buffer.
    data.Resize(size);
    int32_t len = static_cast<int32_t>(size);
    code = read(len);
    if (code == 153) {
      data.Resize(static_cast<unsigned long>(len));
      len = static_cast<int32_t>(data.GetSize());
      code = read(len);
    }
  }
  return code == 0;
}

// The caller makes the first read and passes its outcome in found. The do loop stores that record
// before stepping, so a list returned from here has at least one entry.
CSmartDataRecordList* CBasicDatabase::Collect(bool found, CSmartByteBuffer& data,
                                              const std::function<bool(unsigned char*)>& next) {
  if (!found) return nullptr;
  auto* list = new CSmartDataRecordList(true);
  do {
    // The next step overwrites the same buffer, so CreateRecord must not keep a pointer into it.
    list->AddAtTail(CreateRecord(data.GetBuffer()));
  } while (next(data.GetBuffer()));
  return list;
}

CSmartDataRecordList* CBasicDatabase::RetrieveMatching(CBaseSearchType& search) {
  if (m_file == nullptr) return nullptr;
  // One read snapshot from the first record to the last (a lock bracket).
  CIsamLockBracket lock;
  // The lock object lives until this function returns, so it also covers the walks in the
  // functions called from here.
  if (m_file->IsVariableRecord()) return RetrieveMatchingVariable(search);
  const unsigned long size = search.GetDataBufferSize();
  if (!HoldsRecord(size)) return nullptr;
  CSmartByteBuffer key;
  // A search without a key selects the whole file, in data file order.
  if (!TakeKey(search, key)) return RetrieveAll(size);
  const short keyNumber = static_cast<short>(search.GetKeyNo() + GetRecordFileNo());
  // The directions are tested in this order, so a search that sets both flags walks forward. With
  // neither flag the key selects a set of equal keys.
  if (search.UseGreaterOrEqual()) return FindGreaterOrEqual(keyNumber, key.GetBuffer(), size);
  if (search.UseLessOrEqual()) return FindLessOrEqual(keyNumber, key.GetBuffer(), size);
  CSmartByteBuffer data(size);
  const bool found = FirstMatch(key.GetBuffer(), data.GetBuffer(), search.GetKeyLen(), keyNumber);
  // NextMatch gets no key; it goes on with the set FirstMatch started on the handle, so no other
  // set may be started in between.
  return Collect(found, data, [&](unsigned char* b) { return NextMatch(b, keyNumber); });
}

CSmartDataRecordList* CBasicDatabase::RetrieveAll(unsigned long bufferSize) {
  CSmartByteBuffer data(bufferSize);
  const short file = GetRecordFileNo();
  const bool found = m_handle->FirstRecord(data.GetBuffer(), file) == 0;
  // Stepping by the file number follows the data file; FindGreaterOrEqual passes a key number to
  // the same call and so follows that index.
  return Collect(found, data, [&](unsigned char* b) { return NXTREC(b, file); });
}

CSmartDataRecordList* CBasicDatabase::FindGreaterOrEqual(short keyNumber, unsigned char* key,
                                                         unsigned long bufferSize) {
  CSmartByteBuffer data(bufferSize);
  const bool found = FirstGreaterEqual(keyNumber, key, data.GetBuffer());
  return Collect(found, data, [&](unsigned char* b) { return NXTREC(b, keyNumber); });
}

CSmartDataRecordList* CBasicDatabase::FindLessOrEqual(short keyNumber, unsigned char* key, unsigned long bufferSize) {
  CSmartByteBuffer data(bufferSize);
  const bool found = FirstLesserEqual(keyNumber, key, data.GetBuffer());
  return Collect(found, data, [&](unsigned char* b) { return m_handle->PreviousRecord(b, keyNumber) == 0; });
}

CSmartDataRecordList* CBasicDatabase::RetrieveMatchingVariable(CBaseSearchType& search) {
  const unsigned long size = std::max(search.GetDataBufferSize(), 1UL);
  CSmartByteBuffer key;
  if (!TakeKey(search, key)) return RetrieveAllVariable(size);
  const short file = GetRecordFileNo();
  const short keyNumber = static_cast<short>(search.GetKeyNo() + file);
  if (search.UseGreaterOrEqual()) return FindGreaterOrEqualVariable(keyNumber, key.GetBuffer(), size);
  if (search.UseLessOrEqual()) return FindLessOrEqualVariable(keyNumber, key.GetBuffer(), size);
  short code = 0;
  // Each match arrives in an array of its own, so this walk needs no buffer size. A null first
  // match gives null instead of an empty list.
  unsigned char* record = FirstVariableMatch(key.GetBuffer(), search.GetKeyLen(), keyNumber, file, code);
  if (record == nullptr) return nullptr;
  auto* list = new CSmartDataRecordList(true);
  while (record != nullptr) {
    list->AddAtTail(CreateRecord(record));
    // Released once the record is built from it, and before the pointer is replaced by the next
    // match.
    delete[] record;
    record = NextVariableMatch(file, keyNumber, code);
  }
  return list;
}

CSmartDataRecordList* CBasicDatabase::RetrieveAllVariable(unsigned long bufferSize) {
  CSmartByteBuffer data(bufferSize);
  int32_t len = static_cast<int32_t>(bufferSize);
  const short code = m_handle->FirstVariableRecord(data.GetBuffer(), GetRecordFileNo(), len);
  // Code 153 counts as success here: the record is current, and the walk below reads it again with
  // a buffer of the right size.
  if (code != 0 && code != 153) return nullptr;
  return RetrieveAllNextVariable(data, GetRecordFileNo());
}

CSmartDataRecordList* CBasicDatabase::FindGreaterOrEqualVariable(short keyNumber, unsigned char* key,
                                                                 unsigned long bufferSize) {
  CSmartByteBuffer data(bufferSize);
  int32_t len = static_cast<int32_t>(bufferSize);
  const short code = m_handle->ReadGreaterOrEqualVariableRecord(keyNumber, key, data.GetBuffer(), len);
  if (code != 0 && code != 153) return nullptr;
  // Passing the key number makes the walk follow the index from the record found; the file number
  // would follow the data file.
  return RetrieveAllNextVariable(data, keyNumber);
}

// The record with the greatest key at or before the key, then the records
// before it in key order, as the fixed-length retrieval goes.
CSmartDataRecordList* CBasicDatabase::FindLessOrEqualVariable(short keyNumber, unsigned char* key,
                                                              unsigned long bufferSize) {
  CSmartByteBuffer data(bufferSize);
  int32_t len = static_cast<int32_t>(bufferSize);
  const short code = m_handle->ReadLessOrEqualVariableRecord(keyNumber, key, data.GetBuffer(), len);
  if (code != 0 && code != 153) return nullptr;
  return RetrieveAllNextVariable(data, keyNumber, true);
}

CSmartDataRecordList* CBasicDatabase::RetrieveAllNextVariable(CSmartByteBuffer& data, short number, bool backwards) {
  auto* list = new CSmartDataRecordList(true);
  short step = 0;
  do {
    // The step before may have brought only part of the record, so each one is read again in full.
    // If this read fails, the walk ends with the records gathered so far.
    if (ReadCurrentWhole(data) != 0) break;
    list->AddAtTail(CreateRecord(data.GetBuffer()));
    if (backwards) {
      // PreviousRecord is given no length, so the buffer must hold the fixed part before the call.
      // The rest arrives with the full read at the top of the loop.
      data.Resize(std::max<unsigned long>(m_file->GetRecordLength(), 1));  // a step brings the fixed part
      step = m_handle->PreviousRecord(data.GetBuffer(), number);
    } else {
      int32_t len = static_cast<int32_t>(data.GetSize());
      // Code 153 from this step does not end the walk: the position has moved on, and the next
      // turn grows the buffer.
      step = m_handle->NextVariableRecord(data.GetBuffer(), number, len);
    }
  } while (step == 0 || step == 153);
  return list;
}

// The value -1 means there is no created file, which keeps it apart from an empty file with 0
// records.
long CBasicDatabase::GetNumberOfRecords() { return Created() ? m_file->GetNumberOfRecords() : -1; }

void CBasicDatabase::GetSchema(CStringArray& out) {
  if (Created()) m_file->GetDODAStrings(out);
}

void CBasicDatabase::RetrieveKeys(short k, CStringArray& out) {
  if (m_file == nullptr) return;
  // One read snapshot from the first record to the last (a lock bracket).
  CIsamLockBracket lock;
  unsigned char key[kKeyBufferSize];
  for (bool found = FRSKEY(key, k); found;) {
    out.push_back(m_file->FormatKey(key, k));
    // The key just read is wiped, so NextKey must go on from the handle's own position and not
    // from these bytes.
    std::memset(key, 0, sizeof key);
    found = m_handle->NextKey(key, static_cast<short>(k + GetRecordFileNo())) != 0;
  }
}

void CBasicDatabase::RetrieveUniqueKeys(short k, CStringArray& out) {
  CStringArray all;
  RetrieveKeys(k, all);
  for (size_t i = 0; i < all.size(); ++i) {
    // Comparing with the neighbour is enough because keys arrive in index order, where equal texts
    // stand together: Ann, Ann, Bob gives Ann, Bob.
    if (i == 0 || all[i] != all[i - 1]) out.push_back(all[i]);
  }
}

CString CBasicDatabase::GetRecordFileName() { return m_file == nullptr ? CString() : m_file->GetDBNameString(); }

// Walks the index from its first key and compares raw bytes, so case counts and the time grows
// with the number of keys.
bool CBasicDatabase::MatchKey(short k, unsigned char* key, int length) {
  if (m_file == nullptr) return false;
  const long keyLength = m_file->GetKeyLength(k);
  // The compared length is the smaller of key length and length, never below 0. A 12-byte key and
  // length 30 compare 12 bytes; length 0 compares none, so the first key found matches.
  const size_t n = std::min<size_t>(static_cast<size_t>(std::max<long>(std::min<long>(keyLength, length), 0)),
                                    kKeyBufferSize);
  unsigned char buffer[kKeyBufferSize];
  CIsamLockBracket lock;
  for (bool found = FRSKEY(buffer, k); found;) {
    if (std::memcmp(buffer, key, n) == 0) return true;
    std::memset(buffer, 0, sizeof buffer);
    found = m_handle->NextKey(buffer, static_cast<short>(k + GetRecordFileNo())) != 0;
  }
  return false;
}
