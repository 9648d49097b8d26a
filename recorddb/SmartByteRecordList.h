#pragma once
// The owning list of byte records, with the encoder and the decoders of the
// flat record-tree buffer.
//
// A record tree is the record's image followed by the trees of its
// components; a customer's tree ends with one byte 13. A list written as one
// buffer is its members' trees back to back, a customer's byte 13 dropped
// when another member follows. The reader recovers the nesting from the
// records' AcceptComponent answers.

#include "mfc/PtrList.h"
#include "recorddb/ByteRecord.h"

class CSmartByteRecordList : public CPtrList<CByteRecord> {
 public:
  CSmartByteRecordList() = default;
  // Decodes a record-tree buffer of the given length.
  CSmartByteRecordList(const unsigned char* buffer, unsigned long length);
  // Decodes the remote service's form of a list of the given length (one
  // extra byte after every customer image); the bool only selects this form.
  CSmartByteRecordList(const unsigned char* buffer, unsigned long length, bool serverForm);
  ~CSmartByteRecordList() override;

  // Removes every record and deletes it, whatever the delete flag.
  void Flush();
  void SetDelete(bool deleteFlag) { deleteFlag_ = deleteFlag; }
  bool GetDelete() const { return deleteFlag_; }

  bool WasError() const { return error_; }
  CString GetErrorString() const { return errorText_; }
  unsigned long GetDecodedSize() const { return decodedSize_; }
  // Sets the error flag and appends the message to the error text.
  void NoteError(const char* message);

  CByteRecord* Retrieve(int index) const;
  CByteRecord* FindComponentType(unsigned short type) const;
  // Appends a new customer for every customer of other (fields only, no
  // components); records of other that are not customers are skipped.
  void CopyCustomers(CSmartByteRecordList& other);

  // Sum of the records' total sizes.
  virtual unsigned long GetSize() const;

  // The list as one record-tree buffer (array new; the caller frees it);
  // none for an empty list or a record that cannot be encoded.
  unsigned char* GetBuffer(unsigned long& length) const;

  // Decodes a record-tree buffer and appends what it reads (records the
  // parent accepts go to the parent); returns the bytes consumed. A length
  // above 0 is both the expected length and the bytes that may be read;
  // with 0 nothing is read.
  unsigned long DecodeBuffer(const unsigned char* buffer, CByteRecord* parent, unsigned long length);
  // As above with the bytes that may be read given apart: with an expected
  // length of 0 the decoding ends at a byte 13 where a record would start,
  // or at the end of the available bytes.
  unsigned long DecodeBuffer(const unsigned char* buffer, CByteRecord* parent, unsigned long length,
                             unsigned long available);

 protected:
  // Decodes the server form up to the expected length.
  unsigned long DecodeServerBuffer(const unsigned char* buffer);
  // The record factory: a new record from the image at the given place, or
  // null with the reason in failure.
  CByteRecord* Decode(const unsigned char* image, unsigned long available, const char*& failure);
  // The decoders' end test.
  bool EndOfRecord(const unsigned char* position, unsigned long offset, unsigned long available) const;

 private:
  unsigned long DecodeLoop(const unsigned char* buffer, CByteRecord* parent, unsigned long available,
                           bool serverForm);
  void Place(CByteRecord* record, CByteRecord* parent, CPtrList<CByteRecord>& openParents);

  unsigned long decodedSize_ = 0;
  unsigned long expectedLength_ = 0;
  bool deleteFlag_ = true;
  bool error_ = false;
  CString errorText_;
};
