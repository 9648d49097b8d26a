/*
 * Stores parts, each made of three text codes and three whole-number dimensions, in a record file
 * with five indexes, and builds the search keys for them. A part is read from a comma-separated
 * line or from a fixed-size stored image and can be written back as either. Creating the file,
 * formatting its keys and building search keys rely on the same widths and offsets, so a change of
 * layout has to reach all three. Two databases share the record and file classes and differ in
 * their file name.
 */
#include "configdb/PartCatalogue.h"

#include <algorithm>

#include "configdb/CatalogueKeys.h"
#include "kabrin/FileHelpers.h"
#include "mfc/StringFormat.h"
#include "recorddb/ByteImage.h"

using catalogue::PutBlankPaddedUpper;
using catalogue::TextAt;

namespace {

constexpr unsigned short kExtent = 512;
// The three texts lie one after another from the start of the image, so widening one moves the
// texts behind it.
constexpr int kTypeOffset = COrrindelPartRecord::MODEL_WIDTH;
constexpr int kSizeCodeOffset = kTypeOffset + COrrindelPartRecord::TYPE_WIDTH;

// The leading decimal digits (after blanks and a sign) as a number; 0 when
// there are none.
int32_t LeadingNumber(const CString& text) {
  size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  bool negative = false;
  // Either sign is stepped over, but only "-" makes the number negative.
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  int64_t value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    // Capping at 2147483648 in each step keeps a long run of digits from overflowing. The cap is
    // one above the largest 32-bit value so that -2147483648 can still be read; without a minus
    // sign, the clamp below brings it down to 2147483647.
    value = std::min<int64_t>(value * 10 + (text[at] - '0'), int64_t{1} << 31);
  }
  value = negative ? -value : value;
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

void RemoveWhiteSpace(CString& text) {
  // Blanks inside the text go too, not just those at its ends: "AB 12" becomes "AB12".
  std::erase_if(text, [](char c) { return c == '\n' || c == '\t' || c == ' '; });
}

CBaseRecordFile* NewPartFile(const char* folder, const char* baseName) {
  return new COrrindelPartRecordFile(folder, baseName);
}

bool PartFileExists(const char* folder, const char* baseName) {
  // Only the data file is looked for and nothing is opened, so asking does not create the pair. A
  // null folder counts as an empty one.
  const CString path = CString(folder == nullptr ? "" : folder) + baseName + CBaseRecordFile::STANDARD_DATA_EXTENSION;
  return FileExists(path.c_str());
}

}  // namespace

// ---- record ----

COrrindelPartRecord::COrrindelPartRecord(unsigned char* image) { COrrindelPartRecord::MakeData(image); }

COrrindelPartRecord::COrrindelPartRecord(CString& line) { Parse(line); }

COrrindelPartRecord::~COrrindelPartRecord() = default;

// The fields are written in the order ParseCSV numbers them.
CString COrrindelPartRecord::GetCSV() const {
  return mfc::FormatString("%s,%s,%s,%d,%d,%d", Model.c_str(), Type.c_str(), SizeCode.c_str(), ArchHeight, ArchLength,
                           HeelWidth);
}

void COrrindelPartRecord::Parse(CString& line) {
  if (line.empty()) return;
  std::vector<size_t> commas;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == ',') commas.push_back(i);
  }
  // A line without a comma is not taken as a part, and the fields keep their values.
  if (commas.empty()) return;
  size_t start = 0;
  // There is one field more than there are commas, so the loop runs once past the last comma. In
  // "M1,T2,S3,10,20,30" the commas are at 2, 5, 8, 11 and 14, the fields start at 0, 3, 6, 9, 12
  // and 15, and the last one ends at the line's length, 17.
  for (size_t field = 0; field <= commas.size(); ++field) {
    const size_t end = field < commas.size() ? commas[field] : line.size();
    ParseCSV(static_cast<int>(start), static_cast<int>(end - start), line, static_cast<int>(field));
    start = end + 1;
  }
  // Only the texts need this; LeadingNumber skips the blanks before a number itself.
  RemoveWhiteSpace(Model);
  RemoveWhiteSpace(Type);
  RemoveWhiteSpace(SizeCode);
}

