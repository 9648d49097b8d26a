/*
 * Stores preform parts as 78-byte images in indexed files and finds them again by part, by SKU or
 * by both. A record file creates its data and indexes in its constructor, a search object supplies
 * the key bytes for one index, and the table turns each image found into a record. Key layouts are
 * therefore agreed between the index definitions and the searches, and must change together. The
 * SKU table also keeps its own settings as reserved records among the parts, told apart by their
 * part text. The updater reads the one-index catalogue through the same table class and inserts
 * its records into a target.
 */
#include "configdb/PreformCatalogue.h"

#include <cstring>
#include <memory>

#include "configdb/CatalogueKeys.h"
#include "mfc/StringFormat.h"
#include "recorddb/ByteImage.h"

namespace {

constexpr const char* kFixedFolder = "c:\\dudevize\\data\\";
constexpr unsigned short kExtent = 512;
constexpr int kPartWidth = CPreformData::PART_WIDTH;
constexpr int kSkuOffset = CPreformData::SKU_OFFSET;

// The ten fields of both files.
struct PreformSchema {
  // Same order as ReadImage and WriteImage use: two texts of 31 bytes and eight 16-bit numbers, 62
  // + 16 = 78 bytes.
  DATOBJ fields[10] = {{"QorPart", nullptr, isam::kTypeFixedText, kPartWidth},
                       {"VelkuPart", nullptr, isam::kTypeFixedText, kPartWidth},
                       {"SKUType", nullptr, isam::kTypeInt16, 0},
                       {"FootLength", nullptr, isam::kTypeInt16, 0},
                       {"HeelWidth", nullptr, isam::kTypeInt16, 0},
                       {"ArchHeight", nullptr, isam::kTypeInt16, 0},
                       {"MensMaxSize", nullptr, isam::kTypeInt16, 0},
                       {"WomensMaxSize", nullptr, isam::kTypeInt16, 0},
                       {"MensMinSize", nullptr, isam::kTypeInt16, 0},
                       {"WomensMinSize", nullptr, isam::kTypeInt16, 0}};
};

// A reserved record: the dimensions and maximum sizes -1, the minimum sizes 0.
db_Preform ReservedRecord(const char* name, const char* part, short sku) {
  // Zero-initialised first, which is what leaves the minimum sizes at 0.
  db_Preform data{};
  byteimage::SetFieldText(data.QorPart, name);
  byteimage::SetFieldText(data.VelkuPart, part);
  data.SKUType = sku;
  data.FootLength = data.HeelWidth = data.ArchHeight = -1;
  data.MensMaxSize = data.WomensMaxSize = -1;
  return data;
}

}  // namespace

// ---- record ----

CPreformData::CPreformData() = default;

CPreformData::CPreformData(db_Preform& data) : CStructRecord(data) {}

// The image is read in the body, when the base part is complete and virtual calls already reach
// this class's overrides.
CPreformData::CPreformData(unsigned char* image) { CPreformData::MakeData(image); }

CPreformData::~CPreformData() = default;

CString CPreformData::GetVelkuPart() const { return byteimage::FieldText(m_data.VelkuPart); }

// The calls fix the layout by their order: the second text starts at byte 31, SKUType at 62 and
// the last number at 76. WriteImage has to list the fields in the same order, or values change
// places when a record is stored and read back.
void CPreformData::ReadImage(const unsigned char* image, db_Preform& data) const {
  byteimage::Reader r(image, RECORD_SIZE);
  r.Chars(data.QorPart);
  r.Chars(data.VelkuPart);
  for (int16_t* field : {&data.SKUType, &data.FootLength, &data.HeelWidth, &data.ArchHeight, &data.MensMaxSize,
                         &data.WomensMaxSize, &data.MensMinSize, &data.WomensMinSize}) {
    *field = r.I16();
  }
}

void CPreformData::WriteImage(const db_Preform& data, unsigned char* image) const {
  byteimage::Writer w(image, RECORD_SIZE);
  w.Chars(data.QorPart).Chars(data.VelkuPart);
  for (int16_t field : {data.SKUType, data.FootLength, data.HeelWidth, data.ArchHeight, data.MensMaxSize,
                        data.WomensMaxSize, data.MensMinSize, data.WomensMinSize}) {
    w.I16(field);
  }
}

// ---- files ----

const char* const CPreformRecordFile::FILENAME = "PreformRec";
const char* const CPreformSKURecordFile::FILENAME = "PreformSKURec";

CPreformRecordFile::CPreformRecordFile(const char* folder) : CBaseRecordFile(folder, FILENAME, false) {
  // Create reports 1 for success, the reverse of CreateFileA's 0, and the result is kept for
  // Created().
  SetCreated(Create());
}

CPreformRecordFile::~CPreformRecordFile() = default;

