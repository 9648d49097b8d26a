/*
 * Walks the old file's records by their ID key. For each one it reads the whole variable-length
 * record, checks that the customer exists, scrambles the bytes in place and adds them to the
 * component file, plus a date record where none is found. Outcomes collect as text lines in
 * results_, and LogToFile writes whatever lines are there when it is called. FinishWithBackup
 * makes a second walk of its own and compares stored bytes, so it relies on the files and not on
 * what Run returned. Setup has to come first, because both walks use the pointers it keeps.
 */
#include "recorddb/FootConverter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "kabrin/FileHelpers.h"
#include "kabrin/PathMap.h"
#include "mfc/AsciiText.h"
#include "mfc/StringFormat.h"
#include "recorddb/BaseRecordFile.h"
#include "recorddb/Bufferer.h"
#include "recorddb/ByteImage.h"
#include "recorddb/DatabaseImpl.h"
#include "recorddb/FootDateNumber.h"

namespace {

// The regular end of a walk. Any other non-zero code from FirstRecord or NextRecord makes the walk
// fail.
constexpr short kNoRecord = 101;
constexpr short kDuplicateKey = 2;
// On this code GetCurrentFoot grows its buffer to the length that the read handed back and reads
// again.
constexpr short kBufferTooSmall = 153;

// Key numbers within the files (added to each file's data file number).
constexpr short kCustomerIdKey = 1;
constexpr short kFootDateNumberKey = 3;
constexpr short kComponentIdKey = 1;
constexpr short kComponentNumberKey = 2;
constexpr short kOldFootIdKey = 1;
constexpr short kOldFootNumberKey = 2;

// Layout of a stored foot and of a stored foot-date record.
constexpr int kFootIdOffset = 24;
constexpr int kIdWidth = 50;
// The three fields adjoin: the ID ends at 24 + 50 = 74, the date at 74 + 4 = 78 and the number at
// 82, well inside the fixed part of 1252 bytes.
constexpr int kFootDateOffset = 74;
constexpr int kFootNumberOffset = 78;
constexpr int32_t kFootFixedPart = 1252;
constexpr int kCustomerRecordLength = 323;
constexpr int kFootDateRecordLength = 86;
constexpr int kInsertDateOffset = 66;
constexpr int kDateWidth = 16;

// The longest key built here takes 4 + 50 = 54 bytes; the Prep functions zero the whole area
// first, so the rest is defined too.
constexpr size_t kKeyBytes = 58;

// ctime_r ends its text with a newline, which would split a report line in two, so it is removed.
// A time that cannot be converted gives an empty string.
CString CTimeText(time_t when) {
  char text[64] = {};
  if (ctime_r(&when, text) == nullptr) return CString();
  CString line(text);
  std::erase(line, '\n');
  return line;
}

// Copies at most 50 bytes and no terminator, so the caller must have filled the field with spaces
// before; a longer ID is cut.
void PutId(unsigned char* at, const char* id) { std::memcpy(at, id, strnlen(id, kIdWidth)); }

}  // namespace

CFootConverter::CFootConverter() = default;
CFootConverter::~CFootConverter() = default;

// Counts the old feet once, here, through the number key of the old file; the count stays 0 when
// that file is not open. A later call deletes the old foot file taken over before, while the other
// pointers have to outlive the converter's use of them.
void CFootConverter::Setup(CDatabaseImpl* db, CBufferer* bufferer, CBaseRecordFile* customerFile,
                           CBaseRecordFile* footDateFile, CBaseRecordFile* componentFile,
                           CBaseRecordFile* oldFootFile) {
  db_ = db;
  bufferer_ = bufferer;
  customerFile_ = customerFile;
  footDateFile_ = footDateFile;
  componentFile_ = componentFile;
  oldFootFile_.reset(oldFootFile);
  expected_ = 0;
  if (db_ != nullptr && oldFootFile_ != nullptr && oldFootFile_->GetBaseFileNo() >= 0) {
    expected_ = static_cast<int32_t>(
        db_->CountKeys(static_cast<short>(oldFootFile_->GetBaseFileNo() + kOldFootNumberKey)));
  }
}

