/*
 * Converts named records between their members and the flat image kept in a file: the name, a
 * 32-bit size, then the body. CTextKey holds the name, and both record classes use it to cut, read
 * and copy names alike. One record class has text as its body, the other an item count followed by
 * raw bytes. MakeData reads an image, GetDataBuffer writes one, and both copying directions of a
 * class go through its Copy.
 */
#include "recorddb/TextMappedRecord.h"

#include <algorithm>
#include <cstring>

#include "mfc/ByteOrder.h"

using byteimage::GetI32;
using byteimage::PutI32;

// ---- CTextKey ----

CString CTextKey::Text() const {
  if (!m_key) return {};
  const auto* text = reinterpret_cast<const char*>(m_key.get());
  // The search for the closing zero is bounded by the key length, so it cannot leave the array.
  return CString(text, strnlen(text, static_cast<size_t>(m_keyLength)));
}

// Null or empty text leaves the record without a key, and GetDataBuffer then gives no image.
void CTextKey::Set(const char* text) {
  m_key.reset();
  if (text == nullptr || text[0] == '\0' || m_keyLength <= 0) return;
  m_key = std::make_unique<unsigned char[]>(static_cast<size_t>(m_keyLength));
  // At most key length less one is copied, so the last byte stays zero: with length 16, a name of
  // 21 characters keeps its first 15.
  std::memcpy(m_key.get(), text, std::min(std::strlen(text), static_cast<size_t>(m_keyLength - 1)));
}

// Unlike Set, this allocates the array even when the image's name is empty.
void CTextKey::Read(const unsigned char* image) {
  m_key.reset();
  if (m_keyLength <= 0) return;
  m_key = std::make_unique<unsigned char[]>(static_cast<size_t>(m_keyLength));
  const auto* text = reinterpret_cast<const char*>(image);
  // Copies only up to the first zero, so whatever follows it in the image is replaced by zeros.
  std::memcpy(m_key.get(), image, strnlen(text, static_cast<size_t>(m_keyLength - 1)));
}

// Takes over the other key's length as well, so the target's image layout may change.
void CTextKey::CopyFrom(const CTextKey& other) {
  if (&other == this) return;
  m_keyLength = other.m_keyLength;
  m_key.reset();
  if (!other.m_key || m_keyLength <= 0) return;
  m_key = std::make_unique<unsigned char[]>(static_cast<size_t>(m_keyLength));
  std::memcpy(m_key.get(), other.m_key.get(), static_cast<size_t>(m_keyLength));
}

// ---- CTextMappedRecord ----

CTextMappedRecord::CTextMappedRecord(int keyLength) : m_key(keyLength) {}

CTextMappedRecord::CTextMappedRecord(int keyLength, unsigned char* image) : m_key(keyLength) {
  CTextMappedRecord::MakeData(image);
}

CTextMappedRecord::CTextMappedRecord(const CTextMappedRecord& source) : CDataRecord(), m_key(source.m_key.KeyLength()) {
  // The cast is needed because SetData takes a pointer to non-const; Copy only reads its source.
  CTextMappedRecord::SetData(const_cast<CTextMappedRecord*>(&source));
}

CTextMappedRecord::~CTextMappedRecord() = default;

// Empty text is held as null, the same as no text. The old text is freed first, so the argument
// must not point into it.
void CTextMappedRecord::SetDataString(const char* text) {
  m_text.reset();
  if (text == nullptr || text[0] == '\0') return;
  const size_t n = std::strlen(text);
  m_text = std::make_unique<char[]>(n + 1);
  std::memcpy(m_text.get(), text, n + 1);
}

void CTextMappedRecord::Copy(CTextMappedRecord& source, CTextMappedRecord& target) {
  if (&source == &target) return;
  target.m_key.CopyFrom(source.m_key);
  target.SetDataString(source.m_text.get());
}

// The target must really be a CTextMappedRecord, as the cast does not check it.
void CTextMappedRecord::GetData(void* target) { Copy(*this, *static_cast<CTextMappedRecord*>(target)); }

void CTextMappedRecord::SetData(void* source) { Copy(*static_cast<CTextMappedRecord*>(source), *this); }

void CTextMappedRecord::MakeData(unsigned char* image) {
  m_key.Read(image);
  m_text.reset();
  const int32_t size = GetI32(image + m_key.KeyLength());
  if (size <= 0) return;
  // The additional byte is zero and closes the text, which has no terminator in the image.
  m_text = std::make_unique<char[]>(static_cast<size_t>(size) + 1);
  std::memcpy(m_text.get(), image + m_key.KeyLength() + 4, static_cast<size_t>(size));
}

