/*
 * Holds one foot scan with its components and comments, and converts it between memory and several
 * byte layouts. The plain image starts with a type word; the stored form orders the fields
 * differently and adds the fab info and the standard value; the complete stored form appends a
 * 16-bit byte count and the encoded lists. InsertComponent sorts records into the two lists, which
 * own them from then on. Readers and writers must change together, since the fields are found only
 * by their order.
 */
#include "recorddb/Foot.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "recorddb/ByteImage.h"
#include "recorddb/FootComponents.h"
#include "recorddb/ModificationRecords.h"

namespace {

// The 24 bytes split into a 20-byte name and, at offset 20, the 4-byte remote number.
constexpr unsigned long kScanSiteBytes = 24;
constexpr unsigned long kScanSiteNameBytes = 20;
constexpr unsigned long kRemoteNumberOffset = 20;
// Offset in the full stored form: 24 bytes of ScanSite, the ID and 4 bytes of Date come first,
// which leaves 50 for the ID. A change to one of these fields moves it.
constexpr unsigned long kLocalNumberOffset = 78;
constexpr unsigned long kCommentPieceChars = 80;
constexpr short kThicknessAdjustment = 2;

// Pin heights are kept column by column: the 16 values of each column from
// the first row to the last.
void WriteRawData(byteimage::Writer& w, const db_FootRecord& f) {
  for (int c = 0; c < CFoot::kColumns; ++c) {
    for (int r = 0; r < CFoot::kRows; ++r) w.U16(f.RawData[r][c]);
  }
}

void ReadRawData(byteimage::Reader& r, db_FootRecord& f) {
  for (int c = 0; c < CFoot::kColumns; ++c) {
    for (int row = 0; row < CFoot::kRows; ++row) f.RawData[row][c] = r.U16();
  }
}

// The six words that close every form of the foot.
void WriteClosingWords(byteimage::Writer& w, const db_FootRecord& f) {
  w.I16(f.OType).I16(f.Thickness).I16(f.ToBeSent).I16(f.D2).I16(f.D3).I16(f.D4);
}

void ReadClosingWords(byteimage::Reader& r, db_FootRecord& f) {
  f.OType = r.I16();
  f.Thickness = r.I16();
  f.ToBeSent = r.I16();
  f.D2 = r.I16();
  f.D3 = r.I16();
  f.D4 = r.I16();
}

}  // namespace

CFoot::CFoot() : CParentByteRecord(kFootType, kImageBytes) {}

// The unnamed bool only selects this overload and its value is ignored. This one decodes the
// components too; the overload with the extra int reads the fields alone.
CFoot::CFoot(const unsigned char* stored, unsigned long length, bool) : CFoot() {
  CreateDataWithComponents(stored, length, false);
}

CFoot::CFoot(const unsigned char* stored, unsigned long length, bool, int) : CFoot() {
  CreateDataWithComponents(stored, length, true);
}

// An image that MayImportBuffer refuses leaves a default foot, with no error reported here.
CFoot::CFoot(const unsigned char* image) : CFoot() {
  if (MayImportBuffer(image)) CreateData(image);
}

CFoot::CFoot(const db_FootRecord& fields) : CFoot() { CopyData(fields, fields_); }

// The lists own their records, so sharing pointers would free them twice. Each list is instead
// turned into bytes and decoded into new records with this foot as parent. A list that gives no
// buffer is skipped. The fab info and the standard value lie outside fields_ and are copied
// separately.
CFoot::CFoot(CFoot& other) : CFoot() {
  CopyData(other.fields_, fields_);
  fabInfo_ = other.fabInfo_;
  SetStdValue(other.GetStdValue());
  for (CSmartByteRecordList* list : {other.GetComponentList(), other.GetSecondaryList()}) {
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> bytes(list->GetBuffer(size));
    if (bytes != nullptr) components_.DecodeBuffer(bytes.get(), this, size);
  }
}

CFoot::~CFoot() = default;  // members go in reverse order: comments, then components

// Mirrors CopyBuffer field by field; the two skipped bytes are the type word. The image must hold
// kImageBytes. It carries neither fab info nor standard value, so those stay as they were.
void CFoot::CreateData(const unsigned char* image) {
  byteimage::Reader r(image, kImageBytes);
  r.Skip(2);
  r.Bytes(fields_.ScanSite, kScanSiteBytes);
  ReadRawData(r, fields_);
  fields_.FootSize = r.I16();
  fields_.WhichFoot = r.I16();
  fields_.Sex = r.I16();
  fields_.Date = r.I32();
  fields_.LocalFootNumber = r.I32();
  ReadClosingWords(r, fields_);
  r.Chars(fields_.ID);
}

