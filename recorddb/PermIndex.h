#pragma once
// The three permanent indexes of the customer file (phone, zip code, city),
// each kept in an index file of its own beside the customer pair, and the
// set of their files that the customer file checks when it opens.

#include "isam/Isam.h"
#include "mfc/MfcTypes.h"

class CPermIndex {
 public:
  virtual ~CPermIndex() = default;
  // Adds this index to the open customer data file, in an index file of its
  // own at path; the library's code, 0 when done.
  virtual short Build(short dataFileNumber, CString path) = 0;

  // The shared step of the three indexes.
  static short AddPermanentIndex(isam::iidx& index, short dataFileNumber, CString path);

 protected:
  CPermIndex() = default;
};

class CPermPhoneIndex : public CPermIndex {
 public:
  short Build(short dataFileNumber, CString path) override;
};

class CPermZipIndex : public CPermIndex {
 public:
  short Build(short dataFileNumber, CString path) override;
};

class CPermCityIndex : public CPermIndex {
 public:
  short Build(short dataFileNumber, CString path) override;
};

// The customer file's path (folder and file-set name, no extension) and the
// letters of its permanent index files: path + ".ax" + letter.
class CPermIndexSet {
 public:
  static constexpr char PHONE = 'p';
  static constexpr char ZIP = 'z';
  static constexpr char CITY = 'c';
  // The order in which the indexes are added, and so numbered 3, 4, 5.
  static constexpr char ORDER[3] = {PHONE, ZIP, CITY};

  explicit CPermIndexSet(const char* customerPath);

  CString GetIndexPath(char letter) const;
  bool IndexExists(char letter) const;

  // Builds, in the order phone, zip code, city, every permanent index from
  // the listed-th on: an index the data file's stored description does not
  // list is built again, its stale index file replaced. Stops at the first
  // index that cannot be built. Returns how many were built.
  short BuildMissing(short dataFileNumber, int listed = 0);

 private:
  CString path_;
};
