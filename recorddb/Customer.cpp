/*
 * Holds a customer in one plain structure, fields_, and converts it to and from its byte forms.
 * WriteStored and CreateData are the two directions of the stored form, on which the other forms
 * build: the image has a two-byte type code before it, the transport form a terminator after it.
 * The feet are kept in the component list of the parent class, and come in when a total size, a
 * complete buffer or a comparison is asked for. The buffers handed out are new arrays that pass to
 * the caller.
 */
#include "recorddb/Customer.h"

#include <cstring>
#include <memory>

#include "recorddb/ByteImage.h"

using byteimage::FieldText;
using byteimage::SetFieldText;

CCustomer::CCustomer() : CParentByteRecord(kCustomerType, kImageBytes) {}

// The source is not const because GetData is not a const method.
CCustomer::CCustomer(CCustomer& other) : CCustomer() { other.GetData(&fields_); }

CCustomer::CCustomer(const unsigned char* stored, bool) : CCustomer() { CreateData(stored); }

// The two bytes of the type code are skipped without being checked.
CCustomer::CCustomer(const unsigned char* image) : CCustomer() { CreateData(image + 2); }

CCustomer::CCustomer(const db_Client& fields) : CCustomer() { CopyData(fields, fields_); }

CString CCustomer::GetLastName() const { return FieldText(fields_.LastName); }
CString CCustomer::GetFirstName() const { return FieldText(fields_.FirstName); }
CString CCustomer::GetAddress() const { return FieldText(fields_.Address); }
CString CCustomer::GetPhone() const { return FieldText(fields_.Phone); }
CString CCustomer::GetCovering() const { return FieldText(fields_.Covering); }
CString CCustomer::GetDensity() const { return FieldText(fields_.Density); }
CString CCustomer::GetStyle() const { return FieldText(fields_.Style); }
CString CCustomer::GetOperatorEmail() const { return FieldText(fields_.Operator); }

void CCustomer::SetCovering(const char* text) { SetFieldText(fields_.Covering, text); }
void CCustomer::SetDensity(const char* text) { SetFieldText(fields_.Density, text); }
void CCustomer::SetStyle(const char* text) { SetFieldText(fields_.Style, text); }
void CCustomer::SetAddress(const char* text) { SetFieldText(fields_.Address, text); }

namespace {

template <size_t N>
void ZeroAfterText(char (&field)[N]) {
  // A text that fills its field has no zero byte, and the field is then left alone. With "Lee" in
  // a 31-byte field the zero is found at index 3, and the 28 bytes from there on are cleared.
  if (void* zero = std::memchr(field, 0, N)) {
    char* end = static_cast<char*>(zero);
    std::memset(end, 0, static_cast<size_t>(field + N - end));
  }
}

}  // namespace

// SameAs compares text fields over their full width, so leftover bytes behind a text make equal
// customers differ until this has run.
void CCustomer::FixStringDataFields() {
  ZeroAfterText(fields_.FirstName);
  ZeroAfterText(fields_.LastName);
  ZeroAfterText(fields_.Address);
  ZeroAfterText(fields_.City);
  ZeroAfterText(fields_.State);
  ZeroAfterText(fields_.ZipCode);
  ZeroAfterText(fields_.Phone);
  ZeroAfterText(fields_.Covering);
  ZeroAfterText(fields_.Density);
  ZeroAfterText(fields_.Style);
  ZeroAfterText(fields_.Operator);
  ZeroAfterText(fields_.ID);
}

void CCustomer::WriteStored(unsigned char* out) const {
  byteimage::Writer w(out, kStoredBytes);
  // The last name comes before the first name here, the reverse of db_Client, so the structure
  // cannot be copied as one block. The widths add up to 323: 168 bytes up to the phone, 14 for the
  // seven numbers and 141 for the rest.
  w.Chars(fields_.LastName).Chars(fields_.FirstName).Chars(fields_.Address).Chars(fields_.City);
  w.Chars(fields_.State).Chars(fields_.ZipCode).Chars(fields_.Phone);
  w.I16(fields_.Sex).I16(fields_.ShoeSize).I16(fields_.Thickness);
  w.I16(fields_.D1).I16(fields_.D2).I16(fields_.D3).I16(fields_.D4);
  w.Chars(fields_.Covering).Chars(fields_.Density).Chars(fields_.Style).Chars(fields_.Operator).Chars(fields_.ID);
}

// The order and widths must match WriteStored, since the stored form carries no field marks. The
// caller must supply 323 readable bytes.
void CCustomer::CreateData(const unsigned char* stored) {
  byteimage::Reader r(stored, kStoredBytes);
  r.Chars(fields_.LastName);
  r.Chars(fields_.FirstName);
  r.Chars(fields_.Address);
  r.Chars(fields_.City);
  r.Chars(fields_.State);
  r.Chars(fields_.ZipCode);
  r.Chars(fields_.Phone);
  fields_.Sex = r.I16();
  fields_.ShoeSize = r.I16();
  fields_.Thickness = r.I16();
  fields_.D1 = r.I16();
  fields_.D2 = r.I16();
  fields_.D3 = r.I16();
  fields_.D4 = r.I16();
  r.Chars(fields_.Covering);
  r.Chars(fields_.Density);
  r.Chars(fields_.Style);
  r.Chars(fields_.Operator);
  r.Chars(fields_.ID);
}