// The lock covers only checked_ and done_, so another thread may poll these two while Run works;
// results_ and inserted_ have no such protection.
int CFootConverter::GetNumChecked() {
  CSingleLock lock(lock_);
  return checked_;
}

void CFootConverter::IncrementNumChecked() {
  CSingleLock lock(lock_);
  ++checked_;
}

bool CFootConverter::IsDone() {
  CSingleLock lock(lock_);
  return done_;
}

// Run does not set this flag; it changes only when a caller says so.
void CFootConverter::SetDone() {
  CSingleLock lock(lock_);
  done_ = true;
}

// ---- keys and fields ----

void CFootConverter::PrepFootIDSearch(unsigned char* key, const char* id) {
  std::memset(key, 0, kKeyBytes);
  std::memset(key, ' ', kIdWidth);
  PutId(key, id);
}

// Bytes 0 to 3 hold the number and bytes 4 to 53 the ID padded with spaces. The spaces first laid
// over bytes 0 to 3 are overwritten by the number.
void CFootConverter::PrepFootDateSearch(unsigned char* key, const char* id, int32_t footNumber) {
  std::memset(key, 0, kKeyBytes);
  std::memset(key, ' ', 54);
  byteimage::PutI32(key, footNumber);
  PutId(key + 4, id);
}

// Gives the same bytes as PrepFootDateSearch, but for the number key of the component file.
void CFootConverter::PrepFootNumSearch(unsigned char* key, const char* id, int32_t footNumber) {
  std::memset(key, 0, kKeyBytes);
  std::memset(key + 4, ' ', kIdWidth);
  PutId(key + 4, id);
  byteimage::PutI32(key, footNumber);
}

// Upper case makes the lookups and the report independent of how the ID was typed: a stored
// "Birch01" is searched and reported as "BIRCH01".
CString CFootConverter::GleanFootIDFromBuffer(const unsigned char* record) {
  return mfc::MakeUpper(byteimage::FieldText(reinterpret_cast<const char*>(record + kFootIdOffset), kIdWidth));
}

int32_t CFootConverter::GleanFootDateFromBuffer(const unsigned char* record) {
  return byteimage::GetI32(record + kFootDateOffset);
}

int32_t CFootConverter::GleanFootNumberFromBuffer(const unsigned char* record) {
  return byteimage::GetI32(record + kFootNumberOffset);
}

// The insertion time is stored as decimal text, perhaps with leading spaces. Text that is no
// number counts as 0 and so shows the start of the Unix epoch.
CString CFootConverter::TimeFromDateBuffer(unsigned char* const dateRecord) {
  const CString text = mfc::TrimLeft(
      byteimage::FieldText(reinterpret_cast<const char*>(dateRecord + kInsertDateOffset), kDateWidth));
  const auto value = mfc::ParseInteger(text);
  return CTimeText(static_cast<time_t>(static_cast<int32_t>(value.value_or(0))));
}

// ---- the run ----

void CFootConverter::PrepResultsArray() {
  results_.emplace_back();
  results_.push_back(CTimeText(time(nullptr)));
}

// A negative base file number marks a file that is not open. The walks add key numbers to these
// values, so they may start only after this check.
bool CFootConverter::FilesReady() const {
  for (const CBaseRecordFile* file : {customerFile_, footDateFile_, componentFile_, oldFootFile_.get()}) {
    if (file == nullptr || file->GetBaseFileNo() < 0) return false;
  }
  return true;
}

// Only the return code matters; the customer record is read into a scratch area and dropped. Any
// read error counts as "no customer", just like a missing key.
bool CFootConverter::ConfirmCustomerForFoot(CDatabaseImpl& db, short keyNumber, const char* id) {
  unsigned char key[kKeyBytes];
  PrepFootIDSearch(key, id);
  unsigned char customer[kCustomerRecordLength] = {};
  return db.ReadEqualRecord(key, customer, keyNumber) == 0;
}

bool CFootConverter::FindFootDate(CDatabaseImpl& db, short keyNumber, const char* id, int32_t footNumber,
                                  unsigned char* dateRecord) {
  unsigned char key[kKeyBytes];
  PrepFootDateSearch(key, id, footNumber);
  return db.ReadEqualRecord(key, dateRecord, keyNumber) == 0;
}