// The caller receives a new array. The ID comes last here, while the stored form has it right
// after ScanSite.
unsigned char* CFoot::CopyBuffer(unsigned long& size) {
  size = kImageBytes;
  unsigned char* out = NewImageArray(size);
  byteimage::Writer w(out, size);
  w.U16(kFootType).Bytes(fields_.ScanSite, kScanSiteBytes);
  WriteRawData(w, fields_);
  w.I16(fields_.FootSize).I16(fields_.WhichFoot).I16(fields_.Sex).I32(fields_.Date).I32(fields_.LocalFootNumber);
  WriteClosingWords(w, fields_);
  w.Chars(fields_.ID);
  return out;
}

// Fills exactly kStoredBytes and is the counterpart of the field reads in
// CreateDataWithComponents. InsertLocalFootNumber relies on this order as well.
void CFoot::WriteStored(unsigned char* out) const {
  byteimage::Writer w(out, kStoredBytes);
  w.Bytes(fields_.ScanSite, kScanSiteBytes).Chars(fields_.ID);
  w.I32(fields_.Date).I32(fields_.LocalFootNumber).I32(fabInfo_);
  WriteRawData(w, fields_);
  w.I16(fields_.FootSize).I16(fields_.WhichFoot).I16(fields_.Sex);
  WriteClosingWords(w, fields_);
  w.I32(GetStdValue());
}

void CFoot::CreateDataWithComponents(const unsigned char* stored, unsigned long length, bool skipComponents) {
  // Too short for the fields: nothing is read, the foot keeps its values and the error is noted on
  // the component list.
  if (stored == nullptr || length < kStoredBytes) {
    components_.NoteError("foot stored form is shorter than its fields\n");
    return;
  }
  byteimage::Reader r(stored, length);
  r.Bytes(fields_.ScanSite, kScanSiteBytes);
  r.Chars(fields_.ID);
  fields_.Date = r.I32();
  fields_.LocalFootNumber = r.I32();
  fabInfo_ = r.I32();
  ReadRawData(r, fields_);
  fields_.FootSize = r.I16();
  fields_.WhichFoot = r.I16();
  fields_.Sex = r.I16();
  ReadClosingWords(r, fields_);
  SetStdValue(r.I32());
  // A form without room for the count is accepted as fields alone.
  if (skipComponents || length < kCompleteHeaderBytes) return;
  const unsigned long count = byteimage::GetU16(stored + kStoredBytes);
  const unsigned long present = length - kCompleteHeaderBytes;
  // Passes the count as stored and the bytes really present: a count of 300 with only 200 bytes
  // left gives 300 and 200, so the limit never goes past the end of stored.
  if (count > 0) components_.DecodeBuffer(stored + kCompleteHeaderBytes, this, count, std::min(count, present));
}

// The short form leaves out the local number and the fab info, moves Date behind Sex and ends in
// four zero bytes. As its order differs, CreateDataWithComponents cannot read it.
unsigned char* CFoot::CopyDataBuffer(unsigned long& size, bool full) {
  if (full) {
    size = kStoredBytes;
    unsigned char* out = NewImageArray(size);
    WriteStored(out);
    return out;
  }
  size = kShortStoredBytes;
  unsigned char* out = NewImageArray(size);
  byteimage::Writer w(out, size);
  w.Bytes(fields_.ScanSite, kScanSiteBytes).Chars(fields_.ID);
  WriteRawData(w, fields_);
  w.I16(fields_.FootSize).I16(fields_.WhichFoot).I16(fields_.Sex).I32(fields_.Date);
  WriteClosingWords(w, fields_);
  w.Zeros(4);
  return out;
}

unsigned char* CFoot::CopyCompleteDataBuffer(unsigned long& size) {
  size = 0;
  const unsigned long treeSize = GetTotalSize();
  if (treeSize < kImageBytes) return nullptr;
  // The tree size includes the plain image, which the header replaces here. With 300 bytes of
  // components and comments, treeSize is kImageBytes + 300, total is kCompleteHeaderBytes + 300
  // and count is 300.
  const unsigned long total = treeSize + (kCompleteHeaderBytes - kImageBytes);
  const unsigned long count = total - kCompleteHeaderBytes;
  if (count > kMaxComponentBytes) return nullptr;  // the count is 16 bits wide
  unsigned char* head = NewImageArray(kCompleteHeaderBytes);
  WriteStored(head);
  byteimage::PutU16(head + kStoredBytes, static_cast<uint16_t>(count));
  unsigned long joined = 0;
  std::unique_ptr<unsigned char[]> out(JoinBuffers(head, kCompleteHeaderBytes, {&components_, &comments_}, joined));
  // The count is already written in the header, so a joined length other than total would
  // contradict it. As on the other failures, the result is null and size stays 0.
  if (out == nullptr || joined != total) return nullptr;
  size = total;
  return out.release();
}

