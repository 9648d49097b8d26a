/*
 * Keeps one queue entry as a plain structure and converts it to and from a packed stored form of
 * 734 bytes. The constructors defined here fill the same structure, from bytes through CreateData
 * or from another structure through CopyData, and CopyBuffer packs it again in the field order
 * that CreateData reads. Comparison and GetData work on the structure, so they see date text as it
 * was set or read, not as it would be stored.
 */
#include "recorddb/MillQueue.h"

#include <cstring>
#include <memory>

#include "recorddb/ByteImage.h"

using byteimage::FieldText;

// The two bytes of the type code are skipped, not checked. CreateData is virtual, but inside a
// constructor the call reaches this class's own version, after entry_ has been zeroed.
CMillQueue::CMillQueue(const unsigned char* image) : CLeafByteRecord(kMillQueueType, kImageBytes) {
  CreateData(image + 2);
}

CMillQueue::CMillQueue(const unsigned char* stored, bool) : CLeafByteRecord(kMillQueueType, kImageBytes) {
  CreateData(stored);
}

CMillQueue::CMillQueue(const db_MillQueue& entry) : CLeafByteRecord(kMillQueueType, kImageBytes) {
  CopyData(entry, entry_);
}

void CMillQueue::CopyData(const db_MillQueue& from, db_MillQueue& to) { to = from; }

// The stored order differs from the structure's: the four dates come before ID and FootNumber. The
// widths add up to 256 + 256 + 31 + 31 + 4 * 16 + 50 + 4 + 2 + 20 + 20 = 734, so a change here
// must be matched in CopyBuffer and kStoredBytes.
void CMillQueue::CreateData(const unsigned char* stored) {
  byteimage::Reader r(stored, kStoredBytes);
  r.Chars(entry_.Clinician);
  r.Chars(entry_.Technician);
  r.Chars(entry_.LastName);
  r.Chars(entry_.FirstName);
  r.Chars(entry_.DueDate);
  r.Chars(entry_.TransferDate);
  r.Chars(entry_.CarveDate);
  r.Chars(entry_.ScanDate);
  r.Chars(entry_.ID);
  entry_.FootNumber = r.I32();
  entry_.Size = r.I16();
  r.Chars(entry_.Covering);
  r.Chars(entry_.Density);
}

unsigned char* CMillQueue::CopyBuffer(unsigned long& size) {
  size = kStoredBytes;
  unsigned char* out = NewImageArray(size);
  byteimage::Writer w(out, size);
  w.Chars(entry_.Clinician).Chars(entry_.Technician).Chars(entry_.LastName).Chars(entry_.FirstName);
  // Dates are kept right-aligned in blanks so that their byte order is the
  // order of the times.
  for (const auto* date : {&entry_.DueDate, &entry_.TransferDate, &entry_.CarveDate, &entry_.ScanDate}) {
    unsigned char field[16];
    // "1000" becomes twelve blanks and the four digits, and an empty date becomes sixteen blanks.
    // Only the local field is padded; entry_ is left as it was.
    byteimage::PutDateText(field, FieldText(*date));
    w.Bytes(field, sizeof field);
  }
  w.Chars(entry_.ID).I32(entry_.FootNumber).I16(entry_.Size).Chars(entry_.Covering).Chars(entry_.Density);
  return out;
}


void CMillQueue::SetDueDate(int32_t time) { byteimage::SetDateField(entry_.DueDate, time); }
void CMillQueue::SetTransferDate(int32_t time) { byteimage::SetDateField(entry_.TransferDate, time); }
void CMillQueue::SetCarveDate(int32_t time) { byteimage::SetDateField(entry_.CarveDate, time); }
void CMillQueue::SetScanDate(int32_t time) { byteimage::SetDateField(entry_.ScanDate, time); }

// Names, clinician, ID, foot number and the other three dates stay as they are.
void CMillQueue::PrepForLog(const CString& technician, const CString& covering, const CString& density, short size,
                            int32_t carveDate) {
  byteimage::SetFieldText(entry_.Technician, technician.c_str());
  byteimage::SetFieldText(entry_.Covering, covering.c_str());
  byteimage::SetFieldText(entry_.Density, density.c_str());
  entry_.Size = size;
  SetCarveDate(carveDate);
}

void CMillQueue::SetIDString(const CString& id) { byteimage::SetFieldText(entry_.ID, id.c_str()); }

void CMillQueue::GetData(void* out) { CopyData(entry_, *static_cast<db_MillQueue*>(out)); }

void CMillQueue::SetData(void* in) { CopyData(*static_cast<const db_MillQueue*>(in), entry_); }

CString CMillQueue::InfoString() { return FieldText(entry_.ID); }

bool CMillQueue::SameAs(CByteRecord* other) {
  if (other == this) return true;
  if (other == nullptr || other->GetTypeId() != GetTypeId()) return false;
  // GetData writes a whole db_MillQueue through a void pointer, so the type has to be checked
  // before this call.
  db_MillQueue theirs{};
  other->GetData(&theirs);
  const db_MillQueue& mine = entry_;
  const auto text = [](const auto& a, const auto& b) { return FieldText(a) == FieldText(b); };
  // Dates are compared as text, so "1000" and its blank-padded form count as different.
  return text(mine.Clinician, theirs.Clinician) && text(mine.Technician, theirs.Technician) &&
         text(mine.ID, theirs.ID) && mine.FootNumber == theirs.FootNumber && text(mine.DueDate, theirs.DueDate) &&
         text(mine.TransferDate, theirs.TransferDate) && text(mine.CarveDate, theirs.CarveDate) &&
         text(mine.ScanDate, theirs.ScanDate) && mine.Size == theirs.Size && text(mine.Covering, theirs.Covering) &&
         text(mine.Density, theirs.Density) && text(mine.LastName, theirs.LastName) &&
         text(mine.FirstName, theirs.FirstName);
}