int CPreformRecordFile::Create() {
  PreformSchema schema;
  iseg part{1, kPartWidth, isam::kSegTextUpper};
  // The key is the 31-byte part alone and unique, so this file holds one record per part.
  iidx index{kPartWidth, 0, 0, 0, 0, 1, &part, nullptr};
  const short code = CreateFileA(&index, 1, schema.fields, 10, CPreformData::RECORD_SIZE, kExtent, kExtent,
                                 STANDARD_DATA_EXTENSION, STANDARD_INDEX_EXTENSION, false);
  return code == 0 ? 1 : 0;
}

CPreformSKURecordFile::CPreformSKURecordFile(const char* folder) : CBaseRecordFile(folder, FILENAME, false) {
  SetCreated(Create());
}

CPreformSKURecordFile::~CPreformSKURecordFile() = default;

int CPreformSKURecordFile::Create() {
  PreformSchema schema;
  iseg part{1, kPartWidth, isam::kSegTextUpper};
  // The SKU number orders by its raw little-endian bytes.
  iseg sku{kSkuOffset, 2, isam::kSegRaw};
  iseg partSku[2] = {{1, kPartWidth, isam::kSegTextUpper}, {kSkuOffset, 2, isam::kSegRaw}};
  // Indexes that allow duplicates have keys four bytes longer than their segments: 31 + 4 = 35 for
  // the part and 2 + 4 = 6 for the SKU. The unique third key has just its 31 + 2 = 33 bytes. Array
  // order gives the index numbers 1 to 3 used by FormatKey and the searches.
  iidx indexes[3] = {{kPartWidth + 4, 0, 1, 0, 0, 1, &part, nullptr},
                     {6, 0, 1, 0, 0, 1, &sku, nullptr},
                     {kPartWidth + 2, 0, 0, 0, 0, 2, partSku, nullptr}};
  const short code = CreateFileA(indexes, 3, schema.fields, 10, CPreformData::RECORD_SIZE, kExtent, kExtent,
                                 STANDARD_DATA_EXTENSION, STANDARD_INDEX_EXTENSION, false);
  return code == 0 ? 1 : 0;
}

CString CPreformSKURecordFile::FormatKey(unsigned char* key, short keyNumber) {
  if (key == nullptr) return {};
  switch (keyNumber) {
    case 1:
      return catalogue::TextAt(key, kPartWidth);
    case 2:
      return mfc::FormatString("%d", byteimage::GetI16(key));
    case 3:
      // The number follows the full 31-byte text field, however short the part is.
      return mfc::FormatString("%s,%d", catalogue::TextAt(key, kPartWidth).c_str(),
                               byteimage::GetI16(key + kPartWidth));
    default:
      return {};
  }
}

// ---- searches ----

CPreformPartSearch::CPreformPartSearch(const char* part, bool greaterOrEqual, bool pad)
    : CBaseSearchType(1), m_part(part == nullptr ? "" : part), m_greaterOrEqual(greaterOrEqual) {
  // Cutting to 31 characters keeps the copy in GetKeyBuffer within its buffer. The resulting size
  // is also the key length: "RESSKU" compares 6 characters as a prefix, while padding makes it 31
  // and so asks for the whole field.
  if (m_part.size() > static_cast<size_t>(kPartWidth)) m_part.resize(kPartWidth);
  if (pad) m_part.resize(kPartWidth, ' ');
}

CPreformPartSearch::~CPreformPartSearch() = default;

std::unique_ptr<unsigned char[]> CPreformPartSearch::GetKeyBuffer() {
  // Sized for the complete key of the duplicate index, 35 bytes; those after the text stay zero.
  auto key = std::make_unique<unsigned char[]>(kPartWidth + 4);
  std::memcpy(key.get(), m_part.data(), m_part.size());
  return key;
}

CPreformExactPartSearch::CPreformExactPartSearch(const char* part, short sku)
    : CBaseSearchType(3), m_part(part == nullptr ? "" : part), m_sku(sku) {}

CPreformExactPartSearch::~CPreformExactPartSearch() = default;

std::unique_ptr<unsigned char[]> CPreformExactPartSearch::GetKeyBuffer() {
  auto key = std::make_unique<unsigned char[]>(kPartWidth + 2);
  // Blanks fill the part up to byte 31, so that the SKU lands where the third index has it and all
  // 33 bytes take part in the comparison.
  catalogue::PutBlankPadded(key.get(), kPartWidth, m_part);
  byteimage::PutI16(key.get() + kPartWidth, m_sku);
  return key;
}

// Lower means earlier in the index's byte order, not numerically smaller: 256 is stored as 00 01
// and lies below 1, stored as 01 00.
CPreformSKUSearch::CPreformSKUSearch(short sku, bool lessOrEqual)
    : CBaseSearchType(2), m_sku(sku), m_lessOrEqual(lessOrEqual) {}

CPreformSKUSearch::~CPreformSKUSearch() = default;

