/*
 * Turns the small records below a foot into byte images and back. An image constructor asks
 * MayImportBuffer first and then lets CreateData fill the fields; after a refusal they keep their
 * empty state. CopyBuffer writes the same layout into a new array, which passes to the caller.
 * GetData and SetData move the plain struct through an untyped pointer, so the caller must supply
 * the struct that belongs to the class. The transforms and the leading edge are built from dummy
 * modification blocks, while the boundary ends in a run of bytes of variable length.
 */
#include "recorddb/FootComponents.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "recorddb/ByteImage.h"
#include "recorddb/ModificationRecords.h"

// ---- CdbPoint

CdbPoint::CdbPoint(const unsigned char* image) : CLeafByteRecord(kPointType, kImageBytes) {
  if (MayImportBuffer(image)) CreateData(image);
}

CdbPoint::CdbPoint(const db_Point& point) : CLeafByteRecord(kPointType, kImageBytes), point_(point) {}

// Starts behind the two-byte type code, so the reads must keep the order CopyBuffer writes: X sits
// at image bytes 2 and 3, Extra2 at 8 and 9.
void CdbPoint::CreateData(const unsigned char* image) {
  byteimage::Reader r(image + 2, kImageBytes - 2);
  point_.X = r.I16();
  point_.Y = r.I16();
  point_.Extra1 = r.I16();
  point_.Extra2 = r.I16();
}

unsigned char* CdbPoint::CopyBuffer(unsigned long& size) {
  size = kImageBytes;
  unsigned char* out = NewImageArray(size);
  byteimage::Writer(out, size).U16(kPointType).I16(point_.X).I16(point_.Y).I16(point_.Extra1).I16(point_.Extra2);
  return out;
}

void CdbPoint::GetData(void* out) { *static_cast<db_Point*>(out) = point_; }

void CdbPoint::SetData(void* in) { point_ = *static_cast<const db_Point*>(in); }

bool CdbPoint::SameAs(CByteRecord* other) {
  if (other == this) return true;
  if (other == nullptr || other->GetTypeId() != GetTypeId()) return false;
  db_Point theirs{};
  other->GetData(&theirs);
  return theirs.X == point_.X && theirs.Y == point_.Y && theirs.Extra1 == point_.Extra1 &&
         theirs.Extra2 == point_.Extra2;
}

// ---- CFootComment

CFootComment::CFootComment(const unsigned char* image) : CLeafByteRecord(kFootCommentType, kImageBytes) {
  if (MayImportBuffer(image)) CreateData(image);
}

CFootComment::CFootComment(const db_FootComment& comment)
    : CLeafByteRecord(kFootCommentType, kImageBytes), comment_(comment) {}

// Copies the 81-byte field whole and adds no terminator, so text that fills it has no closing
// zero. Bytes after the first zero are kept too, and SameAs compares them.
void CFootComment::CreateData(const unsigned char* image) { std::memcpy(comment_.Text, image + 2, sizeof comment_.Text); }

unsigned char* CFootComment::CopyBuffer(unsigned long& size) {
  size = kImageBytes;
  unsigned char* out = NewImageArray(size);
  byteimage::Writer(out, size).U16(kFootCommentType).Chars(comment_.Text);
  return out;
}

void CFootComment::GetData(void* out) { *static_cast<db_FootComment*>(out) = comment_; }

void CFootComment::SetData(void* in) { comment_ = *static_cast<const db_FootComment*>(in); }

CString CFootComment::InfoString() { return byteimage::FieldText(comment_.Text); }

bool CFootComment::SameAs(CByteRecord* other) {
  if (other == this) return true;
  if (other == nullptr || other->GetTypeId() != GetTypeId()) return false;
  db_FootComment theirs{};
  other->GetData(&theirs);
  return std::memcmp(theirs.Text, comment_.Text, sizeof comment_.Text) == 0;
}

// ---- CDataTransforms

CDataTransforms::CDataTransforms(const unsigned char* image)
    : CLeafByteRecord(kDataTransformsType, kBlockBytes) {
  if (MayImportBuffer(image)) CreateData(image);
}

CDataTransforms::CDataTransforms(const db_DataTransforms& transforms)
    : CLeafByteRecord(kDataTransformsType, kBlockBytes), transforms_(transforms) {}

