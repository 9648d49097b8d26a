/*
 * Keeps customers, feet and foot dates in three indexed files that share one CDatabaseImpl. A
 * search object supplies key bytes and a key number, and that number added to the file's base
 * number selects the index. Feet are scrambled on their way in by ScrambledForm and unscrambled on
 * their way out by BuildFoot; customers and foot dates are stored without scrambling. Rewrites and
 * deletes act on the file's current record, so a read has to come first. Methods call each other
 * while holding lock_, so it must allow the same thread to enter again.
 */
#include "recorddb/ClientDatabase.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "isam/Isam.h"
#include "mfc/AsciiText.h"
#include "mfc/StringFormat.h"
#include "recorddb/BuffererKnownAnswer.h"
#include "recorddb/ClientRecordFiles.h"
#include "recorddb/ClientSearches.h"
#include "recorddb/Customer.h"
#include "recorddb/DatabaseImpl.h"
#include "recorddb/Foot.h"
#include "recorddb/FootDateNumber.h"
#include "recorddb/IsamLockBracket.h"
#include "recorddb/Notifier.h"
#include "recorddb/SmartByteRecordList.h"
#include "recorddb/TreeUtilities.h"
#include "recorddb/UncorruptCustomerBuffer.h"

namespace {

constexpr unsigned long kCustomerLength = CCustomerRecordFile::RECORD_LENGTH;  // 323
constexpr unsigned long kFootDateLength = CFootDateRecordFile::RECORD_LENGTH;  // 86
// Size of the first read of a foot. A longer stored form takes a second read into a buffer of the
// length the first one reported.
constexpr int32_t kFootReadLength = 1264;
constexpr unsigned long kStoredFootMinimum = 1262;  // stored form and component length
constexpr int kKeyBytes = 82;                       // scan site, ID, scan date, foot number
// IDs given by callers must be shorter than this, which leaves at least one byte of the field
// free.
constexpr int kIdWidth = 50;

}  // namespace

// ---- construction

CClientDatabase::CClientDatabase(const char* folder, const char* fileSetName, CBufferer* bufferer)
    : db_(std::make_unique<CDatabaseImpl>()),
      customerFile_(std::make_unique<CCustomerRecordFile>(folder, fileSetName)),
      footDateFile_(std::make_unique<CFootDateRecordFile>(folder)),
      componentFile_(std::make_unique<CComponentRecordFile>(folder)),
      bufferer_(bufferer),
      folder_(folder == nullptr ? "" : folder),
      fileSetName_(fileSetName == nullptr ? "" : fileSetName) {
  // The scrambler is tested once, here. Methods that have to scramble or unscramble a foot check
  // this flag and refuse when it is false, while customers and foot dates stay usable.
  buffererPassed_ = bufferer_ != nullptr && bufferer_test::PassesKnownAnswerTest(*bufferer_);
  if (!buffererPassed_) {
    error_ = ERROR_BUFFERER_FAILED;
    CNotifier::Report(CNotifier::NOTIFY_ERROR,
                      "The record scrambler failed its self-test; feet of the database in " + folder_ +
                          " can be neither stored nor read.");
  }
  // Comes after the self-test: OpenRecordFiles sets error_ only when it is still 0, so a scrambler
  // failure is the error that is kept.
  OpenRecordFiles();
}

CClientDatabase::~CClientDatabase() {
  // The explicit resets release the record files before db_, whatever order the members are
  // declared in.
  customerFile_.reset();
  footDateFile_.reset();
  componentFile_.reset();
  db_.reset();
  bufferer_.reset();
}

int CClientDatabase::OpenRecordFiles() {
  // All three files must be open for an answer of 1; one missing file is enough for 0.
  const bool open = customerFile_->IsCreated() && footDateFile_->IsCreated() && componentFile_->IsCreated();
  if (!open && error_ == 0) error_ = ERROR_FILES_NOT_OPEN;
  return open ? 1 : 0;
}

short CClientDatabase::CustomerFile() const { return customerFile_->GetBaseFileNo(); }
short CClientDatabase::FootDateFile() const { return footDateFile_->GetBaseFileNo(); }
short CClientDatabase::ComponentFile() const { return componentFile_->GetBaseFileNo(); }

CClientDatabase::CWriteTransaction::CWriteTransaction(CClientDatabase& db)
    : db_(*db.db_), lock_(db.lock_), status_(db_.BeginTransaction()), open_(status_ == 0) {}

CClientDatabase::CWriteTransaction::~CWriteTransaction() {
  // A method that returns early without Commit or CommitIf gets its changes undone here.
  if (open_) db_.AbortTransaction();
}

short CClientDatabase::CWriteTransaction::Commit() {
  // When the transaction could not begin, the code of that failure is returned; when it has
  // already been ended, kNoTransaction.
  if (!open_) return status_ != 0 ? status_ : isam::kNoTransaction;
  // Cleared before the commit, so the destructor does not abort afterwards, even when the commit
  // itself fails.
  open_ = false;
  return db_.CommitTransaction();
}

