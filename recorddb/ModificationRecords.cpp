/*
 * Encodes, decodes and compares a family of records whose differences lie in a ModificationKind.
 * Its word count bounds the loops and sets the image size, 6 + 2 * 9 = 24 bytes for nine words.
 * The points sit in the parent's component list, so the code here handles the record's own image
 * and leaves comparing and joining the points to CParentByteRecord.
 */
#include "recorddb/ModificationRecords.h"

#include "recorddb/ByteImage.h"

// If the image is refused, the words stay zero. The kind is held by reference, so it must outlive
// the record, as the constexpr kinds do.
CModificationRecord::CModificationRecord(const ModificationKind& kind, const unsigned char* image)
    : CParentByteRecord(kind.typeCode, static_cast<uint32_t>(ImageBytes(kind.wordCount))), kind_(kind) {
  if (MayImportBuffer(image)) CreateData(image);
  KeepIndexInRange();
}

CModificationRecord::CModificationRecord(const ModificationKind& kind, const int16_t* words)
    : CParentByteRecord(kind.typeCode, static_cast<uint32_t>(ImageBytes(kind.wordCount))), kind_(kind) {
  for (int k = 0; k < kind_.wordCount; ++k) words_[static_cast<size_t>(k)] = words[k];
  KeepIndexInRange();
}

// A fourth word of -7 becomes -1, while a kind with keepsNegativeIndex keeps -7. The smallest
// kinds have six words, so the fourth is present in each.
void CModificationRecord::KeepIndexInRange() {
  if (!kind_.keepsNegativeIndex && words_[3] < 0) words_[3] = -1;
}

void CModificationRecord::CreateData(const unsigned char* image) {
  byteimage::Reader r(image, GetSize());
  // The type code is passed over because the record's type already came from its kind.
  r.Skip(2);
  SetStdValue(r.I32());
  for (int k = 0; k < kind_.wordCount; ++k) words_[static_cast<size_t>(k)] = r.I16();
}

unsigned char* CModificationRecord::CopyBuffer(unsigned long& size) {
  size = GetSize();
  unsigned char* out = NewImageArray(size);
  byteimage::Writer w(out, size);
  w.U16(GetTypeId()).I32(GetStdValue());
  for (int k = 0; k < kind_.wordCount; ++k) w.I16(words_[static_cast<size_t>(k)]);
  return out;
}

void CModificationRecord::GetData(void* out) {
  auto* words = static_cast<int16_t*>(out);
  for (int k = 0; k < kind_.wordCount; ++k) words[k] = words_[static_cast<size_t>(k)];
}

void CModificationRecord::SetData(void* in) {
  const auto* words = static_cast<const int16_t*>(in);
  for (int k = 0; k < kind_.wordCount; ++k) words_[static_cast<size_t>(k)] = words[k];
}

bool CModificationRecord::AcceptComponent(CByteRecord* component) {
  return component != nullptr && component->GetTypeId() == kPointType;
}

bool CModificationRecord::InsertComponent(CByteRecord* component) { return AppendIfAccepted(component); }

bool CModificationRecord::SameAs(CByteRecord* other) {
  if (other == this) return true;
  if (other == nullptr || other->GetTypeId() != GetTypeId()) return false;
  // The array has room for the largest kind, ten words, since GetData writes as many as the other
  // record's kind has.
  std::array<int16_t, kMaxWords> theirs{};
  other->GetData(theirs.data());
  for (int k = 0; k < kind_.wordCount; ++k) {
    if (theirs[static_cast<size_t>(k)] != words_[static_cast<size_t>(k)]) return false;
  }
  return CParentByteRecord::SameAs(other);
}
