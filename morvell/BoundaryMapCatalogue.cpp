/*
 * Stores outlines as records in the insole boundary database and reads them back by name.
 * StoreOutline encodes the points and either updates or inserts a record; FindOutline retrieves
 * the record and passes its bytes through DecodeOutlineBytes, which checks them before use. Both
 * refuse an empty name or a database that was not opened.
 */
#include "morvell/BoundaryMapCatalogue.h"

#include <cstdint>

#include "configdb/NameMappedCatalogues.h"
#include "recorddb/ByteImage.h"
#include "recorddb/TextIndexSearch.h"
#include "recorddb/TextMappedRecord.h"

// x goes at offset 4i and y at 4i + 2, so point 2 takes bytes 8 to 11. An outline without points
// gives an empty vector.
std::vector<unsigned char> EncodeOutlineBytes(const CShortPointList2d& outline) {
  std::vector<unsigned char> bytes(static_cast<std::size_t>(outline.GetCount()) * 4);
  for (int i = 0; i < outline.GetCount(); ++i) {
    byteimage::PutI16(&bytes[4 * static_cast<std::size_t>(i)], outline.GetPoints()[i].x);
    byteimage::PutI16(&bytes[4 * static_cast<std::size_t>(i) + 2], outline.GetPoints()[i].y);
  }
  return bytes;
}

bool DecodeOutlineBytes(const unsigned char* bytes, long byteCount, long pointCount, CShortPointList2d& outline) {
  // The checks come before Create, so refused input leaves the caller's outline as it was. Four
  // points need exactly 16 bytes.
  if (bytes == nullptr || pointCount < 3 || byteCount != pointCount * 4) return false;
  outline.Create(static_cast<int>(pointCount));
  for (long i = 0; i < pointCount; ++i) {
    outline.GetPoints()[i].x = byteimage::GetI16(bytes + 4 * i);
    outline.GetPoints()[i].y = byteimage::GetI16(bytes + 4 * i + 2);
  }
  return true;
}

CBoundaryMapOutlineCatalogue::CBoundaryMapOutlineCatalogue(const char* folder)
    : db_(std::make_unique<CInsoleBoundaryDatabase>(folder)) {}

// Defined here because the unique_ptr needs the complete CInsoleBoundaryDatabase to delete it, and
// the header only declares that class.
CBoundaryMapOutlineCatalogue::~CBoundaryMapOutlineCatalogue() = default;

bool CBoundaryMapOutlineCatalogue::IsValid() const { return IsOpen() && db_->GetNumberOfRecords() > 0; }

bool CBoundaryMapOutlineCatalogue::IsOpen() const { return db_->Created(); }

bool CBoundaryMapOutlineCatalogue::FindOutline(const char* name, CShortPointList2d& outline) const {
  if (name == nullptr || *name == '\0' || !db_->Created()) return false;
  CTextIndexSearch search(CInsoleBoundaryDatabase::KEY_LENGTH, name, false, false);
  std::unique_ptr<CDataRecord> found(db_->Retrieve(search));
  // The cast pointer only borrows the record; found keeps ownership and must outlive it. A null
  // result covers both a missing record and one of another type.
  auto* record = dynamic_cast<CTextMappedByteRecord*>(found.get());
  if (record == nullptr) return false;
  long byteCount = 0;
  long pointCount = 0;
  std::unique_ptr<unsigned char[]> bytes(record->GetData(byteCount, pointCount));
  // Decoding into a local list keeps the caller's outline unchanged when the stored bytes are
  // refused.
  CShortPointList2d decoded;
  if (!DecodeOutlineBytes(bytes.get(), byteCount, pointCount, decoded)) return false;
  outline = decoded;
  return true;
}

bool CBoundaryMapOutlineCatalogue::StoreOutline(const char* name, const CShortPointList2d& outline) {
  if (name == nullptr || *name == '\0' || outline.GetCount() < 3 || !db_->Created()) return false;
  std::vector<unsigned char> bytes = EncodeOutlineBytes(outline);
  CTextMappedByteRecord record(CInsoleBoundaryDatabase::KEY_LENGTH);
  record.SetKey(name);
  record.SetData(bytes.data(), static_cast<long>(bytes.size()), outline.GetCount());
  CTextIndexSearch search(CInsoleBoundaryDatabase::KEY_LENGTH, name, false, false);
  // The lookup decides between the two writes, so storing a name again replaces its record instead
  // of adding a second one.
  std::unique_ptr<CDataRecord> existing(db_->Retrieve(search));
  return existing ? db_->Update(search, record) : db_->Insert(record);
}