short CClientDatabase::CWriteTransaction::CommitIf(short code) {
  // Lets a method run its steps and end with one call: 0 commits and returns the commit's own
  // code, anything else aborts.
  if (code == 0) return Commit();
  if (open_) {
    open_ = false;
    db_.AbortTransaction();
  }
  // The caller gets the code that caused the abort, not the result of aborting.
  return code;
}

// ---- general

void CClientDatabase::GetSchemaInfo(CStringArray& out) {
  out.push_back("-- Customer Record Schema --");
  customerFile_->GetDODAStrings(out);
  out.push_back("-- Foot Record Schema --");
  componentFile_->GetDODAStrings(out);
  out.push_back("-- Foot Date Record Schema --");
  footDateFile_->GetDODAStrings(out);
}

void CClientDatabase::GetCreationReport(CStringArray& out) {
  out.push_back(GetRecFileCreationStr(*customerFile_));
  out.push_back(GetRecFileCreationStr(*componentFile_));
  out.push_back(GetRecFileCreationStr(*footDateFile_));
}

CString CClientDatabase::GetRecFileCreationStr(CBaseRecordFile& file) {
  CString text = file.GetDBNameString() + file.GetDataFileExt();
  if (!file.IsCreated()) return text + " Not Created";
  return text + (file.WasNew() ? " Was New" : " Existed and Open");
}

long CClientDatabase::GetCustomerRecKeyLength(short k) { return customerFile_->GetKeyLength(k); }
long CClientDatabase::GetFootRecKeyLength(short k) { return componentFile_->GetKeyLength(k); }
long CClientDatabase::GetNumberOfCustomerRecords() { return customerFile_->GetNumberOfRecords(); }
long CClientDatabase::GetNumberOfFootRecords() {
  // Counts the entries of the component file's second index, whose keys are foot number and ID,
  // instead of asking the file for its record count.
  return db_->CountKeys(static_cast<short>(ComponentFile() + 2));
}

// ---- customers

CString CClientDatabase::CreateUniqueID(const char* prefix) {
  // Builds an ID from the prefix and counts its last character up in base 36 until the ID index
  // has no such key. "abc" gives ABC0000; if that is taken, ABC0001 and so on to ABC000Z, then
  // ABC00010. An empty result means the prefix was unusable or no ID of allowed length was free.
  // Nothing is written, so the ID is not reserved until a customer is inserted with it.
  CSingleLock hold(lock_);
  if (prefix == nullptr || prefix[0] == 0 || std::strlen(prefix) >= kIdWidth) return CString();
  CString base = mfc::Trim(prefix);
  // A prefix of blanks only is empty after trimming and becomes seven zeros, so base.back() below
  // always has a character to read.
  if (base.size() < 7) base.append(7 - base.size(), '0');
  base = mfc::MakeUpper(base);
  const std::size_t n = base.size();

  auto padded = [](CString text) {
    // The lookup key is the full 50-byte ID field, filled up with blanks.
    text.resize(kIdWidth, ' ');
    return text;
  };
  auto base36 = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    // Any other character counts as 0: SMITH-J- is followed by SMITH-J1.
    return 0;
  };
  CString candidate = padded(base);
  long counter = base36(base.back());
  const short idKey = static_cast<short>(CustomerFile() + 1);
  while (db_->FindKey(reinterpret_cast<unsigned char*>(candidate.data()), idKey) != 0) {
    ++counter;
    CString digits;
    for (long value = counter; value > 0 || digits.empty(); value /= 36) {
      // The lowest digit comes out first, so each one goes in at the front: 36 gives "0", then
      // "10".
      digits.insert(digits.begin(), "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[value % 36]);
    }
    // Counted-up IDs have at most 48 characters. This also ends the search, since the digits keep
    // growing.
    if (n - 1 + digits.size() >= 49) return CString();
    // The digits replace only the last character of the base, so a second digit makes the ID
    // longer and leaves the prefix whole.
    candidate = padded(base.substr(0, n - 1) + digits);
  }
  candidate.erase(candidate.find_last_not_of(' ') + 1);
  return candidate;
}

short CClientDatabase::InsertCustomer(CCustomer& c) {
  CSingleLock hold(lock_);
  unsigned long size = 0;
  CSmartByteBuffer stored(c.CopyDataBuffer(size), size);
  return db_->AddRecord(stored.GetBuffer(), CustomerFile());
}

short CClientDatabase::InsertCustomerReturnAsCurrent(CCustomer& c) {
  CSingleLock hold(lock_);
  const short code = InsertCustomer(c);
  if (code != 0) return code;
  // The new record is read back so that c carries the ID exactly as it was stored. With
  // ERROR_READ_BACK the customer is already in the file, and inserting it again would be a second
  // attempt at the same record.
  std::unique_ptr<CCustomer> stored(GetCurrentCustomer());
  if (stored == nullptr) return ERROR_READ_BACK;
  c.SetIDString(stored->GetIDString());
  return 0;
}

short CClientDatabase::OverWriteCustomer(CCustomer& c) {
  CSingleLock hold(lock_);
  unsigned long size = 0;
  CSmartByteBuffer stored(c.CopyDataBuffer(size), size);
  // Replaces whichever customer record is current, without comparing IDs. Callers that have not
  // just read the customer use SetCurrentOverwriteCustomer.
  return db_->RewriteRecord(stored.GetBuffer(), CustomerFile());
}