// Expects the fixed part of the current record in the buffer, as FirstRecord or NextRecord left
// it. length goes into the read as the room available and comes back as the record's length. On
// failure a report line is added here, so callers only note the failure.
bool CFootConverter::GetCurrentFoot(CDatabaseImpl& db, short dataFileNumber, CSmartByteBuffer& buffer,
                                    int32_t& length) {
  // The fixed part read before names the foot in case the whole record cannot be read.
  const CString id = GleanFootIDFromBuffer(buffer.GetBuffer());
  const int32_t number = GleanFootNumberFromBuffer(buffer.GetBuffer());
  length = static_cast<int32_t>(buffer.GetSize());
  short code = db.ReadVariableRecord(dataFileNumber, buffer.GetBuffer(), length);
  if (code == kBufferTooSmall) {
    // The buffer keeps its larger size for the records that follow, so a second read is needed
    // only when a record is longer than those before it.
    buffer.Resize(static_cast<unsigned long>(length));
    length = static_cast<int32_t>(buffer.GetSize());
    code = db.ReadVariableRecord(dataFileNumber, buffer.GetBuffer(), length);
  }
  // A shorter record is refused, since the field offsets are valid only within a complete fixed
  // part.
  if (code == 0 && length >= kFootFixedPart) return true;
  results_.push_back(mfc::FormatString("%s #%ld - error retrieving from source", id.c_str(), static_cast<long>(number)));
  return false;
}

// Appends the outcome to the caller's line instead of adding a line of its own, so that each foot
// keeps a single report line.
short CFootConverter::InsertAndLogBufferedData(CDatabaseImpl& db, short dataFileNumber, unsigned char* record,
                                               int32_t length, CString& line) {
  const short code = db.AddVariableRecord(record, dataFileNumber, length);
  if (code != 0) {
    line += mfc::FormatString(" INSERT ERROR %d %s", code, code == kDuplicateKey ? " record already exists" : "");
    return code;
  }
  line += " insert OK [";
  ++inserted_;
  unsigned char key[256] = {};
  int32_t keyLength = sizeof key;
  // Reads back the ID key of the record just added. The insert counts as done even when no key can
  // be had.
  if (db.GetCurrentKeyText(static_cast<short>(dataFileNumber + kComponentIdKey), key, keyLength) != nullptr) {
    line += byteimage::FieldText(reinterpret_cast<const char*>(key), kIdWidth);
  } else {
    line += "current key not available";
  }
  line += "]";
  return code;
}

// The one date given fills both date arguments of the new record. When no stored form can be made,
// the code is -1 and the add is not tried.
bool CFootConverter::InsertAndLogFootDate(CDatabaseImpl& db, short dataFileNumber, const char* id, int32_t date,
                                          int32_t footNumber, CString& line) {
  CFootDateNumber dateRecord(date, date, id, footNumber);
  unsigned long size = 0;
  std::unique_ptr<unsigned char[]> stored(dateRecord.CopyBuffer(size));
  const short code = stored == nullptr ? static_cast<short>(-1)
                                       : db.AddVariableRecord(stored.get(), dataFileNumber, static_cast<int32_t>(size));
  if (code == 0) {
    line += " : date record inserted!";
    return true;
  }
  line += mfc::FormatString(" | ERROR inserting date record %d", code);
  return false;
}