void COrrindelPartRecord::ParseCSV(int start, int count, CString& line, int fieldIndex) {
  // A start equal to the line's length is allowed: it is the empty field after a trailing comma. A
  // larger one would make substr throw.
  if (start < 0 || count < 0 || static_cast<size_t>(start) > line.size()) return;
  const CString text = line.substr(static_cast<size_t>(start), static_cast<size_t>(count));
  switch (fieldIndex) {
    case 0:
      Model = text;
      break;
    case 1:
      Type = text;
      break;
    case 2:
      SizeCode = text;
      break;
    case 3:
      ArchHeight = LeadingNumber(text);
      break;
    case 4:
      ArchLength = LeadingNumber(text);
      break;
    case 5:
      HeelWidth = LeadingNumber(text);
      break;
    // Fields after the sixth are ignored, and a line with fewer leaves the remaining members
    // unchanged.
    default:
      break;
  }
}

void COrrindelPartRecord::Copy(COrrindelPartRecord& from, COrrindelPartRecord& to) {
  to.Model = from.Model;
  to.Type = from.Type;
  to.SizeCode = from.SizeCode;
  to.ArchHeight = from.ArchHeight;
  to.ArchLength = from.ArchLength;
  to.HeelWidth = from.HeelWidth;
}

// The pointer must be to another COrrindelPartRecord, not to a stored image; the same goes for
// SetData.
void COrrindelPartRecord::GetData(void* out) { Copy(*this, *static_cast<COrrindelPartRecord*>(out)); }

void COrrindelPartRecord::SetData(void* in) { Copy(*static_cast<COrrindelPartRecord*>(in), *this); }

// Reads at fixed offsets without a length or null check, so the image must be a full record. It
// mirrors GetDataBuffer, and the two must change together.
void COrrindelPartRecord::MakeData(unsigned char* image) {
  Model = TextAt(image, MODEL_WIDTH);
  Type = TextAt(image + kTypeOffset, TYPE_WIDTH);
  SizeCode = TextAt(image + kSizeCodeOffset, SIZE_CODE_WIDTH);
  ArchHeight = byteimage::GetI32(image + ARCH_HEIGHT_OFFSET);
  ArchLength = byteimage::GetI32(image + ARCH_LENGTH_OFFSET);
  HeelWidth = byteimage::GetI32(image + HEEL_WIDTH_OFFSET);
}

unsigned char* COrrindelPartRecord::GetDataBuffer() {
  // The parentheses zero the array, so bytes no field covers have a fixed value too. The caller
  // owns the array.
  auto* image = new unsigned char[RECORD_SIZE]();
  catalogue::PutZeroPadded(image, MODEL_WIDTH, Model);
  catalogue::PutZeroPadded(image + kTypeOffset, TYPE_WIDTH, Type);
  catalogue::PutZeroPadded(image + kSizeCodeOffset, SIZE_CODE_WIDTH, SizeCode);
  byteimage::PutI32(image + ARCH_HEIGHT_OFFSET, ArchHeight);
  byteimage::PutI32(image + ARCH_LENGTH_OFFSET, ArchLength);
  byteimage::PutI32(image + HEEL_WIDTH_OFFSET, HeelWidth);
  return image;
}

// ---- file ----

COrrindelPartRecordFile::COrrindelPartRecordFile(const char* folder, const char* baseName)
    : CBaseRecordFile(folder, baseName, false) {
  // The outcome of opening is kept as the created state, since a constructor cannot return it.
  SetCreated(Create());
}

COrrindelPartRecordFile::~COrrindelPartRecordFile() = default;