short CClientDatabase::SetCurrentOverwriteCustomer(CCustomer& c) {
  CSingleLock hold(lock_);
  CCustomerByIdSearch byId(c.GetIDString().c_str());
  // The customer read here is not used; the read makes its record the current one, which
  // OverWriteCustomer then replaces.
  std::unique_ptr<CCustomer> current(RetrieveExactCustomer(byId));
  if (current == nullptr) return NO_RECORD;
  return OverWriteCustomer(c);
}

CCustomer* CClientDatabase::GetCurrentCustomer() {
  CSingleLock hold(lock_);
  unsigned char buffer[kCustomerLength] = {};
  if (db_->ReReadRecord(CustomerFile(), buffer) != 0) return nullptr;
  return new CCustomer(buffer, true);
}

CCustomer* CClientDatabase::GetFirstCustomer() {
  CSingleLock hold(lock_);
  unsigned char buffer[kCustomerLength] = {};
  if (db_->FirstRecord(buffer, CustomerFile()) != 0) return nullptr;
  return new CCustomer(buffer, true);
}

CCustomer* CClientDatabase::GetNextCustomer() {
  CSingleLock hold(lock_);
  unsigned char buffer[kCustomerLength] = {};
  // Goes on from the current record of the customer file, so a walk starts with GetFirstCustomer,
  // and other customer reads in between move its position.
  if (db_->NextRecord(buffer, CustomerFile()) != 0) return nullptr;
  return new CCustomer(buffer, true);
}

CCustomer* CClientDatabase::RetrieveExactCustomer(CSearchType& s) {
  CSingleLock hold(lock_);
  unsigned char buffer[kCustomerLength] = {};
  const short key = static_cast<short>(CustomerFile() + s.GetKeyNo());
  if (db_->ReadEqualRecord(s.GetKeyBuffer().get(), buffer, key) != 0) return nullptr;
  // Repairs only this copy. The stored record stays as it is until RepairCustomerStrings or an
  // overwrite writes it back.
  CUncorruptCustomerBuffer().FixStringFields(buffer);
  return new CCustomer(buffer, true);
}

short CClientDatabase::RetrieveMatchingCustomers(CSearchType& s, CSmartByteRecordList& out) {
  CSingleLock hold(lock_);
  CIsamLockBracket isamLock;  // one read snapshot for the whole listing
  unsigned char buffer[kCustomerLength] = {};
  const short key = static_cast<short>(CustomerFile() + s.GetKeyNo());
  short code = db_->FirstInSet(s.GetKeyBuffer().get(), buffer, s.GetKeyLen(), key);
  while (code == 0) {
    out.AddTail(new CCustomer(buffer, true));
    code = db_->NextInSet(buffer, key);
  }
  // NO_RECORD is the normal end of the set, so a search without matches also gives 0. After any
  // other code, out still holds the customers read so far.
  return code == NO_RECORD ? 0 : code;
}

short CClientDatabase::RetrieveMatchingCustomers(CSearchType& s, CSmartByteBufferList& out) {
  CSingleLock hold(lock_);
  CIsamLockBracket isamLock;  // one read snapshot for the whole listing
  const short key = static_cast<short>(CustomerFile() + s.GetKeyNo());
  CSmartByteBuffer buffer(kCustomerLength);
  std::memset(buffer.GetBuffer(), 0, kCustomerLength);
  short code = db_->FirstInSet(s.GetKeyBuffer().get(), buffer.GetBuffer(), s.GetKeyLen(), key);
  // A list set up for another record size is emptied first; one that already has the right size
  // keeps its entries and the matches are appended.
  if (out.GetBufferSize() != kCustomerLength) {
    out.Flush();
    out.SetBufferSize(kCustomerLength);
  }
  CUncorruptCustomerBuffer repair;
  while (code == 0) {
    if (repair.DebugStringFields(buffer.GetBuffer())) repair.FixStringFields(buffer.GetBuffer());
    // Detach gives the array away to the list, so the next read needs a new, zeroed buffer.
    out.AddTail(buffer.Detach());
    buffer = CSmartByteBuffer(kCustomerLength);
    std::memset(buffer.GetBuffer(), 0, kCustomerLength);
    code = db_->NextInSet(buffer.GetBuffer(), key);
  }
  return code == NO_RECORD ? 0 : code;
}

short CClientDatabase::DeleteCustomer(CSearchType& s) {
  CSingleLock hold(lock_);
  unsigned char buffer[kCustomerLength] = {};
  const short key = static_cast<short>(CustomerFile() + s.GetKeyNo());
  // Makes the matching record current; DeleteRecord is told only the file, not the customer.
  const short code = db_->ReadEqualRecord(s.GetKeyBuffer().get(), buffer, key);
  if (code != 0) return code;
  return db_->DeleteRecord(CustomerFile());
}

