/*
 * Keeps a log of transfers in an indexed file and finds them by time, ID or name. A record
 * converts between its structure and a fixed image, the file class declares the matching fields
 * and indexes, and each search builds a key for one of those indexes by number. The database
 * object joins them, opening the file in the configuration folder and making records from stored
 * bytes. Field order and widths must agree between the image code and the file definition.
 */
#include "configdb/TransferLog.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "configdb/ApplicationSettings.h"
#include "configdb/CatalogueKeys.h"
#include "mfc/StringFormat.h"
#include "recorddb/ByteImage.h"
#include "recorddb/TreeUtilities.h"

namespace {

constexpr const char* kDefaultFolder = "c:\\dudevize\\data\\";
constexpr unsigned short kExtent = 512;
constexpr size_t kIdWidth = 50;
constexpr size_t kNameWidth = 31;
constexpr uint16_t kTypeTransferType = 59;

}  // namespace

// ---- record ----

CTransferRecord::CTransferRecord() = default;

CTransferRecord::CTransferRecord(db_Transfer& data) { CopyData(data, m_data); }

CTransferRecord::CTransferRecord(unsigned char* data) { CTransferRecord::MakeData(data); }

CTransferRecord::~CTransferRecord() = default;

void CTransferRecord::CopyData(db_Transfer& from, db_Transfer& to) {
  to = db_Transfer{};
  to = from;
}

// The date is prepared by the same call that builds the timestamp search key, so a stored time and
// a searched one take the same form.
void CTransferRecord::SetTime(long time) {
  unsigned char field[16];
  CTreeUtilities().PrepFootDateSearch(field, time);
  std::memcpy(m_data.TransferDate, field, sizeof field);
}

void CTransferRecord::ReadImage(const unsigned char* image, db_Transfer& data) const {
  byteimage::Reader r(image, RECORD_SIZE);
  r.Chars(data.ID);
  r.Chars(data.LastName);
  r.Chars(data.FirstName);
  r.Chars(data.TransferDate);
  data.FootNumber = r.I32();
  data.TransferType = r.I32();
}

void CTransferRecord::WriteImage(const db_Transfer& data, unsigned char* image) const {
  unsigned char date[16];
  // The date field goes through a conversion from text before it is written, while ReadImage takes
  // its bytes as they are.
  CTreeUtilities().DateStringToBuffer(date, byteimage::FieldText(data.TransferDate).c_str());
  byteimage::Writer w(image, RECORD_SIZE);
  // By the widths given in Create, the text fields fill 50 + 31 + 31 + 16 = 128 bytes ahead of the
  // two numbers.
  w.Chars(data.ID).Chars(data.LastName).Chars(data.FirstName).Bytes(date, sizeof date);
  w.I32(data.FootNumber).I32(data.TransferType);
}

// ---- file ----

const char* const CTransferRecordFile::FILENAME = "TransferRec";

CTransferRecordFile::CTransferRecordFile(const char* folder) : CBaseRecordFile(folder, FILENAME, false) {
  // Create answers 1 for success and 0 for failure, the reverse of the file call's own code, where
  // 0 is success.
  SetCreated(Create());
}

CTransferRecordFile::~CTransferRecordFile() = default;

int CTransferRecordFile::Create() {
  DATOBJ fields[6] = {{"ID", nullptr, isam::kTypeFixedText, kIdWidth},
                      {"LastName", nullptr, isam::kTypeFixedText, kNameWidth},
                      {"FirstName", nullptr, isam::kTypeFixedText, kNameWidth},
                      {"TransferDate", nullptr, isam::kTypeFixedText, 16},
                      {"FootNumber", nullptr, isam::kTypeInt32, 0},
                      {"TransferType", nullptr, kTypeTransferType, 0}};
  // The first number of each segment is a position in the fields array: 3 is TransferDate, 0 is
  // ID, and 1 and 2 are the last and first name.
  iseg date{3, 16, isam::kSegField};
  iseg id{0, kIdWidth, isam::kSegTextUpper};
  iseg name[2] = {{1, kNameWidth, isam::kSegTextUpper}, {2, kNameWidth, isam::kSegTextUpper}};
  // The order fixes the key numbers the searches pass: 1 for date, 2 for ID, 3 for name. Each key
  // length is its segments' width plus 4, so 16 + 4 = 20, 50 + 4 = 54 and 2 * 31 + 4 = 66.
  iidx indexes[3] = {{20, 0, 1, 0, 0, 1, &date, nullptr},
                     {kIdWidth + 4, 0, 1, 0, 0, 1, &id, nullptr},
                     {2 * kNameWidth + 4, 0, 1, 1, ' ', 2, name, nullptr}};
  const short code = CreateFileA(indexes, 3, fields, 6, CTransferRecord::RECORD_SIZE, kExtent, kExtent,
                                 STANDARD_DATA_EXTENSION, STANDARD_INDEX_EXTENSION, false);
  return code == 0 ? 1 : 0;
}

// ---- searches ----

CTransferSearchByTimestamp::CTransferSearchByTimestamp(long time) : CBaseSearchType(1), m_time(time) {}

CTransferSearchByTimestamp::~CTransferSearchByTimestamp() = default;

std::unique_ptr<unsigned char[]> CTransferSearchByTimestamp::GetKeyBuffer() {
  // make_unique zeroes the buffer: 16 bytes for the date and 4 more up to the index's key length
  // of 20.
  auto key = std::make_unique<unsigned char[]>(20);
  CTreeUtilities().PrepFootDateSearch(key.get(), m_time);
  return key;
}

CTransferTextSearch::CTransferTextSearch(short keyNo, const CString& text, int arraySize)
    : CBaseSearchType(keyNo), m_text(text), m_arraySize(arraySize) {}

CTransferTextSearch::~CTransferTextSearch() = default;

std::unique_ptr<unsigned char[]> CTransferTextSearch::GetKeyBuffer() {
  auto key = std::make_unique<unsigned char[]>(static_cast<size_t>(m_arraySize));
  // Text longer than the key is cut, and a shorter one is followed by zeros: the ID "A7" gives 2
  // characters and 52 zero bytes.
  std::memcpy(key.get(), m_text.data(), std::min(m_text.size(), static_cast<size_t>(m_arraySize)));
  return key;
}

// The index holds 50 ID characters: longer texts are cut to them.
CTransferSearchByID::CTransferSearchByID(const char* id)
    : CTransferTextSearch(2, catalogue::Cut(id, kIdWidth), kIdWidth + 4) {}

CTransferSearchByName::CTransferSearchByName(const char* first, const char* last)
    : CTransferTextSearch(3, catalogue::NameKey(first, last, kNameWidth), 67) {}

// ---- database ----

CBasicDatabase& CTransferLogDatabase::GetReference() {
  // Built on the first call with the configuration directory of that moment; a later change of
  // directory does not move the log.
  static CTransferLogDatabase log(CApplicationSettings::GetReference().GetConfigDirectory().c_str());
  return log;
}

// A null or empty folder falls back to the default data folder.
CTransferLogDatabase::CTransferLogDatabase(const char* folder)
    : CBasicDatabase(new CTransferRecordFile(folder == nullptr || folder[0] == '\0' ? kDefaultFolder : folder), true) {}

CTransferLogDatabase::~CTransferLogDatabase() = default;

CDataRecord* CTransferLogDatabase::CreateRecord(unsigned char* data) { return new CTransferRecord(data); }