namespace {

// Copies the bit pattern, which keeps the value exact; a numeric cast would turn 1.25 into 1.
uint32_t FloatBits(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

float FloatFromBits(uint32_t bits) {
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace

// Table entry k lies in block k + 1, at row k / 4 and column k % 4: k = 11 is Table[2][3], read
// from byte 24 + 24 * 11 = 288. The caller's buffer must hold 1560 bytes, since no length is
// passed in.
void CDataTransforms::CreateData(const unsigned char* image) {
  transforms_.Value = FloatFromBits(static_cast<uint32_t>(byteimage::GetI32(image + 2)));
  transforms_.FirstWord = byteimage::GetI16(image + 6);
  transforms_.SecondWord = byteimage::GetI16(image + 8);
  for (int k = 0; k < 64; ++k) {
    const CDummy1 entry(image + kBlockBytes + kBlockBytes * static_cast<unsigned long>(k));
    for (int w = 0; w < 9; ++w) transforms_.Table[k / 4][k % 4][w] = entry.Word(w);
  }
}

unsigned char* CDataTransforms::CopyBuffer(unsigned long& size) {
  size = kImageBytes;
  unsigned char* out = NewImageArray(size);
  byteimage::Writer w(out, size);
  w.U16(kDataTransformsType).I32(static_cast<int32_t>(FloatBits(transforms_.Value)));
  // Code, value and words take 2 + 4 + 2 + 2 = 10 bytes; 14 zeros fill the block so that the table
  // starts at byte 24.
  w.I16(transforms_.FirstWord).I16(transforms_.SecondWord).Zeros(kBlockBytes - 10);
  for (int k = 0; k < 64; ++k) {
    db_Dummy1 words{};
    std::copy_n(transforms_.Table[k / 4][k % 4], 9, words.Data);
    CDummy1 entry(words);
    unsigned long blockSize = 0;
    // CDummy1 puts its type code and standard value ahead of the nine words. The array it returns
    // belongs to this loop, and the unique_ptr frees it after the copy.
    std::unique_ptr<unsigned char[]> block(entry.GetCompleteBuffer(blockSize));
    w.Bytes(block.get(), blockSize);
  }
  return out;
}

void CDataTransforms::GetData(void* out) { *static_cast<db_DataTransforms*>(out) = transforms_; }

void CDataTransforms::SetData(void* in) { transforms_ = *static_cast<const db_DataTransforms*>(in); }

bool CDataTransforms::SameAs(CByteRecord* other) {
  if (other == this) return true;
  if (other == nullptr || other->GetTypeId() != GetTypeId()) return false;
  db_DataTransforms theirs{};
  other->GetData(&theirs);
  return theirs.Value == transforms_.Value && theirs.FirstWord == transforms_.FirstWord &&
         theirs.SecondWord == transforms_.SecondWord;
}

// ---- CLeadingEdgeData

// Where the six coordinates sit among the nine words of a block (word 3 is
// reserved and carries no data).
static constexpr int kCoordinateWord[CLeadingEdgeData::kMaxPoints] = {0, 1, 2, 4, 5, 6};

CLeadingEdgeData::CLeadingEdgeData(const unsigned char* image) : CLeafByteRecord(kLeadingEdgeType, kBlockBytes) {
  // Must come before the import: a refused image then leaves six empty points, where zeroed
  // members would read as six real points at (0, 0).
  Reset(edge_);
  if (MayImportBuffer(image)) CreateData(image);
}

CLeadingEdgeData::CLeadingEdgeData(const db_LeadingEdge& edge) : CLeafByteRecord(kLeadingEdgeType, kBlockBytes) {
  db_LeadingEdge copy = edge;
  SetData(&copy);
}

CLeadingEdgeData::CLeadingEdgeData(const POINT* points, short count)
    : CLeafByteRecord(kLeadingEdgeType, kBlockBytes) {
  Reset(edge_);
  const int used = points == nullptr ? 0 : std::clamp<int>(count, 0, kMaxPoints);
  for (int i = 0; i < used; ++i) edge_.Points[i] = points[i];
  edge_.NumValid = static_cast<int16_t>(used);
}

void CLeadingEdgeData::Reset(db_LeadingEdge& edge) {
  for (POINT& point : edge.Points) point = POINT{kEmpty, kEmpty};
  edge.EdgeType = 0;
  edge.NumValid = 0;
  edge.MaterialOffset = 0;
}

// Goes by NumValid, not by the markers: with NumValid 3 the target gets points 0 to 2 and markers
// in 3 to 5. The two arguments must be different objects, because the reset would wipe the points
// before they are copied.
void CLeadingEdgeData::CopyValid(const db_LeadingEdge& from, db_LeadingEdge& to) {
  Reset(to);
  const int used = std::clamp<int>(from.NumValid, 0, kMaxPoints);
  for (int i = 0; i < used; ++i) to.Points[i] = from.Points[i];
  to.EdgeType = from.EdgeType;
  to.NumValid = from.NumValid;
  to.MaterialOffset = from.MaterialOffset;
}

// Takes the six points as stored, markers included, without consulting NumValid. Word 8 of the y
// block is not read.
void CLeadingEdgeData::CreateData(const unsigned char* image) {
  edge_ = db_LeadingEdge{};
  const CDummy2 xs(image);
  const CDummy2 ys(image + kBlockBytes);
  for (int i = 0; i < kMaxPoints; ++i) {
    edge_.Points[i].x = xs.Word(kCoordinateWord[i]);
    edge_.Points[i].y = ys.Word(kCoordinateWord[i]);
  }
  edge_.NumValid = xs.Word(7);
  edge_.EdgeType = xs.Word(8);
  edge_.MaterialOffset = ys.Word(7);
}

unsigned char* CLeadingEdgeData::CopyBuffer(unsigned long& size) {
  size = kImageBytes;
  unsigned char* out = NewImageArray(size);
  db_Dummy2 xs{};
  db_Dummy2 ys{};
  for (int i = 0; i < kMaxPoints; ++i) {
    // Coordinates are cut to 16 bits, so they survive unchanged only from -32768 to 32767. Point 3
    // goes into word 4, and word 3 stays zero.
    xs.Data[kCoordinateWord[i]] = static_cast<int16_t>(edge_.Points[i].x);
    ys.Data[kCoordinateWord[i]] = static_cast<int16_t>(edge_.Points[i].y);
  }
  xs.Data[7] = edge_.NumValid;
  xs.Data[8] = edge_.EdgeType;
  ys.Data[7] = edge_.MaterialOffset;
  ys.Data[8] = kEmpty;
  byteimage::Writer w(out, size);
  for (const db_Dummy2* words : {&xs, &ys}) {
    CDummy2 block(*words);
    unsigned long blockSize = 0;
    std::unique_ptr<unsigned char[]> bytes(block.GetCompleteBuffer(blockSize));
    w.Bytes(bytes.get(), blockSize);
  }
  return out;
}

void CLeadingEdgeData::GetData(void* out) { CopyValid(edge_, *static_cast<db_LeadingEdge*>(out)); }

void CLeadingEdgeData::SetData(void* in) { CopyValid(*static_cast<const db_LeadingEdge*>(in), edge_); }

// A point is empty when both coordinates are -10000, so (-10000, 5) still counts. Points behind
// the first empty one are not counted; fill them from the front without gaps.
int CLeadingEdgeData::CountLeadingPoints() const {
  int count = 0;
  while (count < kMaxPoints && !(edge_.Points[count].x == kEmpty && edge_.Points[count].y == kEmpty)) ++count;
  return count;
}

// Rewrites the stored count from the markers, which changes what a later CopyBuffer or GetData
// gives out: a stored 6 with a marker at index 2 becomes 2.
short CLeadingEdgeData::GetNumValid() {
  edge_.NumValid = static_cast<int16_t>(CountLeadingPoints());
  return edge_.NumValid;
}

// The caller's array needs room for up to six points; slots past the returned count stay
// untouched.
short CLeadingEdgeData::PointsFromData(POINT* out) const {
  const int count = CountLeadingPoints();
  for (int i = 0; i < count; ++i) out[i] = edge_.Points[i];
  return static_cast<short>(count);
}

// ---- CUserDefinedBoundary

CUserDefinedBoundary::CUserDefinedBoundary(const db_UDBoundary& boundary, short* data)
    : CLeafByteRecord(kUserDefinedBoundaryType, kHeaderBytes), boundary_(boundary), data_(data) {
  // Counts whole values: for Length 7 it records 3, and DataByte then answers 0 for byte 6.
  dataValues_ = data == nullptr ? 0 : DataBytes() / 2;
}

CUserDefinedBoundary::CUserDefinedBoundary(const unsigned char* image)
    : CLeafByteRecord(kUserDefinedBoundaryType, kHeaderBytes) {
  if (MayImportBuffer(image)) CreateData(image);
}

CUserDefinedBoundary::CUserDefinedBoundary(const CUserDefinedBoundary& other)
    : CLeafByteRecord(other), boundary_(other.boundary_), dataValues_(other.dataValues_) {
  if (other.data_ != nullptr) {
    data_.reset(new short[dataValues_]);
    std::copy_n(other.data_.get(), dataValues_, data_.get());
  }
}

CUserDefinedBoundary& CUserDefinedBoundary::operator=(const CUserDefinedBoundary& other) {
  if (this != &other) {
    // The deep copy is made before this object changes, so a failed allocation leaves it as it
    // was. The later move frees the old array and ends pointers lent by BorrowPairs.
    CUserDefinedBoundary copy(other);
    CLeafByteRecord::operator=(other);
    boundary_ = copy.boundary_;
    dataValues_ = copy.dataValues_;
    data_ = std::move(copy.data_);
  }
  return *this;
}

// A negative length counts as no data; the cast alone would make it a huge unsigned size.
unsigned long CUserDefinedBoundary::DataBytes() const {
  return boundary_.Length > 0 ? static_cast<unsigned long>(boundary_.Length) : 0;
}

// Splits values low byte first on any machine: 300 is 0x012C and gives 0x2C, then 0x01. The zeros
// past the array let CopyBuffer and SameAs run over the full Length without reading beyond data_.
unsigned char CUserDefinedBoundary::DataByte(unsigned long i) const {
  const unsigned long value = i / 2;
  if (data_ == nullptr || value >= dataValues_) return 0;
  const auto bits = static_cast<uint16_t>(data_[value]);
  return static_cast<unsigned char>(i % 2 == 0 ? bits & 0xFF : bits >> 8);
}

unsigned long CUserDefinedBoundary::GetSize() const { return kHeaderBytes + DataBytes(); }

void CUserDefinedBoundary::CreateData(const unsigned char* image) {
  std::memcpy(boundary_.Name, image + 2, sizeof boundary_.Name);
  boundary_.Length = byteimage::GetI32(image + 52);
  const unsigned long bytes = DataBytes();
  if (boundary_.Length < 0) boundary_.Length = 0;
  // An odd length keeps its last byte in the low half of one more value.
  dataValues_ = (bytes + 1) / 2;
  // At least one value is allocated, so even an image without data lends a non-null pointer. The
  // parentheses zero the array, which keeps the unused half of an odd last value at 0: 7 bytes
  // make 4 values, with byte 6 in the low half of value 3.
  data_.reset(new short[dataValues_ == 0 ? 1 : dataValues_]());
  for (unsigned long i = 0; i < bytes; ++i) {
    auto bits = static_cast<uint16_t>(data_[i / 2]);
    bits = static_cast<uint16_t>(i % 2 == 0 ? (bits & 0xFF00) | image[kHeaderBytes + i]
                                            : (bits & 0x00FF) | (image[kHeaderBytes + i] << 8));
    data_[i / 2] = static_cast<short>(bits);
  }
}

// Counts whole pairs, so 7 bytes give 3 although CreateData holds 4 values. The array stays the
// boundary's property.
short* CUserDefinedBoundary::BorrowPairs(long& count) {
  count = static_cast<long>(DataBytes() / 2);
  return data_.get();
}

unsigned char* CUserDefinedBoundary::CopyBuffer(unsigned long& size) {
  size = GetSize();
  unsigned char* out = NewImageArray(size);
  byteimage::Writer(out, size).U16(kUserDefinedBoundaryType).Chars(boundary_.Name).I32(boundary_.Length);
  for (unsigned long i = 0; i < DataBytes(); ++i) out[kHeaderBytes + i] = DataByte(i);
  return out;
}

void CUserDefinedBoundary::GetData(void* out) { *static_cast<db_UDBoundary*>(out) = boundary_; }

void CUserDefinedBoundary::SetData(void* in) { boundary_ = *static_cast<const db_UDBoundary*>(in); }

CString CUserDefinedBoundary::InfoString() { return byteimage::FieldText(boundary_.Name); }

bool CUserDefinedBoundary::SameAs(CByteRecord* other) {
  if (other == this) return true;
  if (other == nullptr || other->GetTypeId() != GetTypeId()) return false;
  // The cast relies on the type check above it. Names are compared over their 50 bytes, including
  // what follows the first zero.
  auto* theirs = static_cast<CUserDefinedBoundary*>(other);
  if (std::memcmp(theirs->boundary_.Name, boundary_.Name, sizeof boundary_.Name) != 0) return false;
  if (theirs->boundary_.Length != boundary_.Length) return false;
  for (unsigned long i = 0; i < DataBytes(); ++i) {
    if (theirs->DataByte(i) != DataByte(i)) return false;
  }
  return true;
}