void CClientDatabase::RepairCustomerStrings(CString& report) {
  CSingleLock hold(lock_);
  CIsamLockBracket isamLock;  // one read snapshot for the whole listing
  CUncorruptCustomerBuffer repair;
  int checked = 0;
  int repaired = 0;
  CString details;
  unsigned char first[kCustomerLength] = {};
  short code = db_->FirstRecord(first, CustomerFile());
  while (code == 0) {
    ++checked;
    // Walks the whole customer file and rewrites only the records whose string fields need it.
    if (repair.DebugStringFields(first)) {
      unsigned char again[kCustomerLength] = {};
      db_->ReReadRecord(CustomerFile(), again);
      CString line = "fixing strings for " + CCustomer(first, true).GetIDString() + ": ";
      // The rewrite goes to the current record, so it is done only when a second read proves that
      // this is still the record just examined. Otherwise one customer could be written over
      // another.
      if (std::memcmp(first, again, kCustomerLength) != 0) {
        line += "ERROR current record not same as that retrieved!\n";
      } else {
        repair.FixStringFields(first);
        const short rewritten = db_->RewriteRecord(first, CustomerFile());
        if (rewritten == 0) {
          ++repaired;
          // Runs only after a successful rewrite and before the walk moves on to the next record.
          db_->AfterRewrite(CustomerFile());
        } else {
          line += mfc::FormatString("ERROR record not rewritten, code %d\n", rewritten);
        }
      }
      details += line;
    }
    // Cleared so that nothing of the previous customer is left in the buffer for the next read.
    std::memset(first, 0, sizeof first);
    code = db_->NextRecord(first, CustomerFile());
  }
  report = mfc::FormatString("Records checked: %d ... Records repaired:  %d\n", checked, repaired) + details;
}

// ---- feet

CFoot* CClientDatabase::BuildFoot(unsigned char* record, unsigned long length, bool withComponents) {
  // A shorter record cannot be a foot, and the scrambler may touch up to 1252 bytes, so the length
  // is checked before it is called. Callers must expect null.
  if (record == nullptr || length < kStoredFootMinimum) return nullptr;
  // Works in place: afterwards the caller's buffer holds the plain form and must not be
  // unscrambled a second time.
  bufferer_->Unscramble(record);
  return withComponents ? new CFoot(record, length, true) : new CFoot(record, length, true, 0);
}

// The foot's complete stored form, scrambled; 0, or why it cannot be stored.
short CClientDatabase::ScrambledForm(CFoot& f, CSmartByteBuffer& stored, unsigned long& length) {
  length = 0;
  stored = CSmartByteBuffer(f.CopyCompleteDataBuffer(length), length);
  if (stored.IsNull() || length < kStoredFootMinimum) return ERROR_FOOT_NOT_STORABLE;
  // The key bytes are copied beforehand because Scramble overwrites the buffer it is given.
  unsigned char keys[kKeyBytes];
  std::memcpy(keys, stored.GetBuffer(), kKeyBytes);
  bufferer_->Scramble(stored.GetBuffer());
  // Changed key bytes would file the foot where no search finds it.
  return std::memcmp(keys, stored.GetBuffer(), kKeyBytes) == 0 ? 0 : ERROR_BUFFERER_FAILED;
}

short CClientDatabase::AddFoot(CFoot& f) {
  CSmartByteBuffer stored;
  unsigned long length = 0;
  const short code = ScrambledForm(f, stored, length);
  if (code != 0) return code;
  return db_->AddVariableRecord(stored.GetBuffer(), ComponentFile(), static_cast<int32_t>(length));
}

short CClientDatabase::RewriteFoot(CFoot& f) {
  CSmartByteBuffer stored;
  unsigned long length = 0;
  const short code = ScrambledForm(f, stored, length);
  if (code != 0) return code;
  // Replaces the component file's current record, so the foot must have been read just before.
  return db_->RewriteVariableRecord(stored.GetBuffer(), static_cast<int32_t>(length), ComponentFile());
}

// Gives the foot the first free number of its customer and adds it; a number
// taken in the meantime moves it on to the next.
short CClientDatabase::AddNumberedFoot(CFoot& f) {
  CString id = f.GetIDString();
  // With feet 1 and 2 stored, 3 is tried first and, if it proves to be a duplicate, 4. Any code
  // other than a duplicate ends the loop, and f keeps the number last tried.
  long n = NextAvailableFootNum(id);
  short code;
  do {
    f.SetLocalFootNumber(static_cast<int32_t>(n++));
    code = AddFoot(f);
  } while (code == isam::kDuplicateKey);
  return code;
}

long CClientDatabase::NextAvailableFootNum(CString& id) {
  CSingleLock hold(lock_);
  const short key = static_cast<short>(ComponentFile() + 2);
  // Looks up 1, 2, 3 and so on until a key is absent, so gaps are filled: with feet 1, 2 and 4
  // stored the answer is 3. Each number tried costs one index lookup.
  for (long n = 1;; ++n) {
    CUniqueFootByNumIdSearch byNumber(id.c_str(), n);
    if (db_->FindKey(byNumber.GetKeyBuffer().get(), key) == 0) return n;
  }
}