bool CFootConverter::Run() {
  // Lines of an earlier run, or of an earlier FinishWithBackup, are dropped here, so a report that
  // should show them has to be written first.
  results_.clear();
  PrepResultsArray();
  if (db_ == nullptr || bufferer_ == nullptr) {
    results_.push_back("Converter missing setup components and could not run");
    return false;
  }
  if (!FilesReady()) {
    results_.push_back("Converter files are not open and could not run");
    return false;
  }
  CDatabaseImpl& db = *db_;
  {
    CSingleLock lock(lock_);
    checked_ = 0;
  }
  inserted_ = 0;
  const short customers = customerFile_->GetBaseFileNo();
  const short footDates = footDateFile_->GetBaseFileNo();
  const short components = componentFile_->GetBaseFileNo();
  const auto oldById = static_cast<short>(oldFootFile_->GetBaseFileNo() + kOldFootIdKey);

  bool allStored = true;
  CSmartByteBuffer buffer(static_cast<unsigned long>(kFootFixedPart));
  short code = db.FirstRecord(buffer.GetBuffer(), oldById);
  while (code == 0) {
    IncrementNumChecked();
    int32_t length = 0;
    if (GetCurrentFoot(db, oldFootFile_->GetBaseFileNo(), buffer, length)) {
      // Fetched only after GetCurrentFoot, because growing the buffer may move it.
      unsigned char* record = buffer.GetBuffer();
      const CString id = GleanFootIDFromBuffer(record);
      const int32_t number = GleanFootNumberFromBuffer(record);
      CString line = mfc::FormatString("%s (#%ld) %ld bytes ", id.c_str(), static_cast<long>(number),
                                       static_cast<long>(length));
      if (ConfirmCustomerForFoot(db, static_cast<short>(customers + kCustomerIdKey), id.c_str())) {
        unsigned char dateRecord[kFootDateRecordLength] = {};
        const bool hasDate =
            FindFootDate(db, static_cast<short>(footDates + kFootDateNumberKey), id.c_str(), number, dateRecord);
        line += hasDate ? TimeFromDateBuffer(dateRecord) : CString("[**NO DATE RECORD]");
        line += ": ";
        // Works in place, so from here on the buffer no longer holds the foot as the old file has
        // it; the next read refills it.
        bufferer_->Scramble(record);
        const short added = InsertAndLogBufferedData(db, components, record, length, line);
        // A duplicate means only that the number is taken. Whether the stored foot equals this one
        // is settled by HoldsConvertedFoot.
        if (added != 0 && added != kDuplicateKey) allStored = false;
        // Does not depend on the insert's outcome, so a foot stored by an interrupted run still
        // gets its missing date record on the next one.
        if (!hasDate &&
            !InsertAndLogFootDate(db, footDates, id.c_str(), GleanFootDateFromBuffer(record), number, line)) {
          allStored = false;
        }
      } else {
        line += "ERROR: NO MATCHING CUSTOMER";
      }
      results_.push_back(line);
    } else {
      allStored = false;
    }
    // Steps on along the ID key and puts the next record's fixed part in the buffer, which
    // GetCurrentFoot needs to name the foot.
    code = db.NextRecord(buffer.GetBuffer(), oldById);
  }
  results_[0] = mfc::FormatString("Foot File Records Expected: %d   Records Inserted: %d", expected_, inserted_);
  if (code != kNoRecord) {
    results_.push_back(mfc::FormatString("ERROR reading the old foot file: %d", code));
    return false;
  }
  return allStored;
}

// ---- report and retirement ----

