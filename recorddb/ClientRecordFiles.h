#pragma once
// The record files of the client database folder: the customer file (with its
// three permanent indexes), the foot-date file, the component file that holds
// the stored feet, and the old foot file that only the foot converter reads.

#include "isam/Isam.h"
#include "mfc/MfcTypes.h"
#include "recorddb/BaseRecordFile.h"
#include "recorddb/PermIndex.h"

class CCustomerRecordFile : public CBaseRecordFile {
 public:
  static constexpr short RECORD_LENGTH = 323;
  static constexpr short NUM_KEYS = 2;
  static constexpr short TOTAL_INDEXES = 5;  // the two of the description and the permanent three
  static constexpr short NUM_FIELDS = 19;

  // Opens (creating when missing) and gives the file its permanent indexes.
  CCustomerRecordFile(const char* folder, const char* fileSetName);
  ~CCustomerRecordFile() override = default;

  int Create() override;
  short GetNumKeys() const override { return NUM_KEYS; }

  // Rebuilds the pair from its description; afterwards the pair is closed and
  // the object must be constructed again before use.
  bool RebuildAndRecover();

 protected:
  // Opens with the given mode; no permanent-index step.
  CCustomerRecordFile(short openMode, const char* folder, const char* fileSetName);

  static const char* const DATA_EXT;
  static const char* const INDEX_EXT;

 private:
  void AddPermanentIndexes();

  unsigned short dataExtent_ = 2048;
  unsigned short indexExtent_ = 1024;
  CPermIndexSet permIndexes_;
};

// The customer file opened exclusively: no other process can open the pair
// while the object lives.
class CExclusiveCustomerRecordFile : public CCustomerRecordFile {
 public:
  static constexpr short EXCLUSIVE_MODE = 128;
  CExclusiveCustomerRecordFile(const char* folder, const char* fileSetName);
};

class CFootDateRecordFile : public CBaseRecordFile {
 public:
  static constexpr short RECORD_LENGTH = 86;
  static constexpr short NUM_KEYS = 3;

  explicit CFootDateRecordFile(const char* folder);
  ~CFootDateRecordFile() override = default;

  int Create() override;
  short GetNumKeys() const override { return NUM_KEYS; }
};

class CComponentRecordFile : public CBaseRecordFile {
 public:
  static constexpr short RECORD_LENGTH = 1262;
  static constexpr short NUM_KEYS = 2;

  explicit CComponentRecordFile(const char* folder);
  ~CComponentRecordFile() override = default;

  int Create() override;
  short GetNumKeys() const override { return NUM_KEYS; }
  // k = 1: the ID text; k = 2: "(number)(ID)"; other k: empty.
  CString FormatKey(unsigned char* key, short keyNumber) override;
  virtual short GetRecordSize() const { return RECORD_LENGTH; }

  static const char* const FILENAME;

 protected:
  CComponentRecordFile(const char* folder, const char* baseName, bool createFolder);

  static const char* const DATA_EXTENSION;
  static const char* const INDEX_EXTENSION;
};

// The form in which earlier versions kept feet; read only by the converter.
class CFootRecordFile : public CBaseRecordFile {
 public:
  static constexpr short RECORD_LENGTH = 1252;
  static constexpr short NUM_KEYS = 2;

  CFootRecordFile(const char* folder, const char* fileSetName);
  ~CFootRecordFile() override = default;

  int Create() override;
  short GetNumKeys() const override { return NUM_KEYS; }

 protected:
  static const char* const DATA_EXT;
  static const char* const INDEX_EXT;

 private:
  unsigned short dataExtent_ = 2048;
  unsigned short indexExtent_ = 1024;
};

// Reads the 32-bit little-endian foot number at the start of a key.
long KeyFootNumber(const unsigned char* key);
// The key bytes from offset as text, up to the first zero byte, at most width.
CString KeyText(const unsigned char* key, int offset, int width);