long CTextMappedRecord::GetBufferSize() const {
  // With a 16-byte key and the text "tiny" this is 16 + 4 + 4 = 24. The length is measured up to
  // the first zero, so a body holding a zero byte is written back only as far as that.
  return m_key.KeyLength() + 4 + (m_text ? static_cast<long>(std::strlen(m_text.get())) : 0);
}

unsigned char* CTextMappedRecord::GetDataBuffer() {
  if (!m_key.HasKey()) return nullptr;
  // The array starts zeroed, so without text the size field already reads 0. The caller owns the
  // array.
  auto* image = new unsigned char[static_cast<size_t>(GetBufferSize())]();
  const auto n = static_cast<size_t>(m_key.KeyLength());
  std::memcpy(image, m_key.Bytes(), n);
  if (m_text) {
    const size_t length = std::strlen(m_text.get());
    PutI32(image + n, static_cast<int32_t>(length));
    std::memcpy(image + n + 4, m_text.get(), length);
  }
  return image;
}

// ---- CTextMappedByteRecord ----

CTextMappedByteRecord::CTextMappedByteRecord(int keyLength) : m_key(keyLength) {}

CTextMappedByteRecord::CTextMappedByteRecord(int keyLength, unsigned char* image) : m_key(keyLength) {
  CTextMappedByteRecord::MakeData(image);
}

CTextMappedByteRecord::CTextMappedByteRecord(const CTextMappedByteRecord& source)
    : CDataRecord(), m_key(source.m_key.KeyLength()) {
  CTextMappedByteRecord::SetData(static_cast<void*>(const_cast<CTextMappedByteRecord*>(&source)));
}

CTextMappedByteRecord::~CTextMappedByteRecord() = default;

// Copies the bytes. The item count is kept even when there are none, and a negative byte count is
// treated as 0. The old bytes are freed first, so the argument must not be the record's own array.
void CTextMappedByteRecord::SetData(unsigned char* bytes, long byteCount, long itemCount) {
  m_bytes.reset();
  m_byteCount = static_cast<int32_t>(std::max(byteCount, 0L));
  m_itemCount = static_cast<int32_t>(itemCount);
  if (bytes == nullptr || m_byteCount == 0) {
    m_byteCount = 0;
    return;
  }
  m_bytes = std::make_unique<unsigned char[]>(static_cast<size_t>(m_byteCount));
  std::memcpy(m_bytes.get(), bytes, static_cast<size_t>(m_byteCount));
}

// Returns a new array that the caller must free. When there are no bytes it returns null and
// leaves both counts as they were.
unsigned char* CTextMappedByteRecord::GetData(long& byteCount, long& itemCount) {
  if (!m_bytes || m_byteCount == 0) return nullptr;
  auto* copy = new unsigned char[static_cast<size_t>(m_byteCount)];
  std::memcpy(copy, m_bytes.get(), static_cast<size_t>(m_byteCount));
  byteCount = m_byteCount;
  itemCount = m_itemCount;
  return copy;
}

void CTextMappedByteRecord::Copy(CTextMappedByteRecord& source, CTextMappedByteRecord& target) {
  if (&source == &target) return;
  target.m_key.CopyFrom(source.m_key);
  target.SetData(source.m_bytes.get(), source.m_byteCount, source.m_itemCount);
}

void CTextMappedByteRecord::GetData(void* target) { Copy(*this, *static_cast<CTextMappedByteRecord*>(target)); }

void CTextMappedByteRecord::SetData(void* source) { Copy(*static_cast<CTextMappedByteRecord*>(source), *this); }

void CTextMappedByteRecord::MakeData(unsigned char* image) {
  m_key.Read(image);
  const unsigned char* size = image + m_key.KeyLength();
  const int32_t stored = GetI32(size);
  // A size of 1 to 3 cannot hold the item count: damaged, read as empty.
  if (stored < 4) {
    SetData(nullptr, 0, 0);
    return;
  }
  // The stored size includes the four bytes of the item count: 7 means three bytes of data, and 4
  // means none but a valid item count.
  SetData(const_cast<unsigned char*>(size + 8), stored - 4, GetI32(size + 4));
}

// The 8 is the size field and the item count, four bytes each.
long CTextMappedByteRecord::GetBufferSize() const { return m_byteCount + m_key.KeyLength() + 8; }

unsigned char* CTextMappedByteRecord::GetDataBuffer() {
  if (!m_key.HasKey()) return nullptr;
  auto* image = new unsigned char[static_cast<size_t>(GetBufferSize())]();
  const auto n = static_cast<size_t>(m_key.KeyLength());
  std::memcpy(image, m_key.Bytes(), n);
  // Adds the item count's four bytes to the size, which MakeData subtracts again.
  PutI32(image + n, m_byteCount + 4);
  PutI32(image + n + 4, m_itemCount);
  if (m_bytes) std::memcpy(image + n + 8, m_bytes.get(), static_cast<size_t>(m_byteCount));
  return image;
}