void CCustomer::CopyData(const db_Client& from, db_Client& to) { to = from; }

unsigned char* CCustomer::CopyDataBuffer(unsigned long& size) {
  unsigned char* out = NewImageArray(kStoredBytes);
  WriteStored(out);
  size = kStoredBytes;
  return out;
}

unsigned char* CCustomer::CopyTransportBuffer(unsigned long& size) {
  unsigned char* out = NewImageArray(kTransportBytes);
  WriteStored(out);
  out[kStoredBytes] = kTreeTerminator;
  size = kTransportBytes;
  return out;
}

unsigned char* CCustomer::CopyBuffer(unsigned long& size) {
  unsigned char* out = NewImageArray(kImageBytes);
  byteimage::PutU16(out, kCustomerType);
  WriteStored(out + 2);
  size = kImageBytes;
  return out;
}

unsigned long CCustomer::ObtainPrivilegeKey(unsigned char* out) {
  // Copies the whole field with any bytes behind the text, so out needs room for 50 bytes.
  std::memcpy(out, fields_.ID, kIdBytes);
  return kIdBytes;
}

CString CCustomer::GetIDString() const { return FieldText(fields_.ID); }

void CCustomer::SetIDString(const CString& id) {
  // An unchanged ID ends the call before the feet are reached, even if a foot carries another one.
  // The comparison is with the stored ID, so a text longer than 50 characters counts as new each
  // time.
  if (id == GetIDString()) return;
  SetFieldText(fields_.ID, id.c_str());
  for (POSITION pos = components_.GetHeadPosition(); pos != nullptr;) {
    // The feet receive the text as given, not the copy cut to this customer's field.
    if (CByteRecord* foot = components_.GetNext(pos)) foot->SetIDString(id);
  }
}

unsigned long CCustomer::GetTotalSize() {
  unsigned long feet = 0;
  // A failed count of the feet is reported as a total of 0.
  if (!ListTotal(components_, feet)) return 0;
  // The extra byte is the terminator that GetCompleteBuffer appends; a customer without feet comes
  // to 325 + 0 + 1 = 326.
  return kImageBytes + feet + 1;
}

void CCustomer::GetData(void* out) { CopyData(fields_, *static_cast<db_Client*>(out)); }

// The pointer must lead to a db_Client. The ID is replaced too, but unlike SetIDString this does
// not pass it on to the feet.
void CCustomer::SetData(void* in) { CopyData(*static_cast<const db_Client*>(in), fields_); }

bool CCustomer::AcceptComponent(CByteRecord* component) {
  return component != nullptr && component->GetTypeId() == kFootType;
}

// On false the component was not taken and stays with the caller.
bool CCustomer::InsertComponent(CByteRecord* component) { return AppendIfAccepted(component); }

CString CCustomer::InfoString() { return GetLastName() + ", " + GetFirstName(); }

unsigned char* CCustomer::GetCompleteBuffer(unsigned long& size) {
  // Set first, so that a null result comes with size 0.
  size = 0;
  unsigned long treeSize = 0;
  std::unique_ptr<unsigned char[]> tree(CParentByteRecord::GetCompleteBuffer(treeSize));
  if (tree == nullptr) return nullptr;
  unsigned char* out = NewImageArray(treeSize + 1);
  std::memcpy(out, tree.get(), treeSize);
  out[treeSize] = kTreeTerminator;
  size = treeSize + 1;
  return out;
}

bool CCustomer::SameAs(CByteRecord* other) {
  if (other == this) return true;
  // The type must match before GetData is called, because that writes the record's own structure
  // through an untyped pointer into theirs.
  if (other == nullptr || other->GetTypeId() != GetTypeId()) return false;
  db_Client theirs{};
  other->GetData(&theirs);
  const db_Client& mine = fields_;
  // The arrays arrive by reference, so sizeof a is the full field width and not the size of a
  // pointer.
  const auto same = [](const auto& a, const auto& b) { return std::memcmp(a, b, sizeof a) == 0; };
  const bool fieldsEqual = same(mine.LastName, theirs.LastName) && same(mine.FirstName, theirs.FirstName) &&
                           same(mine.Address, theirs.Address) && same(mine.City, theirs.City) &&
                           same(mine.State, theirs.State) && same(mine.ZipCode, theirs.ZipCode) &&
                           same(mine.Phone, theirs.Phone) && mine.Sex == theirs.Sex &&
                           mine.ShoeSize == theirs.ShoeSize && mine.Thickness == theirs.Thickness &&
                           mine.D1 == theirs.D1 && mine.D2 == theirs.D2 && mine.D3 == theirs.D3 &&
                           mine.D4 == theirs.D4 && same(mine.Covering, theirs.Covering) &&
                           same(mine.Density, theirs.Density) && same(mine.Style, theirs.Style) &&
                           same(mine.Operator, theirs.Operator);
  // The ID has no part in the result. The parent's comparison, which takes in the feet, runs only
  // when the fields are equal.
  return fieldsEqual && CParentByteRecord::SameAs(other);
}