void CFoot::CopyData(const db_FootRecord& from, db_FootRecord& to) { to = from; }

// Stops at 20 bytes, so the number stored behind the name is never taken for text.
CString CFoot::GetScanSiteName() const {
  return byteimage::FieldText(reinterpret_cast<const char*>(fields_.ScanSite), kScanSiteNameBytes);
}

int32_t CFoot::GetRemoteFootNumber() const { return byteimage::GetI32(fields_.ScanSite + kRemoteNumberOffset); }

// Clears the name's last byte, so the text ends before the number and has at most 19 characters.
// -1 is stored as 0 and reads back as 0.
void CFoot::SetRemoteFootNumber(int32_t number) {
  fields_.ScanSite[kScanSiteNameBytes - 1] = 0;
  byteimage::PutI32(fields_.ScanSite + kRemoteNumberOffset, number == -1 ? 0 : number);
}

// Patches the number into bytes already written, without decoding them. It fits only the full
// stored form; in the short form this offset falls within the pin heights.
void CFoot::InsertLocalFootNumber(unsigned char* stored, int32_t number) {
  byteimage::PutI32(stored + kLocalNumberOffset, number);
}

// ToBeSent mirrors the low 16 bits: 70000 leaves 4464 there, while fabInfo_ keeps the whole value.
void CFoot::SetFabInfo(int32_t value) {
  fabInfo_ = value;
  fields_.ToBeSent = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFF));
}

void CFoot::SetSex(short sex) {
  fields_.Sex = sex;
  fields_.OType = sex;
}

// Cuts the text into records of up to 80 characters: 200 characters become 80, 80 and 40. Null or
// empty text adds nothing.
void CFoot::InsertComments(const char* text) {
  if (text == nullptr) return;
  const size_t length = std::strlen(text);
  for (size_t at = 0; at < length; at += kCommentPieceChars) {
    db_FootComment piece{};
    std::memcpy(piece.Text, text + at, std::min(kCommentPieceChars, length - at));
    auto* comment = new CFootComment(piece);
    // The list owns the comment only after a successful insert; a refused one is freed here, and
    // the pieces already added stay.
    if (!InsertComponent(comment)) {
      delete comment;
      return;
    }
  }
}

// Joins the comments in list order without a separator, so the texts of two InsertComments calls
// run together.
CString CFoot::GetCommentString() {
  CString text;
  for (POSITION pos = comments_.GetHeadPosition(); pos != nullptr;) {
    if (CByteRecord* comment = comments_.GetNext(pos)) text += comment->InfoString();
  }
  return text;
}

// Makes sure the foot has a thickness component with four corners. Returns 0 when the first one
// found has them, 1 when it was replaced, 2 when there was none and one was added, 3 when none
// could be created or inserted. A 3 may follow the removal of the old component.
short CFoot::EnsureThickness(short minimum, short maximum) {
  bool replaced = false;
  for (POSITION pos = components_.GetHeadPosition(); pos != nullptr;) {
    // GetNext moves pos on, so the place of the record it returns is kept for RemoveAt.
    POSITION at = pos;
    CByteRecord* record = components_.GetNext(pos);
    if (record == nullptr || record->GetStandardAdjustmentIndex() != kThicknessAdjustment) continue;
    CSmartByteRecordList* corners = record->GetComponentList();
    if (corners != nullptr && corners->GetCount() == 4) return 0;
    components_.RemoveAt(at);
    delete record;
    replaced = true;
    break;
  }
  // Limits only the value given to the factory: with a range of 3 to 8, a thickness of 12 becomes
  // 8, while fields_.Thickness stays 12.
  short thickness = fields_.Thickness;
  if (thickness < minimum) {
    thickness = minimum;
  } else if (thickness > maximum) {
    thickness = maximum;
  }
  CConstant* constant = CThicknessFactory().Create(fields_.Sex, fields_.FootSize, thickness);
  if (constant == nullptr) return 3;
  if (!InsertComponent(constant)) {
    delete constant;
    return 3;
  }
  return replaced ? 1 : 2;
}

