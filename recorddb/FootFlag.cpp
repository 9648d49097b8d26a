/*
 * Keeps one process-wide, ordered table of name and number pairs, seeded with fixed entries and
 * extended at run time. Later additions go through AddFlag, which turns down short names and
 * whatever FindIndex already matches by name or by value. Lookups scan from the front, so the
 * first match wins. GetBuffer flattens the table into a block; Update resets to the built-ins and
 * replays a block through AddFlag, so reloaded entries meet the same checks as new ones.
 */
#include "recorddb/FootFlag.h"

#include <cstring>

#include "mfc/AsciiText.h"
#include "recorddb/ByteImage.h"

namespace {

constexpr int kGrowBy = 4;
constexpr size_t kCountOffset = 50;
constexpr size_t kEntryValueOffset = 32;
constexpr char kBlockMark[] = "FOOTFLAGS";

// A name as the table keeps it: at most 31 characters.
CString StoredName(const char* name) { return byteimage::FieldText(name, CHAR_LONG_STRUCT::NAME_WIDTH - 1); }

bool UsableName(const char* name) { return name != nullptr && std::strlen(name) >= 2; }

}  // namespace

CHAR_LONG_STRUCT::CHAR_LONG_STRUCT() : name{}, value(-1) {}

CHAR_LONG_STRUCT::CHAR_LONG_STRUCT(const char* text, int32_t flagValue) : name{}, value(flagValue) {
  // The array starts zeroed and the last byte is left out of the width given here, so the name
  // stays zero-terminated.
  byteimage::SetFieldText(name, NAME_WIDTH - 1, text);
}

CFootFlag::CFootFlag() : CSmartPtrArray<CHAR_LONG_STRUCT>(true, kGrowBy) { InsertLegacy(); }

CFootFlag& CFootFlag::GetRef() {
  // Construction happens once, on the first call, even when several threads make that call
  // together.
  static CFootFlag table;
  return table;
}

void CFootFlag::InsertLegacy() {
  static const CHAR_LONG_STRUCT builtIn[] = {
      {"NONE", 1},       {"NEW", 10},          {"LEGACY", 20}, {"READY", 50},     {"REVIEWING", 60},
      {"REVIEWED", 61},  {"FABRICATING", 80},  {"MILLED", 90}, {"COMPLETE", 100}, {"BATCHED", 101},
  };
  // Each entry is its own heap object because RemoveFlag deletes entries one at a time.
  for (const CHAR_LONG_STRUCT& entry : builtIn) Add(new CHAR_LONG_STRUCT(entry));
}

void CFootFlag::Flush() {
  // The qualified name reaches the base version; a plain Flush() would call this function again
  // without end.
  CSmartPtrArray<CHAR_LONG_STRUCT>::Flush();
  InsertLegacy();
}

const CHAR_LONG_STRUCT* CFootFlag::Retrieve(int index) const {
  if (index < 0 || index >= GetSize()) return nullptr;
  return GetAt(index);
}

int CFootFlag::FindIndex(const char* name, int32_t value) const {
  // Names are compared as they would be stored, so a long name cannot slip
  // past the check and be stored a second time under its cut form.
  const bool byName = name != nullptr;
  const CString wanted = byName ? StoredName(name) : CString();
  for (int i = 0; i < GetSize(); ++i) {
    const CHAR_LONG_STRUCT* entry = GetAt(i);
    if (entry == nullptr) continue;
    // Value and name are tested entry by entry in one pass, so position decides between them:
    // "batched" with 20 gives LEGACY at index 2, not BATCHED at index 9.
    if (entry->value == value) return i;
    if (byName && mfc::CompareNoCase(StoredName(entry->name), wanted) == 0) return i;
  }
  return -1;
}

// Matches on the name alone, so GetFlag and RemoveFlag cannot be led to an entry that merely
// shares a value.
int CFootFlag::FindNameIndex(const char* name) const {
  if (name == nullptr) return -1;
  const CString wanted = StoredName(name);
  for (int i = 0; i < GetSize(); ++i) {
    const CHAR_LONG_STRUCT* entry = GetAt(i);
    if (entry != nullptr && mfc::CompareNoCase(StoredName(entry->name), wanted) == 0) return i;
  }
  return -1;
}

const CHAR_LONG_STRUCT* CFootFlag::Find(const char* name, int32_t value) const {
  const int index = FindIndex(name, value);
  return index < 0 ? nullptr : GetAt(index);
}

int32_t CFootFlag::GetNextAvailableFlag() const {
  // The null name limits Find to values. The search restarts at 200 each time, so a gap left by a
  // removal is used first: with only 201 taken, the result is 200.
  int32_t candidate = FIRST_USER_FLAG;
  while (Find(nullptr, candidate) != nullptr) ++candidate;
  return candidate;
}

