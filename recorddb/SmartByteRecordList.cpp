/*
 * Turns lists of record trees into one flat buffer and back. GetBuffer writes each member's
 * complete tree in list order. The decoding entry points set the expected length and run
 * DecodeLoop, which makes one record at a time with Decode and lets Place rebuild the nesting from
 * what each open parent accepts. Since the nesting is not marked in the bytes, it depends on
 * parents coming before their components. Decoding failures are gathered by NoteError, and the
 * records placed before them stay in the list.
 */
#include "recorddb/SmartByteRecordList.h"

#include <cstring>
#include <memory>

#include "recorddb/Customer.h"

CSmartByteRecordList::CSmartByteRecordList(const unsigned char* buffer, unsigned long length) {
  DecodeBuffer(buffer, nullptr, length);
}

CSmartByteRecordList::CSmartByteRecordList(const unsigned char* buffer, unsigned long length, bool) {
  // Must be set first, because DecodeServerBuffer reads it as the number of bytes available.
  expectedLength_ = length;
  decodedSize_ = DecodeServerBuffer(buffer);
}

CSmartByteRecordList::~CSmartByteRecordList() {
  // With the flag off the records belong to someone else and outlive the list.
  if (deleteFlag_) Flush();
}

void CSmartByteRecordList::Flush() {
  while (!IsEmpty()) delete RemoveHead();
}

void CSmartByteRecordList::NoteError(const char* message) {
  error_ = true;
  errorText_ += message;
}

CByteRecord* CSmartByteRecordList::Retrieve(int index) const {
  POSITION pos = FindIndex(index);
  return pos == nullptr ? nullptr : GetAt(pos);
}

CByteRecord* CSmartByteRecordList::FindComponentType(unsigned short type) const {
  for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
    CByteRecord* record = GetNext(pos);
    if (record != nullptr && record->GetTypeId() == type) return record;
  }
  return nullptr;
}

void CSmartByteRecordList::CopyCustomers(CSmartByteRecordList& other) {
  for (POSITION pos = other.GetHeadPosition(); pos != nullptr;) {
    CByteRecord* record = other.GetNext(pos);
    if (record == nullptr || record->GetTypeId() != kCustomerType) continue;
    db_Client fields{};
    record->GetData(&fields);
    // The copy is made from the customer's fields alone, so the feet stay with the other list;
    // records of other types are skipped.
    AddTail(new CCustomer(fields));
  }
}

unsigned long CSmartByteRecordList::GetSize() const {
  unsigned long total = 0;
  for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
    CByteRecord* record = GetNext(pos);
    if (record != nullptr) total += record->GetTotalSize();
  }
  return total;
}

// The caller frees the result with array delete. The length stays 0 on every failure, as it is set
// only once the whole list has been written.
unsigned char* CSmartByteRecordList::GetBuffer(unsigned long& length) const {
  length = 0;
  if (IsEmpty()) return nullptr;
  const unsigned long capacity = GetSize();
  if (capacity == 0) return nullptr;
  std::unique_ptr<unsigned char[]> out(new unsigned char[capacity]);
  unsigned long written = 0;
  for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
    CByteRecord* record = GetNext(pos);
    // GetSize passes over a null record and adds 0 for one that cannot be sized, so the capacity
    // alone would not reveal either; here they fail the whole buffer.
    if (record == nullptr || record->GetTotalSize() == 0) return nullptr;
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> tree(record->GetCompleteBuffer(size));
    // written never exceeds capacity, so the subtraction cannot wrap.
    if (tree == nullptr || size > capacity - written) return nullptr;
    std::memcpy(out.get() + written, tree.get(), size);
    written += size;
    // Only a customer's tree ends with the terminator; it is dropped between
    // members so that a list of customers ends with exactly one.
    const bool endsTree = record->GetTypeId() == kCustomerType && size > 0 && tree[size - 1] == kTreeTerminator;
    // pos already stands on the next member and is null at the last. Customer trees of 101 and 61
    // bytes thus give 100 + 61 = 161.
    if (endsTree && pos != nullptr) --written;
  }
  length = written;
  return out.release();
}