std::unique_ptr<unsigned char[]> CPreformSKUSearch::GetKeyBuffer() {
  auto key = std::make_unique<unsigned char[]>(6);
  byteimage::PutI16(key.get(), m_sku);
  // The four bytes after the SKU are the duplicate part of the key. A high value there places the
  // starting point behind the records with this SKU, so a downward search includes them; zeros
  // would place it in front.
  if (m_lessOrEqual) byteimage::PutI32(key.get() + 2, 0x7FFFFFFF);
  return key;
}

// ---- the SKU table ----

const char* const CPreformTable::MASTER_SKU_NAME = "PACK ALL";
const char* const CPreformTable::RESERVED_APP_SKU = "APPSKU";
const char* const CPreformTable::RESERVED_SKU_NAMES = "RESSKU";

CPreformTable& CPreformTable::GetReference() {
  static CPreformTable table;  // made on the first call, destroyed at process exit
  return table;
}

CPreformTable::CPreformTable() : CBasicDatabase(new CPreformSKURecordFile(kFixedFolder), true) { EnsureAppSKU(); }

// Leaves out EnsureAppSKU, so opening the parts catalogue for the updater does not write an
// "APPSKU" record into it.
CPreformTable::CPreformTable(CBaseRecordFile* file) : CBasicDatabase(file, true) {}

CPreformTable::~CPreformTable() = default;

// One record class serves both files, since they share the same image layout.
CDataRecord* CPreformTable::CreateRecord(unsigned char* buffer) { return new CPreformData(buffer); }

void CPreformTable::EnsureAppSKU() {
  std::unique_ptr<CDataRecord> app(RetrieveAppSKU());
  // Writes the default 81 only when no record exists, so an SKU chosen earlier survives the next
  // start.
  if (!app) SetAppSKU(DEFAULT_APP_SKU);
}

void CPreformTable::ReloadTable(const char* folder) {
  // The new file must be in place first; the check after it then reads and, if needed, writes in
  // the new folder.
  InstallRecordFile(new CPreformSKURecordFile(folder));
  EnsureAppSKU();
}

bool CPreformTable::IsAppSKU(const char* name) { return name != nullptr && std::strcmp(name, RESERVED_APP_SKU) == 0; }

CSmartDataRecordList* CPreformTable::RetrieveSKUList() {
  // The reserved SKUs all carry the same part text, so one prefix search on the part index
  // collects them.
  CPreformPartSearch search(RESERVED_SKU_NAMES, false, false);
  return RetrieveMatching(search);
}

bool CPreformTable::InsertSKU(const char* name, short sku) {
  db_Preform data = ReservedRecord(name, RESERVED_SKU_NAMES, sku);
  CPreformData record(data);
  // The unique index on part and SKU decides: number 90 cannot be reserved twice, even under
  // another name, while one name may be used for two numbers.
  return Insert(record);
}

CDataRecord* CPreformTable::RetrieveAppSKU() {
  CPreformPartSearch search(RESERVED_APP_SKU, false, false);
  std::unique_ptr<CSmartDataRecordList> found(RetrieveMatching(search));
  if (!found || found->IsEmpty()) return nullptr;
  db_Preform data{};
  // The data is copied out because the list, and the record in it, go away when this method
  // returns.
  found->RetrieveHead()->GetData(&data);
  return new CPreformData(data);
}

bool CPreformTable::SetAppSKU(short sku) {
  std::unique_ptr<CDataRecord> app(RetrieveAppSKU());
  if (!app) {
    db_Preform data = ReservedRecord("", RESERVED_APP_SKU, sku);
    CPreformData record(data);
    return Insert(record);
  }
  db_Preform data{};
  app->GetData(&data);
  app.reset();
  // An unchanged SKU counts as success without a write.
  if (data.SKUType == sku) return true;
  // The stored record has to be looked up by its old SKU, which is part of the unique key, so this
  // search is built before the number is replaced. Going from 81 to 90, it looks for "APPSKU" with
  // 81 and the changed record carries 90.
  CPreformExactPartSearch stored(RESERVED_APP_SKU, data.SKUType);
  data.SKUType = sku;
  CPreformData changed(data);
  return Update(stored, changed);
}

// ---- updater ----

CPreformUpdater::CPreformUpdater(CPreformTable* target)
    : m_source(new CPreformTable(new CPreformRecordFile(kFixedFolder))) {
  // An empty text gives key length 0, which selects the whole catalogue.
  CPreformPartSearch every("", false, false);
  std::unique_ptr<CSmartDataRecordList> records(m_source->RetrieveMatching(every));
  // Existing target records are not brought up to date. In an SKU table a part counts as present
  // only together with its SKU, so the same part under another SKU is added.
  if (!records || target == nullptr) return;
  for (POSITION at = records->GetHeadPosition(); at != nullptr;) {
    target->Insert(*records->GetNext(at));  // a part already present is skipped
  }
}

CPreformUpdater::~CPreformUpdater() = default;