// Compares the scan itself, including the local number. ID, ToBeSent, D2 to D4, the fab info and
// the components play no part, so feet equal here may still differ under SameAs.
int CFoot::operator==(const CFoot& other) const {
  if (&other == this) return 1;
  const db_FootRecord& a = fields_;
  const db_FootRecord& b = other.fields_;
  const bool same = std::memcmp(a.ScanSite, b.ScanSite, kScanSiteBytes) == 0 && a.FootSize == b.FootSize &&
                    a.WhichFoot == b.WhichFoot && a.Sex == b.Sex && a.Date == b.Date &&
                    a.LocalFootNumber == b.LocalFootNumber && a.OType == b.OType && a.Thickness == b.Thickness &&
                    std::memcmp(a.RawData, b.RawData, sizeof a.RawData) == 0;
  return same ? 1 : 0;
}

// out must have room for kKeyBytes. The remote number goes in as its four raw bytes, then the
// whole ID field; spaces fill what remains.
unsigned long CFoot::ObtainPrivilegeKey(unsigned char* out) {
  std::memset(out, ' ', kKeyBytes);
  std::memcpy(out, fields_.ScanSite + kRemoteNumberOffset, 4);
  std::memcpy(out + 4, fields_.ID, sizeof fields_.ID);
  return kKeyBytes;
}

CString CFoot::GetIDString() const { return byteimage::FieldText(fields_.ID); }

void CFoot::SetIDString(const CString& id) { byteimage::SetFieldText(fields_.ID, id.c_str()); }

// 0 means that a list could not be measured. A valid total is never below kImageBytes, which is
// what the callers test.
unsigned long CFoot::GetTotalSize() {
  unsigned long components = 0;
  unsigned long comments = 0;
  if (!ListTotal(components_, components) || !ListTotal(comments_, comments)) return 0;
  return kImageBytes + components + comments;
}

void CFoot::GetData(void* out) { CopyData(fields_, *static_cast<db_FootRecord*>(out)); }

// Replaces the fields only; in must point to a db_FootRecord. Components, comments, fab info and
// standard value stay.
void CFoot::SetData(void* in) { CopyData(*static_cast<const db_FootRecord*>(in), fields_); }

// Beyond the four listed types, only components that call themselves shapes are taken.
bool CFoot::AcceptComponent(CByteRecord* component) {
  if (component == nullptr) return false;
  switch (component->GetTypeId()) {
    case kFootCommentType:
    case kMillQueueType:
    case kDataTransformsType:
    case kLeadingEdgeType:
      return true;
    default:
      return component->IsShape();
  }
}

// True means a list now owns the component; after false it still belongs to the caller, who must
// free it.
bool CFoot::InsertComponent(CByteRecord* component) {
  if (component == nullptr || !AcceptComponent(component)) return false;
  if (component->GetTypeId() == kFootCommentType) {
    comments_.AddTail(component);
  } else {
    components_.AddTail(component);
  }
  return true;
}

CString CFoot::InfoString() { return GetScanSiteName(); }

// Unlike CopyCompleteDataBuffer, starts with the typed image and writes no count, so the 16-bit
// limit does not apply. Components come before comments.
unsigned char* CFoot::GetCompleteBuffer(unsigned long& size) {
  size = 0;
  if (GetTotalSize() < kImageBytes) return nullptr;
  unsigned long imageSize = 0;
  unsigned char* image = CheckedImage(imageSize);
  if (image == nullptr) return nullptr;
  return JoinBuffers(image, imageSize, {&components_, &comments_}, size);
}

bool CFoot::SameAs(CByteRecord* other) {
  if (other == this) return true;
  // The type must match before GetData, which writes a whole db_FootRecord through an untyped
  // pointer.
  if (other == nullptr || other->GetTypeId() != GetTypeId()) return false;
  db_FootRecord theirs{};
  other->GetData(&theirs);
  const db_FootRecord& mine = fields_;
  // Leaves out LocalFootNumber and ID, so copies numbered differently can still match; the base
  // class then has the final say.
  const bool same = std::memcmp(mine.ScanSite, theirs.ScanSite, kScanSiteBytes) == 0 &&
                    mine.FootSize == theirs.FootSize && mine.WhichFoot == theirs.WhichFoot &&
                    mine.Sex == theirs.Sex && mine.Date == theirs.Date && mine.OType == theirs.OType &&
                    mine.Thickness == theirs.Thickness && mine.ToBeSent == theirs.ToBeSent && mine.D2 == theirs.D2 &&
                    mine.D3 == theirs.D3 && mine.D4 == theirs.D4 &&
                    std::memcmp(mine.RawData, theirs.RawData, sizeof mine.RawData) == 0;
  return same && CParentByteRecord::SameAs(other);
}