short CClientDatabase::InsertFoot(CFoot& f) {
  CSingleLock hold(lock_);
  if (!buffererPassed_) return ERROR_BUFFERER_FAILED;
  // The foot and its foot-date record are added in one transaction, so neither is stored without
  // the other.
  CWriteTransaction transaction(*this);
  if (transaction.Status() != 0) return transaction.Status();
  short code = AddNumberedFoot(f);
  // Must follow AddNumberedFoot, because only then does f carry its final number.
  if (code == 0) code = InsertFootDate(f);
  return transaction.CommitIf(code);
}

short CClientDatabase::InsertFoot(CFoot& f, CFootDateNumber& d) {
  CSingleLock hold(lock_);
  if (!buffererPassed_) return ERROR_BUFFERER_FAILED;
  CWriteTransaction transaction(*this);
  if (transaction.Status() != 0) return transaction.Status();
  CString id = f.GetIDString();
  // Foot and date record get the same number, chosen once. Unlike AddNumberedFoot this does not
  // move on to the next number: a duplicate is returned to the caller and the transaction is
  // undone.
  const auto n = static_cast<int32_t>(NextAvailableFootNum(id));
  f.SetLocalFootNumber(n);
  d.SetFootNumber(n);
  short code = AddFoot(f);
  if (code == 0) code = InsertFootDate(d);
  return transaction.CommitIf(code);
}

short CClientDatabase::InsertFootByScanDate(CFoot& f) {
  CSingleLock hold(lock_);
  if (!buffererPassed_) return ERROR_BUFFERER_FAILED;
  CWriteTransaction transaction(*this);
  if (transaction.Status() != 0) return transaction.Status();
  short code = AddNumberedFoot(f);
  if (code == 0) {
    CFootDateNumber d(f);
    // The date record is filed under the foot's own date. It is built here and not in
    // InsertFootDate(f) so that the date can be set before it is added.
    d.SetInsertDate(f.GetDate());
    code = InsertFootDate(d);
  }
  return transaction.CommitIf(code);
}

short CClientDatabase::ImportFoot(CFoot& f, bool addDateRecord) {
  CSingleLock hold(lock_);
  if (!buffererPassed_) return ERROR_BUFFERER_FAILED;
  // A foot without a number is handled as a new one: it gets the next free number and always a
  // date record, whatever addDateRecord says.
  if (f.GetLocalFootNumber() < 1) return InsertFoot(f);
  CWriteTransaction transaction(*this);
  if (transaction.Status() != 0) return transaction.Status();
  // A numbered foot keeps its number. If that is taken, the duplicate code is returned and nothing
  // is stored.
  short code = AddFoot(f);
  if (code == 0 && addDateRecord) {
    CFootDateNumber d(f);
    d.SetInsertDate(f.GetDate());
    code = InsertFootDate(d);
  }
  return transaction.CommitIf(code);
}

short CClientDatabase::OverWriteFoot(CFoot& f) {
  CSingleLock hold(lock_);
  if (!buffererPassed_) return ERROR_BUFFERER_FAILED;
  // A number below 1 means the foot was never filed, so it is added instead of rewritten.
  if (f.GetLocalFootNumber() < 1) return InsertFoot(f);
  return RewriteFoot(f);
}

CFoot* CClientDatabase::RetrieveExactFoot(CSearchType& s) {
  CSingleLock hold(lock_);
  if (!buffererPassed_) return nullptr;
  const short key = static_cast<short>(ComponentFile() + s.GetKeyNo());
  std::vector<unsigned char> buffer(kFootReadLength, 0);
  int32_t length = kFootReadLength;
  // On input length is the room in the buffer, on return the length of the record. A foot of 3000
  // bytes fails with kBufferTooSmall and leaves 3000 in length, and the second read then has room
  // for all of it.
  short code = db_->ReadEqualVariableRecord(s.GetKeyBuffer().get(), buffer.data(), length, key);
  if (code == isam::kBufferTooSmall && length > kFootReadLength) {
    buffer.assign(static_cast<std::size_t>(length), 0);
    code = db_->ReadEqualVariableRecord(s.GetKeyBuffer().get(), buffer.data(), length, key);
  }
  if (code != 0) return nullptr;
  // The smaller of the two lengths keeps BuildFoot within the bytes the buffer really has.
  const auto available = static_cast<unsigned long>(std::min<int32_t>(length, static_cast<int32_t>(buffer.size())));
  return BuildFoot(buffer.data(), available, true);
}

short CClientDatabase::RetrieveFeet(CSearchType& s, CSmartByteRecordList& out, bool withComponents) {
  CSingleLock hold(lock_);
  CIsamLockBracket isamLock;  // one read snapshot for the whole listing
  if (!buffererPassed_) return ERROR_BUFFERER_FAILED;
  const short file = ComponentFile();
  const short key = static_cast<short>(file + s.GetKeyNo());
  short code = 0;
  unsigned char* record = db_->FirstInVariableSet(s.GetKeyBuffer().get(), s.GetKeyLen(), key, file, code);
  while (record != nullptr) {
    // Each set call hands over a new array; this frees it at the end of every turn.
    CSmartByteBuffer owned(record);
    // Asks for the length of the file's current record, so it must come before NextInVariableSet
    // moves on.
    const long length = isam::CurrentVariableLength(file);
    // Records too short to be a foot are left out of the list without an error.
    if (CFoot* foot = BuildFoot(record, static_cast<unsigned long>(length), withComponents)) out.AddTail(foot);
    record = db_->NextInVariableSet(file, key, code);
  }
  // The code of the last set call is passed on as it is; NO_RECORD is not turned into 0 as in the
  // customer listings.
  return code;
}