int COrrindelPartRecordFile::Create() {
  using R = COrrindelPartRecord;
  DATOBJ fields[6] = {{"Model", nullptr, isam::kTypeFixedText, R::MODEL_WIDTH},
                      {"Type", nullptr, isam::kTypeFixedText, R::TYPE_WIDTH},
                      {"SizeCode", nullptr, isam::kTypeFixedText, R::SIZE_CODE_WIDTH},
                      {"ArchHeight", nullptr, isam::kTypeInt32, 0},
                      {"ArchLength", nullptr, isam::kTypeInt32, 0},
                      {"HeelWidth", nullptr, isam::kTypeInt32, 0}};
  // Text segments name their field by its position in the table above (0, 1, 2), while number
  // segments give a byte offset in the record. Reordering the fields therefore breaks the text
  // segments.
  iseg whole[6] = {{0, R::MODEL_WIDTH, isam::kSegTextUpper},     {1, R::TYPE_WIDTH, isam::kSegTextUpper},
                   {2, R::SIZE_CODE_WIDTH, isam::kSegTextUpper}, {R::ARCH_HEIGHT_OFFSET, 4, isam::kSegRaw},
                   {R::ARCH_LENGTH_OFFSET, 4, isam::kSegRaw},    {R::HEEL_WIDTH_OFFSET, 4, isam::kSegRaw}};
  iseg archHeight{R::ARCH_HEIGHT_OFFSET, 4, isam::kSegSignedInt};
  iseg archLength{R::ARCH_LENGTH_OFFSET, 4, isam::kSegSignedInt};
  iseg heelWidth{R::HEEL_WIDTH_OFFSET, 4, isam::kSegSignedInt};
  // The length is a raw segment here, unlike in its own index, so FormatKey reads it with GetI32
  // and not with OrderedInt32.
  iseg typeLength[2] = {{1, R::TYPE_WIDTH, isam::kSegTextUpper}, {R::ARCH_LENGTH_OFFSET, 4, isam::kSegRaw}};
  // The order of this table sets the index numbers, counted from 1: the whole part, arch height,
  // arch length, heel width, then type with arch length. The searches and FormatKey use these
  // numbers.
  iidx indexes[5] = {{222, 0, 0, 0, 0, 6, whole, nullptr},
                     {8, 0, 1, 0, 0, 1, &archHeight, nullptr},
                     {8, 0, 1, 0, 0, 1, &archLength, nullptr},
                     {8, 0, 1, 0, 0, 1, &heelWidth, nullptr},
                     {40, 0, 1, 0, 0, 2, typeLength, nullptr}};
  const short code = CreateFileA(indexes, 5, fields, 6, R::RECORD_SIZE, kExtent, kExtent, STANDARD_DATA_EXTENSION,
                                 STANDARD_INDEX_EXTENSION, false);
  // CreateFileA reports success as 0, whereas Create returns 1 for it.
  return code == 0 ? 1 : 0;
}

CString COrrindelPartRecordFile::FormatKey(unsigned char* key, short keyNumber) {
  using R = COrrindelPartRecord;
  if (key == nullptr) return {};
  switch (keyNumber) {
    case 1:
      return mfc::FormatString(
          "%s %s %s %d %d %d", TextAt(key, R::MODEL_WIDTH).c_str(), TextAt(key + kTypeOffset, R::TYPE_WIDTH).c_str(),
          TextAt(key + kSizeCodeOffset, R::SIZE_CODE_WIDTH).c_str(), byteimage::GetI32(key + R::ARCH_HEIGHT_OFFSET),
          byteimage::GetI32(key + R::ARCH_LENGTH_OFFSET), byteimage::GetI32(key + R::HEEL_WIDTH_OFFSET));
    case 5:
      // The key holds the type first and the length behind it, at TYPE_WIDTH and not at the
      // record's offset; the text shows them the other way round.
      return mfc::FormatString("[%d  %s]", byteimage::GetI32(key + R::TYPE_WIDTH), TextAt(key, R::TYPE_WIDTH).c_str());
    default:
      // The single-dimension indexes hold their value in the numeric order form.
      return mfc::FormatString("%ld", catalogue::OrderedInt32(key));
  }
}

// ---- searches ----

COrrindelPartSearch::COrrindelPartSearch() : CBaseSearchType(1) {}

COrrindelPartSearch::COrrindelPartSearch(int, int, int, char) : CBaseSearchType(1) {}

COrrindelPartSearch::COrrindelPartSearch(COrrindelPartRecord& record) : CBaseSearchType(1), m_hasKey(true) {
  using R = COrrindelPartRecord;
  // This changes the caller's record: its three texts are upper-case afterwards.
  record.Model = mfc::MakeUpper(record.Model);
  record.Type = mfc::MakeUpper(record.Type);
  record.SizeCode = mfc::MakeUpper(record.SizeCode);
  // Key texts are padded with blanks, whereas the stored image pads them with zeros, so a record's
  // image cannot serve as a key.
  PutBlankPaddedUpper(m_key, R::MODEL_WIDTH, record.Model);
  PutBlankPaddedUpper(m_key + kTypeOffset, R::TYPE_WIDTH, record.Type);
  PutBlankPaddedUpper(m_key + kSizeCodeOffset, R::SIZE_CODE_WIDTH, record.SizeCode);
  byteimage::PutI32(m_key + R::ARCH_HEIGHT_OFFSET, record.ArchHeight);
  byteimage::PutI32(m_key + R::ARCH_LENGTH_OFFSET, record.ArchLength);
  byteimage::PutI32(m_key + R::HEEL_WIDTH_OFFSET, record.HeelWidth);
}