bool CFootConverter::LogToFile(const char* folder) {
  CString base = folder == nullptr ? CString() : CString(folder);
  EnsureBackslash(base);
  base += "convertrpt";
  const CString name = CreateUniquePath(base.c_str(), ".txt");
  if (name.empty()) return false;
  // Never into a file that appeared since the name was chosen; the report
  // lists foot identifiers, so only its owner reads it.
  const int fd = ::open(kabrin::MapPath(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::FILE* file = ::fdopen(fd, "wb");
  if (file == nullptr) {
    ::close(fd);
    return false;
  }
  bool ok = true;
  for (const CString& line : results_) {
    // An empty line passes as well, since 0 bytes written equals its size of 0. With &= the later
    // writes are still made after a failed one.
    ok &= std::fwrite(line.data(), 1, line.size(), file) == line.size();
    ok &= std::fwrite("\r\n", 1, 2, file) == 2;
  }
  // Buffered text may reach the disk only at the close, so its result decides too.
  ok &= std::fclose(file) == 0;
  return ok;
}

bool CFootConverter::HoldsConvertedFoot(CDatabaseImpl& db, unsigned char* record, int32_t length, CString& problem) {
  const CString id = GleanFootIDFromBuffer(record);
  const int32_t number = GleanFootNumberFromBuffer(record);
  problem = mfc::FormatString("%s (#%ld)", id.c_str(), static_cast<long>(number));

  // Scrambles a copy and compares it with the stored bytes; this works as long as Scramble gives
  // the same output for the same record.
  std::vector<unsigned char> expected(record, record + length);
  bufferer_->Scramble(expected.data());
  unsigned char key[kKeyBytes];
  PrepFootNumSearch(key, id.c_str(), number);
  std::vector<unsigned char> stored(static_cast<size_t>(length));
  // Offering exactly the old length is enough: a longer stored foot gives the too-small code and a
  // shorter one a different length, and both are reported as differing.
  int32_t storedLength = length;
  const short code = db.ReadEqualVariableRecord(
      key, stored.data(), storedLength, static_cast<short>(componentFile_->GetBaseFileNo() + kComponentNumberKey));
  if (code != 0 || storedLength != length || stored != expected) {
    problem += code == 0 || code == kBufferTooSmall ? " differs from the stored foot of that number"
                                                    : " is not in the component file";
    return false;
  }
  unsigned char dateRecord[kFootDateRecordLength] = {};
  if (!FindFootDate(db, static_cast<short>(footDateFile_->GetBaseFileNo() + kFootDateNumberKey), id.c_str(), number,
                    dateRecord)) {
    problem += " has no foot-date record";
    return false;
  }
  return true;
}

// Requires the checks made in FinishWithBackup, as it uses the pointers without testing them. It
// goes on after a problem, so the report names each foot that is missing or differs.
bool CFootConverter::VerifyAllConverted() {
  CDatabaseImpl& db = *db_;
  const auto oldById = static_cast<short>(oldFootFile_->GetBaseFileNo() + kOldFootIdKey);
  const auto customerById = static_cast<short>(customerFile_->GetBaseFileNo() + kCustomerIdKey);
  bool all = true;
  CSmartByteBuffer buffer(static_cast<unsigned long>(kFootFixedPart));
  short code = db.FirstRecord(buffer.GetBuffer(), oldById);
  while (code == 0) {
    int32_t length = 0;
    if (!GetCurrentFoot(db, oldFootFile_->GetBaseFileNo(), buffer, length)) {
      // A foot without a customer is passed over and does not hold up retirement; it then remains
      // only in the old foot file.
      all = false;
    } else if (ConfirmCustomerForFoot(db, customerById, GleanFootIDFromBuffer(buffer.GetBuffer()).c_str())) {
      CString problem;
      if (!HoldsConvertedFoot(db, buffer.GetBuffer(), length, problem)) {
        results_.push_back("ERROR: " + problem);
        all = false;
      }
    }
    code = db.NextRecord(buffer.GetBuffer(), oldById);
  }
  if (code != kNoRecord) {
    results_.push_back(mfc::FormatString("ERROR reading the old foot file: %d", code));
    return false;
  }
  return all;
}

bool CFootConverter::FinishWithBackup() {
  if (db_ == nullptr || bufferer_ == nullptr || !FilesReady()) {
    results_.push_back("ERROR: converter missing setup components; the old foot file is kept");
    return false;
  }
  if (!VerifyAllConverted()) {
    results_.push_back("ERROR: not every foot is in the database; the old foot file is kept");
    return false;
  }
  // Comes after the verification, which still reads this file, and before its names change.
  if (oldFootFile_->CloseFiles() != 1) {
    results_.push_back("ERROR: the old foot file could not be closed; it is kept");
    return false;
  }
  if (!SwapDataAndIndexFileNames(oldFootFile_.get())) {
    results_.push_back("ERROR: the old foot file could not be renamed; it is kept");
    return false;
  }
  // The old foot file is copied after the exchange, so the backup holds it under its exchanged
  // names.
  CBaseRecordFileImpl* files[] = {customerFile_, footDateFile_, oldFootFile_.get()};
  if (!BackupRecordFiles(files, 3)) {
    // Without a backup the old foot file goes back under its names.
    const bool restored = SwapDataAndIndexFileNames(oldFootFile_.get());
    results_.push_back(restored ? "ERROR: the database files could not be backed up; the old foot file is kept"
                                : "ERROR: the database files could not be backed up and the old foot file keeps "
                                  "its exchanged names");
    return false;
  }
  return true;
}