short CClientDatabase::RetrieveMatchingFeet(CSearchType& s, CSmartByteRecordList& out) {
  return RetrieveFeet(s, out, false);
}

short CClientDatabase::RetrieveMatchingFeetWithComponents(CSearchType& s, CSmartByteRecordList& out) {
  return RetrieveFeet(s, out, true);
}

// Reads the rest of a record the first read could not hold.
CFoot* CClientDatabase::ReadWholeFoot(short code, CSmartByteBuffer& buffer, int32_t length) {
  if (code != 0) return nullptr;
  // The first read may succeed and still report a length beyond the buffer. The record is then
  // current, so ReadVariableRecord can fetch it whole without a key.
  if (length > static_cast<int32_t>(buffer.GetSize())) {
    buffer = CSmartByteBuffer(static_cast<unsigned long>(length));
    int32_t size = length;
    if (db_->ReadVariableRecord(ComponentFile(), buffer.GetBuffer(), size) != 0) return nullptr;
  }
  return BuildFoot(buffer.GetBuffer(), static_cast<unsigned long>(length), true);
}

CFoot* CClientDatabase::GetFirstFoot() {
  CSingleLock hold(lock_);
  if (!buffererPassed_) return nullptr;
  CSmartByteBuffer buffer(static_cast<unsigned long>(kFootReadLength));
  // Goes in as the size of the buffer and comes back as the length of the record, which
  // ReadWholeFoot compares with that size.
  int32_t length = kFootReadLength;
  const short code = db_->FirstVariableRecord(buffer.GetBuffer(), ComponentFile(), length);
  return ReadWholeFoot(code, buffer, length);
}

CFoot* CClientDatabase::GetNextFoot() {
  CSingleLock hold(lock_);
  if (!buffererPassed_) return nullptr;
  CSmartByteBuffer buffer(static_cast<unsigned long>(kFootReadLength));
  int32_t length = kFootReadLength;
  const short code = db_->NextVariableRecord(buffer.GetBuffer(), ComponentFile(), length);
  return ReadWholeFoot(code, buffer, length);
}

short CClientDatabase::UpdateMatchingFeet(CSearchType& s, const char* newId) {
  CSingleLock hold(lock_);
  if (!buffererPassed_) return ERROR_BUFFERER_FAILED;
  if (newId == nullptr || std::strlen(newId) >= kIdWidth) return ERROR_BAD_ARGUMENT;
  CWriteTransaction transaction(*this);
  if (transaction.Status() != 0) return transaction.Status();

  const short file = ComponentFile();
  const short key = static_cast<short>(file + s.GetKeyNo());
  short firstCode = 0;
  // Only the code matters here: it tells a failed search from an empty one. The record itself is
  // freed at once.
  delete[] db_->FirstInVariableSet(s.GetKeyBuffer().get(), s.GetKeyLen(), key, file, firstCode);
  short result = (firstCode == 0 || firstCode == NO_RECORD) ? 0 : firstCode;

  CSmartByteRecordList feet;
  // The full list is made before anything is changed. The new ID alters the keys of the index
  // being searched, so rewriting during the walk could skip feet or meet them twice.
  RetrieveMatchingFeet(s, feet);
  for (POSITION pos = feet.GetHeadPosition(); pos != nullptr;) {
    auto* listed = static_cast<CFoot*>(feet.GetNext(pos));
    CUniqueFootByNumIdSearch byNumber(listed->GetIDString().c_str(), listed->GetLocalFootNumber());
    // The listed feet were built without components. Reading each one again brings the components
    // along, so the rewrite keeps them, and makes the foot the current record that OverWriteFoot
    // replaces.
    std::unique_ptr<CFoot> foot(RetrieveExactFoot(byNumber));
    if (foot == nullptr) {
      if (result == 0) result = NO_RECORD;
      continue;
    }
    foot->SetIDString(CString(newId));
    const short code = OverWriteFoot(*foot);
    // The first error is kept and the loop goes on, but one error is enough for CommitIf to undo
    // the change for every foot.
    if (code != 0 && result == 0) result = code;
  }
  feet.Flush();
  return transaction.CommitIf(result);
}

short CClientDatabase::DeleteFoot(CSearchType& s) {
  CSingleLock hold(lock_);
  CWriteTransaction transaction(*this);
  if (transaction.Status() != 0) return transaction.Status();
  std::vector<unsigned char> buffer(kFootReadLength, 0);
  const short key = static_cast<short>(ComponentFile() + s.GetKeyNo());
  // The bytes read are not used, so no unscrambling is needed; the read makes the foot current for
  // the delete. The early returns below leave the abort to the transaction's destructor.
  short code = db_->ReadEqualRecord(s.GetKeyBuffer().get(), buffer.data(), key);
  if (code != 0) return code;
  code = db_->DeleteVariableRecord(ComponentFile());
  if (code != 0) return code;
  // A foot stored without a foot-date record (an import may) has none to lose.
  CFootDateSearch footDate(s.GetKeyBuffer().get(), s.GetKeyLen());
  // The foot-date file is searched with the same key bytes that found the foot.
  code = DeleteFootDateRecord(footDate);
  return transaction.CommitIf(code == NO_RECORD ? 0 : code);
}