COrrindelPartSearch::~COrrindelPartSearch() = default;

std::unique_ptr<unsigned char[]> COrrindelPartSearch::GetKeyBuffer() {
  // Only the constructor that takes a record fills the key; a search built otherwise returns null.
  if (!m_hasKey) return nullptr;
  auto key = std::make_unique<unsigned char[]>(sizeof m_key);
  std::memcpy(key.get(), m_key, sizeof m_key);
  return key;
}

COrrindelPartSearchBase::COrrindelPartSearchBase(short keyNo, int value, signed char direction)
    : CBaseSearchType(keyNo), m_value(value), m_direction(direction) {}

COrrindelPartSearchBase::~COrrindelPartSearchBase() = default;

std::unique_ptr<unsigned char[]> COrrindelPartSearchBase::GetKeyBuffer() {
  // The value takes the first 4 bytes and the other 4 stay zero.
  auto key = std::make_unique<unsigned char[]>(8);
  byteimage::PutI32(key.get(), m_value);
  return key;
}

COrrindelPartSearchArchHeight::COrrindelPartSearchArchHeight(int value, char direction)
    : COrrindelPartSearchBase(2, value, static_cast<signed char>(direction)) {}

COrrindelPartSearchArchLength::COrrindelPartSearchArchLength(int value, char direction)
    : COrrindelPartSearchBase(3, value, static_cast<signed char>(direction)) {}

COrrindelPartSearchHeelWidth::COrrindelPartSearchHeelWidth(int value, char direction)
    : COrrindelPartSearchBase(4, value, static_cast<signed char>(direction)) {}

COrrindelPartSearchArchLengthType::COrrindelPartSearchArchLengthType(const char* type, int archLength)
    : CBaseSearchType(5), m_type(type == nullptr ? "" : type), m_archLength(archLength) {}

COrrindelPartSearchArchLengthType::~COrrindelPartSearchArchLengthType() = default;

std::unique_ptr<unsigned char[]> COrrindelPartSearchArchLengthType::GetKeyBuffer() {
  auto key = std::make_unique<unsigned char[]>(40);
  // Type and length follow the segment order of index 5. A null type was turned into an empty
  // text, which gives a type of blanks.
  PutBlankPaddedUpper(key.get(), COrrindelPartRecord::TYPE_WIDTH, m_type);
  byteimage::PutI32(key.get() + COrrindelPartRecord::TYPE_WIDTH, m_archLength);
  return key;
}

// ---- databases ----

const char* const COrrindelPartDatabase::FILENAME = "OrrindelPart";
// Both databases use one layout, so the file name is what keeps them apart in a shared folder.
const char* const COrrindelPartSKUDatabase::FILENAME = "OrrindelPartSKU";

COrrindelPartDatabase::COrrindelPartDatabase(const char* folder)
    : CBasicDatabase(NewPartFile(folder, FILENAME), true) {}

COrrindelPartDatabase::~COrrindelPartDatabase() = default;

bool COrrindelPartDatabase::Exists(const char* folder) { return PartFileExists(folder, FILENAME); }

CDataRecord* COrrindelPartDatabase::CreateRecord(unsigned char* buffer) { return new COrrindelPartRecord(buffer); }

COrrindelPartSKUDatabase::COrrindelPartSKUDatabase(const char* folder)
    : CBasicDatabase(NewPartFile(folder, FILENAME), true) {}

COrrindelPartSKUDatabase::~COrrindelPartSKUDatabase() = default;

bool COrrindelPartSKUDatabase::Exists(const char* folder) { return PartFileExists(folder, FILENAME); }

// The same record class as in the other database, so a change to the image affects both files.
CDataRecord* COrrindelPartSKUDatabase::CreateRecord(unsigned char* buffer) { return new COrrindelPartRecord(buffer); }