unsigned long CSmartByteRecordList::DecodeBuffer(const unsigned char* buffer, CByteRecord* parent,
                                                 unsigned long length) {
  return DecodeBuffer(buffer, parent, length, length);
}

// length is what the data claims and decides where decoding ends; available is what may really be
// read. A length of 0 leaves the end to available and the terminator.
unsigned long CSmartByteRecordList::DecodeBuffer(const unsigned char* buffer, CByteRecord* parent,
                                                 unsigned long length, unsigned long available) {
  expectedLength_ = length;
  if (buffer == nullptr) {
    decodedSize_ = 0;
    return 0;
  }
  decodedSize_ = DecodeLoop(buffer, parent, available, false);
  return decodedSize_;
}

unsigned long CSmartByteRecordList::DecodeServerBuffer(const unsigned char* buffer) {
  if (buffer == nullptr) return 0;
  return DecodeLoop(buffer, nullptr, expectedLength_, true);
}

bool CSmartByteRecordList::EndOfRecord(const unsigned char* position, unsigned long offset,
                                       unsigned long available) const {
  // Stops with two or fewer bytes left, too few for a further record: with 100 expected, offset 97
  // goes on and 98 ends.
  if (expectedLength_ > 0) return offset + 2 >= expectedLength_;
  // The offset is tested first so that the byte behind the buffer is not read.
  return offset >= available || *position == kTreeTerminator;
}

unsigned long CSmartByteRecordList::DecodeLoop(const unsigned char* buffer, CByteRecord* parent,
                                               unsigned long available, bool serverForm) {
  CPtrList<CByteRecord> openParents;  // innermost on top (the tail)
  unsigned long offset = 0;
  while (!EndOfRecord(buffer + offset, offset, available)) {
    const char* failure = nullptr;
    // The offset can reach available before the expected length is used up; no decoding is tried
    // then, and the general message below is noted.
    CByteRecord* record = offset < available ? Decode(buffer + offset, available - offset, failure) : nullptr;
    if (record == nullptr) {
      NoteError(failure != nullptr ? failure : "byte record runs past the end of the buffer\n");
      return offset;
    }
    // Size and type are read before Place, which may delete the record.
    const unsigned long size = record->GetSize();
    const bool customer = record->GetTypeId() == kCustomerType;
    Place(record, parent, openParents);
    offset += size;
    if (serverForm && customer && offset < available) ++offset;  // the service's extra byte, not looked at
  }
  return offset;
}

// Offers the record to the innermost open parent and closes each one that refuses. If an open bump
// refuses a pad, the bump is dropped and the foot below it is asked. When none is left, the record
// goes to the given parent, or into this list if that parent is null or takes no components.
void CSmartByteRecordList::Place(CByteRecord* record, CByteRecord* parent, CPtrList<CByteRecord>& openParents) {
  bool placed = false;
  while (!openParents.IsEmpty()) {
    CByteRecord* top = openParents.GetTail();
    if (top->AcceptComponent(record)) {
      placed = top->InsertComponent(record);
      break;
    }
    openParents.RemoveTail();
  }
  // A record that a parent accepted but failed to insert leaves the stack non-empty, so it is
  // deleted below rather than moved to the top level.
  if (!placed && openParents.IsEmpty()) {
    if (parent != nullptr && parent->HasComponents()) {
      placed = parent->InsertComponent(record);
    } else {
      AddTail(record);
      placed = true;
    }
  }
  if (!placed) {
    delete record;  // refused: it belongs to no list
    return;
  }
  // Reached only by placed records, so a deleted one is never left open as a parent.
  if (record->HasComponents()) openParents.AddTail(record);
}