short CClientDatabase::FootExists(CSearchType& s) {
  CSingleLock hold(lock_);
  const short n = s.GetKeyLen();
  if (n <= 0) return 0;
  // The four extra bytes take the record position that follows the key.
  std::vector<unsigned char> found(static_cast<std::size_t>(n) + 4, 0);
  const short key = static_cast<short>(ComponentFile() + s.GetKeyNo());
  // Finds the first key at or after the one wanted; 0 means that there is none. Whether it is the
  // wanted key is decided by the comparison at the end.
  if (db_->GreaterOrEqualKey(s.GetKeyBuffer().get(), found.data(), key) == 0) return 0;
  // Both component indexes keep the ID upper-cased: compare the search's ID so.
  const std::unique_ptr<unsigned char[]> given = s.GetKeyBuffer();
  std::vector<unsigned char> wanted(given.get(), given.get() + n);
  // Keys of index 2 start with the four-byte foot number, so their ID is in bytes 4 to 53; in the
  // other index it starts at byte 0. Number bytes must not be upper-cased, since one of them may
  // happen to equal a small letter.
  const std::size_t idStart = s.GetKeyNo() == 2 ? 4 : 0;
  for (std::size_t i = idStart; i < wanted.size() && i < idStart + kIdWidth; ++i) {
    wanted[i] = static_cast<unsigned char>(mfc::ToUpperAscii(static_cast<char>(wanted[i])));
  }
  // Compares only the length of the search's key, so a search with a partial key is satisfied by
  // any foot whose key begins with it.
  return std::memcmp(found.data(), wanted.data(), static_cast<std::size_t>(n)) == 0 ? 1 : 0;
}

// ---- foot dates

short CClientDatabase::InsertFootDate(CFoot& f) {
  CSingleLock hold(lock_);
  CFootDateNumber d(f);
  return InsertFootDate(d);
}

short CClientDatabase::InsertFootDate(CFootDateNumber& d) {
  CSingleLock hold(lock_);
  unsigned long size = 0;
  CSmartByteBuffer stored(d.CopyBuffer(size), size);
  return db_->AddVariableRecord(stored.GetBuffer(), FootDateFile(), static_cast<int32_t>(size));
}

short CClientDatabase::OverWriteFootDateNumber(CFootDateNumber& d) {
  CSingleLock hold(lock_);
  unsigned long size = 0;
  CSmartByteBuffer stored(d.CopyBuffer(size), size);
  CUniqueFootByNumIdSearch byNumber(d.GetIDString().c_str(), d.GetFootNumber());
  // Besides telling whether the record exists, this read makes it the current one for the rewrite
  // below.
  std::unique_ptr<CFootDateNumber> existing(RetrieveExactFootDateNumber(byNumber));
  if (existing != nullptr) {
    return db_->RewriteVariableRecord(stored.GetBuffer(), static_cast<int32_t>(size), FootDateFile());
  }
  return db_->AddVariableRecord(stored.GetBuffer(), FootDateFile(), static_cast<int32_t>(size));
}

short CClientDatabase::DeleteFootDateRecord(CSearchType& s) {
  // Takes no lock itself; DeleteFoot calls it with the lock held and inside its transaction.
  unsigned char buffer[kFootDateLength] = {};
  const short key = static_cast<short>(FootDateFile() + s.GetKeyNo());
  const short code = db_->ReadEqualRecord(s.GetKeyBuffer().get(), buffer, key);
  if (code != 0) return code;
  return db_->DeleteVariableRecord(FootDateFile());
}

CFootDateNumber* CClientDatabase::RetrieveExactFootDateNumber(CSearchType& s) {
  CSingleLock hold(lock_);
  // Callers may pass a search made for feet, such as CUniqueFootByNumIdSearch. Its key bytes are
  // kept, but the key number has to be the one that belongs to the foot-date file.
  CFootDateSearch byKey(s.GetKeyBuffer().get(), s.GetKeyLen());
  unsigned char buffer[kFootDateLength] = {};
  const short key = static_cast<short>(FootDateFile() + byKey.GetKeyNo());
  if (db_->ReadEqualRecord(byKey.GetKeyBuffer().get(), buffer, key) != 0) return nullptr;
  return new CFootDateNumber(buffer);
}

CFootDateNumber* CClientDatabase::GetFirstFootDateRec() {
  CSingleLock hold(lock_);
  unsigned char buffer[kFootDateLength] = {};
  if (db_->FirstRecord(buffer, FootDateFile()) != 0) return nullptr;
  return new CFootDateNumber(buffer);
}