bool CFootFlag::AddFlag(const char* name, int32_t value) {
  if (!UsableName(name) || Find(name, value) != nullptr) return false;
  Add(new CHAR_LONG_STRUCT(name, value));
  return true;
}

bool CFootFlag::Insert(const char* name) {
  // No built-in has the value -1, so against them only the name counts here; AddFlag checks again
  // with the number chosen.
  if (!UsableName(name) || Find(name, -1) != nullptr) return false;
  return AddFlag(name, GetNextAvailableFlag());
}

void CFootFlag::GetString(CString& name, int index) const {
  const CHAR_LONG_STRUCT* entry = Retrieve(index);
  name = entry == nullptr ? CString() : StoredName(entry->name);
}

int32_t CFootFlag::GetFlag(const CString& name) const {
  const int index = FindNameIndex(name.c_str());
  return index < 0 ? -1 : GetAt(index)->value;
}

bool CFootFlag::GetFlagName(int32_t value, CString& name) const {
  const int index = FindIndex(nullptr, value);
  if (index < 0) return false;
  name = StoredName(GetAt(index)->name);
  return true;
}

bool CFootFlag::Removable(const char* name, int32_t value) const {
  if (value < FIRST_USER_FLAG) return false;
  const CHAR_LONG_STRUCT* entry = Find(name, value);
  // The argument's value alone does not settle it: ("NEW", 200) can find the built-in NEW by its
  // name, and that entry's own value of 10 then refuses.
  return entry != nullptr && entry->value >= FIRST_USER_FLAG;
}

bool CFootFlag::RemoveFlag(const char* name) {
  const int index = FindNameIndex(name);
  if (index < 0) return false;
  // The pointer is taken before RemoveAt, since the slot is gone afterwards, and deleted only once
  // the table no longer holds it.
  CHAR_LONG_STRUCT* entry = GetAt(index);
  if (!Removable(entry->name, entry->value)) return false;
  RemoveAt(index);
  delete entry;
  return true;
}

unsigned char* CFootFlag::GetBuffer(int32_t& size) const {
  const size_t length = BLOCK_HEAD_SIZE + BLOCK_ENTRY_SIZE * static_cast<size_t>(GetSize());
  // The trailing parentheses zero the array, which supplies the padding after the mark and after
  // each name.
  auto* block = new unsigned char[length]();
  std::memcpy(block, kBlockMark, sizeof kBlockMark - 1);
  byteimage::PutI32(block + kCountOffset, static_cast<int32_t>(length - BLOCK_HEAD_SIZE));
  unsigned char* at = block + BLOCK_HEAD_SIZE;
  for (int i = 0; i < GetSize(); ++i, at += BLOCK_ENTRY_SIZE) {
    const CHAR_LONG_STRUCT* entry = GetAt(i);
    // A null slot stays as 36 zero bytes; on reading, its empty name is too short for AddFlag and
    // the entry is dropped.
    if (entry == nullptr) continue;
    std::memcpy(at, entry->name, strnlen(entry->name, CHAR_LONG_STRUCT::NAME_WIDTH));
    byteimage::PutI32(at + kEntryValueOffset, entry->value);
  }
  size = static_cast<int32_t>(length);
  return block;
}

bool CFootFlag::Update(const unsigned char* block, size_t length) {
  if (block == nullptr || length < BLOCK_HEAD_SIZE) return false;
  // The length check must come first: it keeps the table intact for a refused block, and MakeFlags
  // reads the count at offset 50 without a check of its own.
  Flush();
  MakeFlags(block, length);
  return true;
}

void CFootFlag::MakeFlags(const unsigned char* block, size_t length) {
  const uint32_t count = static_cast<uint32_t>(byteimage::GetI32(block + kCountOffset));
  if (count <= 4) return;
  // The 4 does not alter the number of entries for a whole count: with 72, the tests are 4 < 72,
  // 40 < 72 and 76 < 72, so two are read. A negative count becomes a huge unsigned one, and the
  // length check below ends the loop.
  for (size_t read = 0; 4 + BLOCK_ENTRY_SIZE * read < count; ++read) {
    const size_t offset = BLOCK_HEAD_SIZE + BLOCK_ENTRY_SIZE * read;
    if (offset + BLOCK_ENTRY_SIZE > length) break;  // the block ends before this entry
    const CString name = StoredName(reinterpret_cast<const char*>(block + offset));
    // The result is ignored on purpose of skipping: the built-ins written by GetBuffer are already
    // present and are refused here.
    AddFlag(name.c_str(), byteimage::GetI32(block + offset + kEntryValueOffset));
  }
}