CFootDateNumber* CClientDatabase::GetNextFootDateRec() {
  CSingleLock hold(lock_);
  unsigned char buffer[kFootDateLength] = {};
  if (db_->NextRecord(buffer, FootDateFile()) != 0) return nullptr;
  return new CFootDateNumber(buffer);
}

short CClientDatabase::RetrieveMatchingInsertions(CSearchType& s, CSmartByteRecordList& out) {
  CSingleLock hold(lock_);
  CIsamLockBracket isamLock;  // one read snapshot for the whole listing
  unsigned char buffer[kFootDateLength] = {};
  const short key = static_cast<short>(FootDateFile() + s.GetKeyNo());
  // Lists from the first key at or after the search's key to the end of the index, not only equal
  // keys. When there is no such record, the code of this read is returned.
  const short code = db_->ReadGreaterOrEqualRecord(key, s.GetKeyBuffer().get(), buffer);
  if (code != 0) return code;
  do {
    out.AddTail(new CFootDateNumber(buffer));
    std::memset(buffer, 0, sizeof buffer);
  } while (db_->NextRecord(buffer, key) == 0);
  return 0;
}

short CClientDatabase::RetrieveSpanMatchingInsertions(CSearchType& s, long end, CSmartByteRecordList& out) {
  CSingleLock hold(lock_);
  CIsamLockBracket isamLock;  // one read snapshot for the whole listing
  const short key = static_cast<short>(FootDateFile() + s.GetKeyNo());
  std::vector<unsigned char> keyBuffer(static_cast<std::size_t>(s.GetKeyLen()) + 5, 0);
  // Walks the keys and reads a record only once its time is known to be within the span, so the
  // first key past the end costs no record read.
  long position = db_->GreaterOrEqualKey(s.GetKeyBuffer().get(), keyBuffer.data(), key);
  CTreeUtilities utilities;
  while (position != 0) {
    // The time is the 16 text bytes of the key; the position bytes follow.
    if (utilities.BufferToTime(reinterpret_cast<const char*>(keyBuffer.data()), 16) > end) break;
    unsigned char record[kFootDateLength] = {};
    // A record that cannot be read is left out and the walk goes on.
    if (db_->ReadRecordAt(position, record, FootDateFile()) == 0) out.AddTail(new CFootDateNumber(record));
    std::fill(keyBuffer.begin(), keyBuffer.end(), 0);
    position = db_->NextKey(keyBuffer.data(), key);
  }
  return 0;
}

// ---- key listings

void CClientDatabase::ListKeys(short keyNumber, int keyBufferSize, CStringArray& out,
                               CString (*format)(unsigned char*, short), short k) {
  CSingleLock hold(lock_);
  CIsamLockBracket isamLock;
  // Must have room for the longest key of the index and for the position bytes behind it.
  std::vector<unsigned char> key(static_cast<std::size_t>(keyBufferSize), 0);
  long position = db_->FirstKey(key.data(), keyNumber);
  while (position != 0) {
    out.push_back(format(key.data(), k));
    // A shorter key would otherwise be followed by remains of the one before it, which could show
    // up in the listing.
    std::fill(key.begin(), key.end(), 0);
    position = db_->NextKey(key.data(), keyNumber);
    // Checked after a key has been listed, so a stop request ends the listing early but keeps what
    // is already in out.
    if (stop_ != nullptr && *stop_) break;
  }
}

void CClientDatabase::RetrieveAllCustomerKeys(short k, CStringArray& out) {
  // A key number beyond the file's indexes leaves out unchanged.
  if (k > customerFile_->GetNumKeys()) return;
  ListKeys(static_cast<short>(CustomerFile() + k), 256, out,
           [](unsigned char* key, short) { return mfc::FormatString("[%s]", KeyText(key, 0, 255).c_str()); }, k);
}

void CClientDatabase::RetrieveAllFootKeys(short k, CStringArray& out) {
  if (k > componentFile_->GetNumKeys()) return;
  // ListKeys takes a plain function pointer, so the lambda can capture nothing and receives k as
  // its second argument.
  ListKeys(static_cast<short>(ComponentFile() + k), 256, out,
           [](unsigned char* key, short number) -> CString {
             if (number == 1) return mfc::FormatString("[%s]", KeyText(key, 0, kIdWidth).c_str());
             // In this index the foot number fills bytes 0 to 3 and the ID begins at byte 4.
             if (number == 2) return mfc::FormatString("[%ld, %s]", KeyFootNumber(key), KeyText(key, 4, kIdWidth).c_str());
             return CString();
           },
           k);
}

void CClientDatabase::RetrieveAllFootDateKeys(short k, CStringArray& out) {
  if (k > footDateFile_->GetNumKeys()) return;
  // Texts are taken from the first 66 bytes at most, so the last byte of the 67 is never part of
  // one. For key 3 that is the four number bytes and 62 of text.
  ListKeys(static_cast<short>(FootDateFile() + k), 67, out,
           [](unsigned char* key, short number) -> CString {
             if (number == 1 || number == 2) return mfc::FormatString("[%s]", KeyText(key, 0, 66).c_str());
             if (number == 3) return mfc::FormatString("[%ld, %s]", KeyFootNumber(key), KeyText(key, 4, 62).c_str());
             return CString();
           },
           k);
}
